// The entries of the source, in archive order: every folder before what it holds,
// names sorted within a folder, '\' separators. Names start with the source's own
// name ("game\\demos\\intro.lmp"), as rar -ep1 stores them. Links are followed to
// the file or folder they point to; a folder already on its own path is not
// entered again, so a loop of links ends.
#pragma once

#include "ExclusionList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ace {

struct SourceEntry {
    std::string archiveName; // "game\\demos\\intro.lmp"
    std::filesystem::path diskPath;
    bool isDirectory = false;
    std::uint64_t size = 0;
    std::uint32_t dosTime = 0;
};

using WarningSink = std::function<void(const std::string&)>;

// A folder source gives itself and what lies below it (the root folder "/" only
// what lies below it); a file source gives that one file under its own name.
// `skipped` names paths never to take (the archive's own volumes).
std::vector<SourceEntry> collectSource(const std::filesystem::path& source, const ExclusionList& exclusions,
                                       const std::vector<std::string>& skipped, const WarningSink& warn);

std::uint32_t dosTimeOf(std::filesystem::file_time_type time);
std::uint32_t dosTimeNow();

} // namespace ace
