#pragma once
// Stands in for the archiver process: records each command line, lets the
// test note what the window showed meanwhile, runs the test's action, lets
// the window handle its events once as the real wait does, and reports the
// archiver as started or missing, ended with its status and error output,
// or stopped when the run asked for it.

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace zarvo {

class ScriptedArchiver : public ProcessRunner {
public:
    ExecResult execCmd(const std::string& cmdline, const ExecOptions& options) override;
    bool canStart(const std::string&) const override { return found; }

    // The archiver writes these files, each holding "volume", into the archive's folder.
    void writes(std::vector<std::string> names);

    std::function<void()> whileRunning;
    std::function<void(const std::string&)> action;
    bool found = true;       // what the run's checks are told
    bool started = true;     // false: gone by the time it is started
    int startError = ENOENT; // why, when not started
    int exitCode = 0;
    std::string errorOutput; // written to the error file
    std::vector<std::string> lines;
    ExecOptions options; // as the last run gave them
};

// The folder of the archive named on an archiver command line.
std::filesystem::path ArchiveFolderOf(const std::string& cmdline);

} // namespace zarvo
