#pragma once
// The main window's title: the program, the script's file name with Qt's
// place for the edited-job star, and the run's count while the archiver
// writes ("Zarvo32 - job.rip[*] - 14 of ~208").

#include <QString>

#include <optional>
#include <string>

namespace zarvo {

// scriptName: nothing while no script names the job; count: empty outside
// a run.
QString WindowCaption(const std::optional<std::string>& scriptName, const std::string& count);

} // namespace zarvo
