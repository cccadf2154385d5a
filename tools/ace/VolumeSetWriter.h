// Writes the entries as one archive or as a set of volumes of a fixed largest size.
// Each volume is written under a temporary name and renamed when it is complete;
// a writer that does not finish removes everything it wrote.
#pragma once

#include "SourceTree.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ace {

class VolumeSetWriter {
public:
    VolumeSetWriter(std::filesystem::path archive, std::optional<std::uint64_t> volumeBytes,
                    const volatile std::sig_atomic_t* stopRequested);
    ~VolumeSetWriter();
    VolumeSetWriter(const VolumeSetWriter&) = delete;
    VolumeSetWriter& operator=(const VolumeSetWriter&) = delete;

    void write(const std::vector<SourceEntry>& entries);

    const std::vector<std::filesystem::path>& volumes() const { return finished_; }

    // demo.ace, demo.c00 ... demo.c99, demo.100 ... demo.999
    static std::filesystem::path volumeName(const std::filesystem::path& archive, std::size_t index);
    static constexpr std::size_t kMaxVolumes = 1 + 100 + 900;
    static constexpr const char* kPartialSuffix = ".partial";

private:
    void openVolume();
    void closeVolume();
    void discard();

    void writeEmptyEntry(const SourceEntry& entry);
    void writeFileEntry(const SourceEntry& entry, std::uint64_t bytesAfter);
    // The bytes of the file's part in this volume: all that is left when it
    // fits with the entries after it, else what the volume has room for,
    // leaving at least one byte for the next.
    std::uint64_t partSize(const SourceEntry& entry, std::uint64_t left, std::uint64_t bytesAfter) const;
    // Copies `take` bytes of the file into the volume; the CRC through them.
    std::uint32_t copyPart(const SourceEntry& entry, std::FILE* in, std::uint64_t take, std::uint32_t crc);
    void requireRoom(std::uint64_t bytes, const SourceEntry& entry) const;
    std::uint64_t room() const;

    void append(const std::string& bytes);
    void patch(std::uint64_t offset, const std::string& bytes);
    void flushBuffer();
    std::uint64_t volumeSize() const { return flushed_ + fill_; }

    std::filesystem::path archive_;
    std::optional<std::uint64_t> limit_;
    const volatile std::sig_atomic_t* stopRequested_;
    std::uint32_t created_;

    std::FILE* out_ = nullptr;
    std::filesystem::path partialPath_;
    std::filesystem::path finalPath_;
    std::vector<char> buffer_;
    std::size_t fill_ = 0;
    std::uint64_t flushed_ = 0;

    std::vector<std::filesystem::path> finished_;
    bool complete_ = false;
};

} // namespace ace
