#pragma once
// The ports the main window works through. main() hands over the real
// implementations, tests their fakes.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"
#include "platform/Launcher.h"
#include "platform/Notifier.h"
#include "platform/ProcessRunner.h"
#include "platform/Sound.h"
#include "zip/ZipWriter.h"

namespace zarvo {

struct ShellPorts {
    Dialogs* dialogs = nullptr;
    Sound* sound = nullptr;
    Launcher* launcher = nullptr;
    DriveInfo* driveInfo = nullptr;
    ProcessRunner* processes = nullptr;
    ZipWriter* zipWriter = nullptr; // may be null until the zip writer exists
    Clock* clock = nullptr;         // may be null
    Notifier* notifier = nullptr;   // may be null: no notifications
};

} // namespace zarvo
