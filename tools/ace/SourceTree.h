// The entries of the source, in archive order: every folder before what it holds,
// names sorted within a folder, paths below the source with '\' separators.
#pragma once

#include "ExclusionList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ace {

struct SourceEntry {
    std::string archiveName;        // "demos\\intro.lmp"
    std::filesystem::path diskPath;
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::uint32_t dosTime = 0;
};

using WarningSink = std::function<void(const std::string&)>;

// A folder source gives what lies below it; a file source gives that one file.
// `skipped` names paths never to take (the archive's own volumes).
std::vector<SourceEntry> collectSource(const std::filesystem::path& source, const ExclusionList& exclusions,
                                       const std::vector<std::string>& skipped, const WarningSink& warn);

std::uint32_t dosTimeOf(std::filesystem::file_time_type time);
std::uint32_t dosTimeNow();

}  // namespace ace
