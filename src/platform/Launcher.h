#pragma once
// Programs started without waiting for them: the program for plain text,
// the browser for the help file and links, the file manager for a folder.

#include <string>
#include <utility>

namespace zarvo {

// What came of asking the desktop to open something.
struct LaunchResult {
    // Empty when a program was started for it; else what is missing, as
    // "gio is not installed (it comes with the package libglib2.0-bin)".
    std::string problem;

    bool started() const { return problem.empty(); }
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a text file (a diz, an nfo) in the desktop's program for plain
    // text, whatever the file holds (an empty one too).
    virtual LaunchResult openInEditor(const std::string& path) = 0;
    // Opens the help file in the browser, at an anchor when one is given.
    virtual LaunchResult openHelp(const std::string& helpFile, const std::string& anchor) = 0;
    // Opens a web address or a mailto: address.
    virtual LaunchResult openUrl(const std::string& url) = 0;
    // Opens a folder in the desktop's file manager.
    virtual LaunchResult openFolder(const std::string& path) = 0;
};

// Opens nothing: for callers that must not start a program (the release
// plan, a window made without a launcher).
class NoLauncher : public Launcher {
public:
    explicit NoLauncher(std::string why)
        : why_(std::move(why))
    {
    }
    LaunchResult openInEditor(const std::string&) override { return {why_}; }
    LaunchResult openHelp(const std::string&, const std::string&) override { return {why_}; }
    LaunchResult openUrl(const std::string&) override { return {why_}; }
    LaunchResult openFolder(const std::string&) override { return {why_}; }

private:
    std::string why_;
};

} // namespace zarvo
