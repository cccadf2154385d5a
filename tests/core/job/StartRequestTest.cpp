#include <gtest/gtest.h>

#include "job/StartRequest.h"

using namespace zarvo;

namespace {

using Args = std::vector<std::string>;

struct StartCase {
    Args arguments;
    StartAction action;
    std::optional<Archiver> archiver;
    std::string commandLine;
    std::string refusal;
};

StartCase refused(Args arguments, std::string refusal)
{
    return {std::move(arguments), StartAction::Refuse, std::nullopt, "", std::move(refusal)};
}

} // namespace

// The finer points of reading the options; the program's own answers to
// them are the command-line tests' table.
TEST(StartRequest, OptionsInAnyOrderThenTheScript)
{
    const std::string unknownZip = "unknown archiver \"zip\" in --archiver=zip: use --archiver=rar or --archiver=ace";
    const StartCase cases[] = {
        {{}, StartAction::Start, std::nullopt, "", ""},
        {{"!/a/job.rip"}, StartAction::Start, std::nullopt, "!/a/job.rip", ""},
        {{"/my", "job.rip"}, StartAction::Start, std::nullopt, "/my job.rip", ""},
        {{"", "x"}, StartAction::Start, std::nullopt, " x", ""},
        // After the script nothing is an option: the path "x.rip --bogus".
        {{"x.rip", "--bogus"}, StartAction::Start, std::nullopt, "x.rip --bogus", ""},
        {{"!/a/job.rip", "--archiver=ace"}, StartAction::Start, std::nullopt, "!/a/job.rip --archiver=ace", ""},
        {{"-"}, StartAction::Start, std::nullopt, "-", ""},
        {{"--", "--help"}, StartAction::Start, std::nullopt, "--help", ""},
        {{"--", "--", "x"}, StartAction::Start, std::nullopt, "-- x", ""},
        {{"--archiver=ace", "--", "!-v"}, StartAction::Start, Archiver::Ace, "!-v", ""},
        {{"--archiver=rar", "/my", "job.rip"}, StartAction::Start, Archiver::Rar, "/my job.rip", ""},
        {{"--archiver=ace"}, StartAction::Start, Archiver::Ace, "", ""},
        {{"--check"}, StartAction::Check, std::nullopt, "", ""},
        {{"--check", "--archiver=rar", "$x.rip"}, StartAction::Check, Archiver::Rar, "$x.rip", ""},
        // --run's script is a path as given: "!" or "$" in it is part of it.
        {{"--run", "!x.rip"}, StartAction::Start, std::nullopt, "!!x.rip", ""},
        {{"--run-dated", "$x.rip"}, StartAction::Start, std::nullopt, "$$x.rip", ""},
        {{"--run=/a b/x.rip"}, StartAction::Start, std::nullopt, "!/a b/x.rip", ""},
        {{"--run-dated=-v"}, StartAction::Start, std::nullopt, "$-v", ""},
        {{"--run", "-"}, StartAction::Start, std::nullopt, "!-", ""},
        {{"--run", "x.rip", "--check"}, StartAction::Check, std::nullopt, "!x.rip", ""},
        {{"--run", "x.rip", "--"}, StartAction::Start, std::nullopt, "!x.rip", ""},
        // The first that decides wins.
        {{"--help", "--bogus"}, StartAction::Help, std::nullopt, "", ""},
        {{"--check", "-h", "x.rip"}, StartAction::Help, std::nullopt, "", ""},
        {{"--version", "--help"}, StartAction::Version, std::nullopt, "", ""},
        refused({"--bogus", "--help"}, "unknown option: --bogus (see zarvo32 --help)"),
        refused({"--archiver=zip", "--version"}, unknownZip),
        refused({"--archiver=zip", "!/a/job.rip"}, unknownZip),
        refused({"--archiver=ACE"}, "unknown archiver \"ACE\" in --archiver=ACE: use --archiver=rar or --archiver=ace"),
        refused({"--archiver", "ace"}, "unknown archiver \"\" in --archiver: use --archiver=rar or --archiver=ace"),
        refused({"--archivers=ace"}, "unknown option: --archivers=ace (see zarvo32 --help)"),
        refused({"--HELP"}, "unknown option: --HELP (see zarvo32 --help)"),
        refused({"--help=x"}, "unknown option: --help=x (see zarvo32 --help)"),
        refused({"--check=x"}, "unknown option: --check=x (see zarvo32 --help)"),
        refused({"--runs", "x"}, "unknown option: --runs (see zarvo32 --help)"),
        refused({"-hv"}, "unknown option: -hv (see zarvo32 --help)"),
        refused({"--run="}, "--run needs a script: zarvo32 --run job.rip"),
        refused({"--run", ""}, "--run needs a script: zarvo32 --run job.rip"),
        refused({"--run", "-v"}, "--run needs a script: zarvo32 --run job.rip"),
        refused({"--run", "x.rip", "--run", "y.rip"}, "option given twice: --run (see zarvo32 --help)"),
        refused({"--run-dated", "x.rip", "--run=y.rip"},
                "--run and --run-dated name one script: give only one (see zarvo32 --help)"),
        refused({"--run", "x.rip", "!y.rip"},
                "--run takes the script as one argument: quote a name with blanks (see zarvo32 --help)"),
        refused({"--run-dated", "x.rip", "--", "y"},
                "--run-dated takes the script as one argument: quote a name with blanks (see zarvo32 --help)"),
        refused({"--archiver=ace", "--archiver=ace"}, "option given twice: --archiver=ace (see zarvo32 --help)"),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const StartRequest request = StartRequestOf(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.archiver, c.archiver);
        EXPECT_EQ(request.commandLine, c.commandLine);
        EXPECT_EQ(request.refusal, c.refusal);
    }
}

