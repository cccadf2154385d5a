#include "platform/WindowDisplay.h"

#include <cstdlib>
#include <sstream>

namespace zarvo {

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt's platforms that draw into memory, a frame buffer or a remote viewer.
bool drawsWithoutDisplay(const std::string& platform)
{
    for (const char* name : {"offscreen", "minimal", "minimalegl", "vnc", "linuxfb", "eglfs", "vkkhrdisplay"})
        if (platform == name)
            return true;
    return false;
}

} // namespace

DisplayEnvironment DisplayEnvironment::current()
{
    return {variable("DISPLAY"), variable("WAYLAND_DISPLAY"), variable("QT_QPA_PLATFORM")};
}

bool WindowCanShow(const DisplayEnvironment& environment)
{
    if (!environment.display.empty() || !environment.waylandDisplay.empty())
        return true;
    // "name:option=value;other" - each entry is tried in turn.
    std::istringstream entries(environment.qtPlatform);
    std::string entry;
    while (std::getline(entries, entry, ';'))
        if (drawsWithoutDisplay(entry.substr(0, entry.find(':'))))
            return true;
    return false;
}

std::string NoDisplayText()
{
    return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the window needs one; "
           "runs started with \"!\" or \"$\" need none";
}

} // namespace zarvo
