#include <gtest/gtest.h>

#include "platform/WindowDisplay.h"

using namespace zarvo;

TEST(WindowDisplay, AWindowNeedsADisplayUnlessQtDrawsWithoutOne)
{
    const struct {
        DisplayEnvironment environment;
        bool canShow;
    } cases[] = {
        {{":0", "", ""}, true},
        {{"", "wayland-0", ""}, true},
        {{":0", "", "xcb"}, true},
        {{"", "", ""}, false},
        {{"", "", "xcb"}, false},
        {{"", "", "wayland"}, false},
        {{"", "", "wayland;xcb"}, false},
        {{"", "", "offscreen"}, true},
        {{"", "", "minimal"}, true},
        {{"", "", "vnc:size=800x600"}, true},
        {{"", "", "xcb;offscreen"}, true}, // the second is tried when the first fails
        {{"", "", "offscreenish"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment.qtPlatform + " DISPLAY=" + c.environment.display);
        EXPECT_EQ(WindowCanShow(c.environment), c.canShow);
    }
}
