// The desktop's openers, with stand-ins for xdg-mime, gio and xdg-open on
// PATH that record how they were called.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "platform/QtLauncher.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Public: the table of cases arranges through it.
class DesktopOpeners : public ::testing::Test {
public:
    void SetUp() override
    {
        environment.set("PATH", dir.folder("bin").string());
        environment.set("XDG_DATA_HOME", dir.folder("data").string());
        environment.set("XDG_DATA_DIRS", dir.folder("system").string());
    }

    // A program on PATH that writes its arguments, one a line, to
    // called-NAME, prints `output` and ends with `status`.
    void fake(const std::string& name, int status = 0, const std::string& output = "")
    {
        // `output` becomes the format of the script's second printf, so "\\n" in a test reaches
        // the shell as \n and is printed as a line end; a percent sign or single quote in it would
        // upset the script. The record is opened with >, so a new call replaces the one before,
        // but calling fake() again does not clear it.
        const fs::path program =
            dir.file("bin/" + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + calls(name).string() + "'\nprintf '" +
                                        output + "'\nexit " + std::to_string(status) + "\n");
        // Without the execute bit the script could not be started from PATH.
        fs::permissions(program, fs::perms::owner_all);
    }
    fs::path calls(const std::string& name) const { return dir.path() / ("called-" + name); }
    // One entry for each line of the record. A program that was not called gives the single entry
    // "(not called)", which cannot be confused with an empty list.
    std::vector<std::string> argumentsOf(const std::string& name) const
    {
        const auto bytes = readBytes(calls(name));
        if (!bytes)
            return {"(not called)"};
        std::vector<std::string> arguments;
        std::istringstream lines(*bytes);
        for (std::string line; std::getline(lines, line);)
            arguments.push_back(line);
        return arguments;
    }

    // xdg-mime names the editor, whose desktop entry lies in `folder`.
    fs::path editorIn(const std::string& folder)
    {
        fake("xdg-mime", 0, "editor.desktop\\n");
        fake("gio");
        return dir.file(folder + "/applications/editor.desktop", "[Desktop Entry]\nType=Application\nExec=ed %f\n");
    }

    TempDir dir;
    ScopedEnvironment environment;
    // Built with the fixture, before SetUp sets the variables, so the launcher has to read PATH
    // and the data folders when it is called, not when it is constructed.
    QtLauncher launcher;
};

} // namespace

// An empty new diz is opened by the program for plain text: chosen by the
// type asked for, never by what the file holds.
TEST_F(DesktopOpeners, ANewEmptyDizGoesToTheProgramForPlainText)
{
    const fs::path entry = editorIn("data");
    const fs::path diz = dir.file("temp/file_id.diz");
    // An empty problem means success.
    EXPECT_EQ(launcher.openInEditor(diz.string()).problem, "");
    EXPECT_EQ(argumentsOf("xdg-mime"), (std::vector<std::string>{"query", "default", "text/plain"}));
    EXPECT_EQ(argumentsOf("gio"), (std::vector<std::string>{"launch", entry.string(), "file://" + diz.string()}));
}

TEST_F(DesktopOpeners, TheEntryIsFoundInTheSystemFoldersToo)
{
    // The entry lies only under XDG_DATA_DIRS, so the search has to go on after finding nothing in
    // XDG_DATA_HOME.
    const fs::path entry = editorIn("system");
    // The blank in the folder's name has to arrive as %20, because gio is given a file URL and not
    // a path.
    const fs::path nfo = dir.file("a b/rel.nfo", "The release\r\n");
    EXPECT_EQ(launcher.openInEditor(nfo.string()).problem, "");
    EXPECT_EQ(argumentsOf("gio"),
              (std::vector<std::string>{"launch", entry.string(), "file://" + dir.path().string() + "/a%20b/rel.nfo"}));
}

