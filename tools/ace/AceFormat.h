// The ACE block layout: checksums and the two header kinds this archiver writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ace {

// ACE's CRC-32: the usual reflected polynomial 0xEDB88320, started at all ones,
// but without the final inversion. Header checksums keep its low 16 bits.
class Crc32 {
public:
    static constexpr std::uint32_t kStart = 0xFFFFFFFFu;
    static std::uint32_t update(std::uint32_t crc, const void* data, std::size_t size);
    static std::uint32_t of(const void* data, std::size_t size) { return update(kStart, data, size); }
};

inline constexpr std::uint16_t kFlagAddSize = 0x0001;
inline constexpr std::uint16_t kFlagMultiVolume = 0x0800;
inline constexpr std::uint16_t kFlagContinuedFromPrevious = 0x1000;
inline constexpr std::uint16_t kFlagContinuedOnNext = 0x2000;

inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;

// Longest name the common extractors accept in a file block.
inline constexpr std::size_t kMaxNameBytes = 512;

struct MainHeaderFields {
    bool multiVolume = false;
    std::uint8_t volumeNumber = 0;
    std::uint32_t dosTime = 0;
};

struct FileHeaderFields {
    std::string name;               // path below the source, '\' separated
    std::uint16_t extraFlags = 0;   // continuation flags
    std::uint32_t packedSize = 0;   // bytes of this segment
    std::uint32_t originalSize = 0; // bytes of the whole file
    std::uint32_t dosTime = 0;
    std::uint32_t attributes = kAttributeArchive;
    std::uint32_t crc = Crc32::kStart;
};

std::string encodeMainHeader(const MainHeaderFields& fields);
std::string encodeFileHeader(const FileHeaderFields& fields);

std::size_t mainHeaderSize();
std::size_t fileHeaderSize(std::size_t nameBytes);

} // namespace ace
