#pragma once
// The command line: empty, a script path, "!" + a script path (run it and
// end) or "$" + a script path (the same, with dated zip names); before it,
// as the first argument, the archiver for this start.

#include <optional>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/PackagingJob.h"

namespace zarvo {

struct CommandLine {
    LaunchMode mode = LaunchMode::Interactive;
    // Taken as given: no quotes removed, no change of case.
    std::string scriptPath;
};

// Only the first character is examined, so at most one prefix is
// recognised ("$!x" is a dated run of the path "!x").
CommandLine ParseCommandLine(const std::string& line);

inline const char* const kArchiverOption = "--archiver";

// "--archiver=rar" or "--archiver=ace" as the first argument chooses the
// archiver for this start (a script holds no such choice); the arguments
// after it form the command line. Any other value is an error.
struct ArchiverChoice {
    std::optional<Archiver> archiver; // none: the option was not given
    std::vector<std::string> rest;
    std::string error; // one line for standard error; empty when the option is sound
};

ArchiverChoice TakeArchiverOption(const std::vector<std::string>& arguments);

// The command line as the program sees it: its arguments joined with
// single spaces.
std::string CommandLineText(const std::vector<std::string>& arguments);

} // namespace zarvo
