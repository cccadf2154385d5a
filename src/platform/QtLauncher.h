#pragma once
// The desktop's openers: a diz or an nfo goes to the program the desktop
// has for plain text (xdg-mime names it, gio launch starts it), so that
// an empty file is opened as text too; the help file and links go to
// xdg-open, and so does a folder. Each is waited for only briefly, and what is missing, when
// nothing could be started, is said in the result.

#include <chrono>

#include "platform/Launcher.h"

namespace zarvo {

class QtLauncher : public Launcher {
public:
    // gio launch and xdg-open end once the program they start is up (an
    // xdg-open without a desktop session may stay with the browser); one
    // still running after this long is left to go on and counts as started.
    static constexpr std::chrono::milliseconds kStartWait{2000};

    LaunchResult openInEditor(const std::string& path) override;
    LaunchResult openHelp(const std::string& helpFile, const std::string& anchor) override;
    LaunchResult openUrl(const std::string& url) override;
    LaunchResult openFolder(const std::string& path) override;
};

} // namespace zarvo
