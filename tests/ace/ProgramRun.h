// Runs a program with exact arguments (no shell), in a given folder, and waits for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace acetest {

struct ProgramResult {
    int exitCode = -1;
    std::string output; // standard output and error together
};

ProgramResult runProgram(const std::vector<std::string>& argv, const std::filesystem::path& workingDir);

// Found on PATH?
bool programAvailable(const std::string& name);

} // namespace acetest
