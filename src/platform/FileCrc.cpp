#include "platform/FileCrc.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/ReadOnlyFile.h"

namespace zarvo {

namespace {

constexpr size_t kChunkBytes = size_t{1} << 20;

} // namespace

FileCrc Crc32OfFile(const std::filesystem::path& path)
{
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return {0, file.error()};
    std::vector<unsigned char> chunk(kChunkBytes);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (uint64_t offset = 0; offset < file.size();) {
        const size_t len = static_cast<size_t>(std::min<uint64_t>(kChunkBytes, file.size() - offset));
        if (const int e = file.readAt(offset, chunk.data(), len))
            return {0, e == ReadOnlyFile::kEndedEarly ? EIO : e};
        crc = crc32(crc, chunk.data(), static_cast<uInt>(len));
        offset += len;
    }
    return {static_cast<uint32_t>(crc), 0};
}

} // namespace zarvo
