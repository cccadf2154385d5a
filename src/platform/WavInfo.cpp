#include "platform/WavInfo.h"

#include <cstdint>
#include <fstream>

namespace zarvo {

namespace {

uint32_t le32(const unsigned char* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

std::optional<int> wavDurationMs(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff))
        return std::nullopt;
    if (std::string(riff, riff + 4) != "RIFF" || std::string(riff + 8, riff + 12) != "WAVE")
        return std::nullopt;

    uint32_t byteRate = 0;
    while (true) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), sizeof head))
            return std::nullopt;
        const std::string id(head, head + 4);
        const uint32_t size = le32(head + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return std::nullopt;
            byteRate = le32(fmt + 8);
            in.seekg(std::streamoff(size - sizeof fmt + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0)
                return std::nullopt;
            return static_cast<int>(uint64_t(size) * 1000 / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in)
            return std::nullopt;
    }
}

} // namespace zarvo
