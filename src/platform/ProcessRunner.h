#pragma once
// Starting outside programs from a complete command line.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zarvo {

struct ExecResult {
    bool started = false; // false: the program could not be started
    int exitCode = -1;    // the program's status when it ran (128 + n: ended by signal n)
    std::string program;  // the first word of the command line
    bool stopped = false; // it was stopped because stopRequested said so
    // Why it could not be started: the system's error number, ENOENT when
    // the program was not found (a full descriptor table is EMFILE).
    int startError = 0;
};

// How a program is run and watched. Its standard input is empty; its
// standard output and error go to the files named here (replaced), never
// to this program's own streams: a pipe nobody drains would block it.
struct ExecOptions {
    std::filesystem::path outputFile; // empty: discarded
    std::filesystem::path errorFile;  // empty: discarded
    // Called every few milliseconds while the program runs, so that the
    // window can handle its events.
    std::function<void()> whileWaiting;
    // Asked while the program runs: true stops it (SIGTERM, then SIGKILL
    // when it has not ended after a grace period).
    std::function<bool()> stopRequested;
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Runs the command line and waits for its end without limit unless it
    // is stopped. A program that cannot be started returns at once. The
    // program ends with this one.
    virtual ExecResult execCmd(const std::string& cmdline, const ExecOptions& options) = 0;
    // Whether execCmd would find the program that is the first word of a
    // command line, so that a run can be refused before it begins.
    virtual bool canStart(const std::string& program) const = 0;
};

// Splits a command line by the Windows rules: white space separates words,
// double quotes group and are removed.
std::vector<std::string> splitCommandLine(const std::string& cmdline);

// The path itself when it exists, empty text when it does not (no short
// names on this platform).
std::string GetShortFileName(const std::string& fileName);

} // namespace zarvo
