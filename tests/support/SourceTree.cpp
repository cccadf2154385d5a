#include "SourceTree.h"

#include <fstream>

namespace zarvo {

std::string noiseBytes(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    for (size_t i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        bytes[i] = static_cast<char>(x >> 24);
    }
    return bytes;
}

std::filesystem::path writeNoiseFile(const std::filesystem::path& path, size_t size, uint32_t seed)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = noiseBytes(size, seed);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace zarvo
