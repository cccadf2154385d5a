#pragma once
// The CRC-32 of a whole file, as zip and checksum (.sfv) files give it.

#include <cstdint>
#include <filesystem>

namespace zarvo {

struct FileCrc {
    uint32_t crc = 0;
    int error = 0; // the errno of the open or a read; 0 when crc holds
};

FileCrc Crc32OfFile(const std::filesystem::path& path);

} // namespace zarvo
