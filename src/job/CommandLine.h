#pragma once
// The command line: empty, a script path, "!" + a script path (run it and
// end) or "$" + a script path (the same, with dated zip names). The options
// before it are read by StartRequestOf.

#include <string>
#include <vector>

#include "job/JobState.h"

namespace zarvo {

struct CommandLine {
    LaunchMode mode = LaunchMode::Interactive;
    // Taken as given: no quotes removed, no change of case.
    std::string scriptPath;
};

// Only the first character is examined, so at most one prefix is
// recognised ("$!x" is a dated run of the path "!x").
CommandLine ParseCommandLine(const std::string& line);

// The command line as the program sees it: its arguments joined with
// single spaces.
std::string CommandLineText(const std::vector<std::string>& arguments);

} // namespace zarvo
