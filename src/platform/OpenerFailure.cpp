#include "platform/OpenerFailure.h"

namespace zarvo {

namespace {

// xdg-open's own statuses: 3, no program was found for the thing; 4, the
// program it started failed.
constexpr int kNoProgramFound = 3;
constexpr int kProgramFailed = 4;

const char* programFor(OpenedThing thing)
{
    return thing == OpenedThing::HelpFile ? "web browser" : "file manager";
}

const char* howToSet(OpenedThing thing)
{
    return thing == OpenedThing::HelpFile ? "xdg-settings set default-web-browser <browser>.desktop"
                                          : "xdg-mime default <app>.desktop inode/directory";
}

} // namespace

std::string XdgOpenFailure(int status, OpenedThing thing)
{
    std::string ended = "xdg-open ended with status " + std::to_string(status);
    if (status == kNoProgramFound)
        return ended + ": it found no " + programFor(thing) + ", so install one or set one with " + howToSet(thing);
    if (status == kProgramFailed)
        return ended + ": the " + programFor(thing) + " it started failed, so set another with " + howToSet(thing);
    return ended;
}

} // namespace zarvo