// "--finish" takes the work folder and nothing that would name another job.
TEST(StartRequest, FinishTakesAWorkFolderAndNothingElse)
{
    const std::string seeHelp = " (see zarvo32 --help)";
    const std::string noScript =
        "--finish takes the work folder as one argument and no script: quote a name with blanks" + seeHelp;
    const struct {
        Args arguments;
        StartAction action;
        std::string folder;
        std::string refusal;
    } cases[] = {
        {{"--finish", "/h/Zarvo001"}, StartAction::Finish, "/h/Zarvo001", ""},
        {{"--finish=/h/Zarvo 2"}, StartAction::Finish, "/h/Zarvo 2", ""},
        {{"--finish", "-"}, StartAction::Finish, "-", ""},
        {{"--finish", "Zarvo001", "--"}, StartAction::Finish, "Zarvo001", ""},
        {{"--finish", "Zarvo001", "--help"}, StartAction::Help, "", ""},
        {{"--finish"}, StartAction::Refuse, "", "--finish needs a work folder: zarvo32 --finish ~/Zarvo001"},
        {{"--finish="}, StartAction::Refuse, "", "--finish needs a work folder: zarvo32 --finish ~/Zarvo001"},
        {{"--finish", "--check"}, StartAction::Refuse, "", "--finish needs a work folder: zarvo32 --finish ~/Zarvo001"},
        {{"--finish", "a", "--finish", "b"}, StartAction::Refuse, "", "option given twice: --finish" + seeHelp},
        {{"--finish", "a", "job.rip"}, StartAction::Refuse, "", noScript},
        {{"--finish", "a", "!job.rip"}, StartAction::Refuse, "", noScript},
        {{"--run", "job.rip", "--finish", "a"},
         StartAction::Refuse,
         "",
         "--finish takes no --run: the work folder's record holds the job" + seeHelp},
        {{"--finish", "a", "--run-dated=job.rip"},
         StartAction::Refuse,
         "",
         "--finish takes no --run-dated: the work folder's record holds the job" + seeHelp},
        {{"--check", "--finish", "a"},
         StartAction::Refuse,
         "",
         "--finish takes no --check: the work folder's record holds the job" + seeHelp},
        {{"--finish", "a", "--archiver=ace"},
         StartAction::Refuse,
         "",
         "--finish takes no --archiver: the work folder's record holds the job" + seeHelp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const StartRequest request = StartRequestOf(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.finishFolder, c.folder);
        EXPECT_EQ(request.refusal, c.refusal);
        EXPECT_EQ(request.commandLine, "");
    }
}
