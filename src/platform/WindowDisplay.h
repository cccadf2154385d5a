#pragma once
// Whether this start can show a window: Qt's desktop platforms need a
// display server, and without one Qt aborts the program; the offscreen
// platforms need none.

#include <string>

namespace zarvo {

struct DisplayEnvironment {
    std::string display;        // $DISPLAY
    std::string waylandDisplay; // $WAYLAND_DISPLAY
    std::string qtPlatform;     // $QT_QPA_PLATFORM: "xcb", "offscreen", "wayland;xcb", "vnc:size=800x600"...

    // As the environment of this process holds them.
    static DisplayEnvironment current();
};

// True when a display is there, or the platform Qt is told to use (one of
// a list) draws without one.
bool WindowCanShow(const DisplayEnvironment& environment);

// The one line an attended start prints when no window can be shown.
std::string NoDisplayText();

} // namespace zarvo
