#pragma once
// How the desktop knows the program's windows: the desktop file they belong
// to (which names the icon and starts the program) and the window icon.

#include "platform/ProgramPlaces.h"

namespace zarvo {

// The installed desktop file's name without ".desktop".
inline constexpr const char* kDesktopFileName = "zarvo32";

// Sets both on the application; the icon comes from the desktop's icon theme,
// else from the program folder.
void ApplyDesktopIdentity(const ProgramPlaces& places);

} // namespace zarvo
