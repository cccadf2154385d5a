// Compares two folder trees: the same folders, the same files, every byte equal.
// Links are read as what they point to.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace acetest {

// Returns an empty text when equal, else the first difference found.
// `leftOut` names paths (relative, '/' separated) of `expected` that must be absent.
std::string treeDifference(const std::filesystem::path& expected, const std::filesystem::path& actual,
                           const std::set<std::string>& leftOut = {});

} // namespace acetest
