#pragma once
// Stands in for the archiver process: records each command line, lets the
// test note what the window showed meanwhile, runs the test's action and
// reports the archiver as started or missing.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace zarvo {

class ScriptedArchiver : public ProcessRunner {
public:
    ExecResult execCmd(const std::string& cmdline) override;

    // The archiver writes these files, each holding "volume", into the archive's folder.
    void writes(std::vector<std::string> names);

    std::function<void()> whileRunning;
    std::function<void(const std::string&)> action;
    bool started = true;
    std::vector<std::string> lines;
};

// The folder of the archive named on an archiver command line.
std::filesystem::path ArchiveFolderOf(const std::string& cmdline);

} // namespace zarvo
