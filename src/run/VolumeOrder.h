#pragma once
// The volumes in the order the archiver wrote them. A directory listing
// has no such order here, so it is sorted: the archive file's own name
// first (old naming: demo.rar before demo.r00), the rest in natural order
// (demo.part2.rar before demo.part10.rar, demo.r99 before demo.s00). The
// ace program goes on from demo.c99 with demo.100, demo.101 ...: in a set
// whose archive file ends in ".ace" those follow demo.c99.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

// Digit runs compare as numbers, everything else byte by byte.
bool NaturalLess(const std::string& a, const std::string& b);

// Sorts bare file names into the archiver's order.
std::vector<std::string> SortVolumes(std::vector<std::string> names, const std::string& archiveFileName);

// Every file in the folder (folders and the record of the set left out),
// in the archiver's order;
// nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListVolumes(const std::filesystem::path& workFolder,
                                                    const std::string& archiveFileName);

// The bytes of the named files of the folder; one that is gone counts 0.
uint64_t VolumeBytes(const std::filesystem::path& workFolder, const std::vector<std::string>& volumes);

} // namespace zarvo
