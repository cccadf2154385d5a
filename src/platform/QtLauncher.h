#pragma once
// The desktop opens the editor, the help file and links; nothing waits.

#include "platform/Launcher.h"

namespace zarvo {

class QtLauncher : public Launcher {
public:
    bool openInEditor(const std::string& path) override;
    bool openHelp(const std::string& helpFile, const std::string& anchor) override;
    bool openUrl(const std::string& url) override;
};

} // namespace zarvo