TEST_F(DesktopOpeners, WhatIsMissingWhenNoEditorCanBeStarted)
{
    const struct {
        const char* name;
        std::function<void(DesktopOpeners&)> arrange;
        std::string problem;
    } cases[] = {
        {"no xdg-mime", [](DesktopOpeners&) {}, "xdg-mime is not installed (it comes with the package xdg-utils)"},
        {"no handler", [](DesktopOpeners& t) { t.fake("xdg-mime"); },
         "no program for plain text is set up (xdg-mime query default text/plain names none)"},
        {"xdg-mime fails", [](DesktopOpeners& t) { t.fake("xdg-mime", 4, "editor.desktop\\n"); },
         "no program for plain text is set up (xdg-mime query default text/plain names none)"},
        {"no desktop file", [](DesktopOpeners& t) { t.fake("xdg-mime", 0, "gone.desktop\\n"); },
         "the program for plain text, gone.desktop, has no desktop file in any applications folder"},
        {"a name that leads elsewhere",
         [](DesktopOpeners& t) {
             // The entry exists, and joining this name to data/applications would lead to it. The
             // expected problem shows that a name with folder parts is not followed.
             t.editorIn("data");
             t.fake("xdg-mime", 0, "../applications/editor.desktop\\n");
         },
         "the program for plain text, ../applications/editor.desktop, has no desktop file in any applications folder"},
        {"no gio",
         [](DesktopOpeners& t) {
             // editorIn also puts gio in place, so it has to be removed afterwards; the search for
             // the desktop file still succeeds and only the start is left to fail.
             t.editorIn("data");
             fs::remove(t.dir.path() / "bin/gio");
         },
         "gio is not installed (it comes with the package libglib2.0-bin)"},
        {"a gio that cannot be started",
         [](DesktopOpeners& t) {
             t.editorIn("data");
             // The file is found and may be executed, but it is neither a script nor a program, so
             // exec refuses it. The message has to differ from the one for a gio that is not
             // installed.
             fs::permissions(t.dir.file("bin/gio", "\x7f no program of this system"), fs::perms::owner_all);
         },
         "gio could not be started: Exec format error"},
        {"gio fails",
         [](DesktopOpeners& t) {
             t.editorIn("data");
             t.fake("gio", 1);
         },
         "gio launch editor.desktop ended with status 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with neither program, so nothing carries over from the one before.
        // Removing a file that is not there is no error. The desktop entry does stay, which is why
        // the case without one asks for gone.desktop.
        for (const char* program : {"xdg-mime", "gio"})
            fs::remove(dir.path() / "bin" / program);
        c.arrange(*this);
        EXPECT_EQ(launcher.openInEditor(dir.file("file_id.diz").string()).problem, c.problem);
    }
}

TEST_F(DesktopOpeners, TheHelpFileAndLinksGoToXdgOpenWhichMustSucceed)
{
    // SetUp leaves bin empty, so xdg-open is missing until the fake below.
    EXPECT_EQ(launcher.openUrl("https://example.org/").problem,
              "xdg-open is not installed (it comes with the package xdg-utils)");
    fake("xdg-open");
    EXPECT_EQ(launcher.openHelp("/opt/zarvo32/zarvo32.html", "index").problem, "");
    // The second argument of openHelp becomes the fragment after the '#'.
    EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"file:///opt/zarvo32/zarvo32.html#index"});
    fake("xdg-open", 3);
    // For a link, status 3 is reported without advice, unlike openHelp and openFolder with the
    // same status.
    EXPECT_EQ(launcher.openUrl("mailto:someone@example.org").problem, "xdg-open ended with status 3");
    EXPECT_EQ(argumentsOf("xdg-open"), std::vector<std::string>{"mailto:someone@example.org"});
}

