#pragma once
// The session's flags: how the program was started and with which script,
// whether the loaded job passed its checks and the diz numbering test, and
// what the window must put back after a run. Written by the job's start and
// load, the extras' diz test and the run.

#include <string>

namespace zarvo {

enum class LaunchMode { Interactive, Unattended, UnattendedDated };

inline bool isUnattended(LaunchMode m)
{
    return m != LaunchMode::Interactive;
}

struct SessionState {
    LaunchMode launchMode = LaunchMode::Interactive;
    std::string scriptPath;
    bool jobComplete = false;

    bool dizTestPassed = false;
    bool dizTestShowsResult = false;

    // Folder dialogs skip the "Invalid drive" test while a source folder is
    // being chosen.
    bool skipDriveCheck = false;

    // The source panel's text before a run quoted it.
    std::string savedSourcePath;
};

} // namespace zarvo
