#pragma once
// Programs started without waiting: the editor, the help file, links.

#include <string>

namespace zarvo {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a text file in the desktop's editor.
    virtual bool openInEditor(const std::string& path) = 0;
    // Opens the help file, at an anchor when one is given.
    virtual bool openHelp(const std::string& helpFile, const std::string& anchor) = 0;
    // Opens a web address or a mailto: address.
    virtual bool openUrl(const std::string& url) = 0;
};

} // namespace zarvo
