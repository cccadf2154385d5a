#pragma once
// ExecCmd on this platform: the line is split into words, the program is
// looked up in the program's own folder first and then on PATH, started
// without a shell and waited for without limit.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ProcessRunner.h"

namespace zarvo {

class PosixProcessRunner : public ProcessRunner {
public:
    explicit PosixProcessRunner(std::filesystem::path programDir);

    ExecResult execCmd(const std::string& cmdline) override;

    // Where the word names a program: a word with a '/' is a path of its
    // own; otherwise the program's folder, then each folder of PATH.
    std::optional<std::filesystem::path> findProgram(const std::string& word) const;

private:
    std::filesystem::path programDir_;
};

} // namespace zarvo
