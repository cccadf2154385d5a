#pragma once
// ExecCmd on this platform: the line is split into words, the program is
// looked up in the program's own folder first and then on PATH, started
// without a shell and waited for, its output going to files. The program
// runs in a process group of its own and ends with this one.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/ProcessRunner.h"

namespace zarvo {

class PosixProcessRunner : public ProcessRunner {
public:
    // How long a stopped program may take to end after SIGTERM before it
    // is killed.
    static constexpr std::chrono::milliseconds kStopGrace{5000};

    explicit PosixProcessRunner(std::filesystem::path programDir, std::chrono::milliseconds stopGrace = kStopGrace);

    ExecResult execCmd(const std::string& cmdline, const ExecOptions& options) override;
    bool canStart(const std::string& program) const override { return findProgram(program).has_value(); }

    // Where the word names a program: a word with a '/' is a path of its
    // own; otherwise the program's folder, then each folder of PATH.
    std::optional<std::filesystem::path> findProgram(const std::string& word) const;

private:
    // Waits while calling whileWaiting; stops the child when asked.
    std::optional<int> waitWatching(pid_t pid, const ExecOptions& options, bool& stopped) const;

    std::filesystem::path programDir_;
    std::chrono::milliseconds stopGrace_;
};

} // namespace zarvo
