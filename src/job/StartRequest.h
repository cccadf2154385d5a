#pragma once
// The program's arguments read the way of the platform: options in any
// order, then the script. "--" ends the options; an argument that begins
// with "-" (but "-" alone) and is none of them is refused, so a script of
// such a name is given as "./-v" or after "--". The arguments from the
// first that is no option are joined with single spaces into the command
// line ("!" or "$" first, or neither), so a path given as several words
// still works.
//
// The options are read in order and the first that decides wins:
// "--help" ("-h") or "--version" is answered at once, a wrong option is
// refused at once. Each option is given at most once, and "--run" and
// "--run-dated" name the one script between them, as one argument.
// "--finish" takes a work folder and goes with no script and no other
// option: the folder's record holds the job.

#include <optional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"

namespace zarvo {

inline const char* const kArchiverOption = "--archiver";
inline const char* const kCheckOption = "--check";
// Long forms of "!FILE" and "$FILE", which need no quotes in a shell.
inline const char* const kRunOption = "--run";
inline const char* const kRunDatedOption = "--run-dated";
// Makes the zips a stopped run left as volumes in its work folder.
inline const char* const kFinishOption = "--finish";

enum class StartAction {
    Start,   // the window, or an unattended run when the command line says so
    Help,    // the usage on standard output
    Version, // the version and the licence on standard output
    Check,   // the plan of the release for the command line's script
    Finish,  // the release of `finishFolder`, unattended
    Refuse,  // the one line of `refusal` on standard error, status 1
};

struct StartRequest {
    StartAction action = StartAction::Start;
    std::optional<Archiver> archiver; // none: not chosen on the command line
    // "", a script path, or "!" or "$" and the path: what ParseCommandLine reads.
    std::string commandLine;
    std::string finishFolder; // the work folder of --finish, as given
    std::string refusal;
};

StartRequest StartRequestOf(const std::vector<std::string>& arguments);

// The one line for standard error: "unknown option: -v (see zarvo32 --help)".
std::string UnknownOptionText(const std::string& option);

} // namespace zarvo
