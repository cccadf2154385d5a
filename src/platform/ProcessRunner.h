#pragma once
// Starting outside programs from a complete command line.

#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

struct ExecResult {
    bool started = false;  // false: the program could not be started
    int exitCode = -1;     // the program's status when it ran
    std::string program;   // the first word of the command line
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Runs the command line and waits for its end without limit. A program
    // that cannot be started returns at once.
    virtual ExecResult execCmd(const std::string& cmdline) = 0;
};

// Splits a command line by the Windows rules: white space separates words,
// double quotes group and are removed.
std::vector<std::string> splitCommandLine(const std::string& cmdline);

// The path itself when it exists, empty text when it does not (no short
// names on this platform).
std::string GetShortFileName(const std::string& fileName);

} // namespace zarvo
