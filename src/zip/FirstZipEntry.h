#pragma once
// The CRC-32 a zip's first entry carries: the zips of a release begin with
// their volume's entry, whose local header holds its sizes and CRC (no data
// descriptor), so a few bytes of the zip tell which volume it holds.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zarvo {

// Nothing for a file that is not a regular file (links not followed) or
// does not begin with such a header.
std::optional<uint32_t> FirstEntryCrc(const std::filesystem::path& zip);

} // namespace zarvo