// A program for plain text that needs a terminal (Terminal=true) is
// started in the desktop's terminal with its own command, where there is
// one; else the problem says how to choose another.
TEST_F(DesktopOpeners, AnEditorThatNeedsATerminalIsStartedInOne)
{
    const fs::path diz = dir.file("temp/file_id.diz");
    const struct {
        const char* name;
        // The Exec line is split into words with quotes respected: "/usr/bin/my vim" stays one
        // word, %i drops out, %u becomes the file URL and %F the plain path. With no file code the
        // path is added at the end, and %F alone leaves no command.
        const char* exec;
        bool terminalInstalled;
        std::string problem;
        std::vector<std::string> terminalArguments;
    } cases[] = {
        {"a file code", "vim %F", true, "", {"-e", "vim", diz.string()}},
        {"a URL code, quotes and codes for nothing",
         "\"/usr/bin/my vim\" -R %i %u",
         true,
         "",
         {"-e", "/usr/bin/my vim", "-R", "file://" + diz.string()}},
        {"no code: the file comes last", "nano", true, "", {"-e", "nano", diz.string()}},
        {"no command",
         "%F",
         true,
         "the default text editor, vim.desktop, names no command to start in its desktop file",
         {"(not called)"}},
        {"no terminal",
         "vim %F",
         false,
         "the default text editor, vim.desktop, needs a terminal, and x-terminal-emulator is not installed: set "
         "another with xdg-mime default <app>.desktop text/plain",
         {"(not called)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fake() leaves old records in place, so without this a case that starts no terminal would
        // read the arguments of the case before.
        fs::remove(calls("x-terminal-emulator"));
        // The program goes too, so that only the cases that ask for a terminal have one.
        fs::remove(dir.path() / "bin/x-terminal-emulator");
        fake("xdg-mime", 0, "vim.desktop\\n");
        // gio is present and would succeed, so "(not called)" below cannot come from its being
        // missing.
        fake("gio");
        if (c.terminalInstalled)
            fake("x-terminal-emulator");
        dir.file("data/applications/vim.desktop",
                 std::string("[Desktop Entry]\nType=Application\nExec=") + c.exec + "\nTerminal=true\n");
        EXPECT_EQ(launcher.openInEditor(diz.string()).problem, c.problem);
        EXPECT_EQ(argumentsOf("x-terminal-emulator"), c.terminalArguments);
        EXPECT_EQ(argumentsOf("gio"), std::vector<std::string>{"(not called)"}) << "gio cannot give it a terminal";
    }
}

// xdg-open's statuses for a missing or failing program say what to install
// or set; the others stay as they are.
TEST_F(DesktopOpeners, AHelpFileOrFolderThatCannotBeOpenedSaysWhatToInstallOrSet)
{
    const struct {
        int status;
        // Selects both the call and the advice expected: a web browser for the help file, a file
        // manager for a folder.
        bool folder;
        std::string problem;
    } cases[] = {
        {3, false,
         "xdg-open ended with status 3: it found no web browser, so install one or set one with xdg-settings set "
         "default-web-browser <browser>.desktop"},
        {3, true,
         "xdg-open ended with status 3: it found no file manager, so install one or set one with xdg-mime default "
         "<app>.desktop inode/directory"},
        {4, false,
         "xdg-open ended with status 4: the web browser it started failed, so set another with xdg-settings set "
         "default-web-browser <browser>.desktop"},
        {4, true,
         "xdg-open ended with status 4: the file manager it started failed, so set another with xdg-mime default "
         "<app>.desktop inode/directory"},
        {2, false, "xdg-open ended with status 2"},
        {1, true, "xdg-open ended with status 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + (c.folder ? " folder" : " help"));
        // Rewrites the script in each round, so that it ends with this case's status.
        fake("xdg-open", c.status);
        // An empty second argument adds no '#' to the URL, as the expected argument below shows.
        const LaunchResult result =
            c.folder ? launcher.openFolder("/home/me/zips") : launcher.openHelp("/usr/lib/zarvo32/zarvo32.html", "");
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(argumentsOf("xdg-open"),
                  std::vector<std::string>{c.folder ? "file:///home/me/zips" : "file:///usr/lib/zarvo32/zarvo32.html"});
    }
    // Back to status 0: the folder that failed above now opens without a problem.
    fake("xdg-open");
    EXPECT_EQ(launcher.openFolder("/home/me/zips").problem, "");
}
