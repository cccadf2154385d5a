#pragma once
// The sources bench_release packs: incompressible noise, or a mix of this
// machine's own files (text, binaries, files that are compressed already),
// topped up with generated text and noise where the machine has too few.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace release_bench {

namespace fs = std::filesystem;

// Written in blocks: the bench holds no file in memory.
inline bool writeNoise(const fs::path& path, uint64_t size, uint64_t seed)
{
    std::vector<uint64_t> block(1 << 16);
    uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (uint64_t left = size; left > 0;) {
        for (auto& w : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            w = x;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size() * sizeof(uint64_t)));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
    return static_cast<bool>(out);
}

// Lines of words drawn from a small vocabulary: shrinks about as well as prose.
inline bool writeText(const fs::path& path, uint64_t size, uint64_t seed)
{
    static const char* const kWords[] = {
        "the",     "release", "volume", "archive", "disk",    "of",  "and",  "file", "to",     "a",    "demo", "number",
        "written", "checked", "in",     "order",   "machine", "zip", "size", "each", "folder", "user", "run",  "ends"};
    constexpr size_t kCount = sizeof kWords / sizeof kWords[0];
    uint64_t x = 0xD1B54A32D192ED03ull ^ seed;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string line;
    for (uint64_t written = 0; written < size;) {
        line.clear();
        for (int w = 0; w < 12; ++w) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            line += kWords[x % kCount];
            line += w == 11 ? '\n' : ' ';
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size - written, line.size()));
        out.write(line.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    return static_cast<bool>(out);
}

struct MixedSource {
    uint64_t textBytes = 0, binaryBytes = 0, compressedBytes = 0, generatedBytes = 0;
    int files = 0;
    uint64_t total() const { return textBytes + binaryBytes + compressedBytes + generatedBytes; }
};

inline bool isCompressedAlready(const fs::path& file)
{
    static const char* const kExtensions[] = {".gz",  ".xz",   ".bz2", ".zst",  ".lz4",   ".png",
                                              ".jpg", ".jpeg", ".zip", ".svgz", ".woff2", ".jar"};
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

inline bool isElf(const fs::path& file)
{
    char magic[4] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(magic, 4);
    return in.gcount() == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

// Regular files only, in name order: a link is left out, so none can point
// nowhere in the copy and no file comes twice.
inline std::vector<fs::path> regularFilesUnder(const fs::path& root, uint64_t largest)
{
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        const auto status = it->symlink_status(sec);
        if (sec || !fs::is_regular_file(status))
            continue;
        const auto size = it->file_size(sec);
        if (!sec && size > 0 && size <= largest)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Copies up to `budget` bytes of the files under `from` into `to`, keeping
// their relative paths; an unreadable file is left out.
inline void copyUpTo(const fs::path& from, const fs::path& to, uint64_t budget, MixedSource& mix)
{
    constexpr uint64_t kLargestFile = 16ull << 20; // no single library takes the whole share
    uint64_t copied = 0;
    for (const auto& file : regularFilesUnder(from, kLargestFile)) {
        std::error_code ec;
        const uint64_t size = fs::file_size(file, ec);
        if (ec || copied + size > budget)
            continue;
        const fs::path target = to / fs::relative(file, from, ec);
        if (ec)
            continue;
        fs::create_directories(target.parent_path(), ec);
        if (ec || !fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec) || ec)
            continue;
        copied += size;
        ++mix.files;
        if (isCompressedAlready(file))
            mix.compressedBytes += size;
        else if (isElf(target))
            mix.binaryBytes += size;
        else
            mix.textBytes += size;
        if (copied >= budget)
            break;
    }
}

// About `bytes` of the machine's documentation, icons and libraries.
inline MixedSource makeMixedSource(const fs::path& folder, uint64_t bytes)
{
    MixedSource mix;
    const struct {
        const char* from;
        const char* to;
        uint64_t share; // of the whole, in percent
    } kPlaces[] = {
        {"/usr/share/doc", "doc", 37},
        {"/usr/share/icons", "icons", 13},
        {"/usr/lib/x86_64-linux-gnu", "lib", 100},
    };
    for (const auto& place : kPlaces) {
        const uint64_t budget = std::min(bytes * place.share / 100, bytes - std::min(bytes, mix.total()));
        copyUpTo(place.from, folder / place.to, budget, mix);
    }
    // A machine with too few files: generated text and noise, half each.
    for (uint64_t n = 0; mix.total() < bytes; ++n) {
        const uint64_t size = std::min<uint64_t>(8ull << 20, bytes - mix.total());
        fs::create_directories(folder / "generated");
        const fs::path file = folder / "generated" / ((n % 2 ? "noise" : "text") + std::to_string(n) + ".dat");
        if (!(n % 2 ? writeNoise(file, size, n + 1) : writeText(file, size, n + 1)))
            break;
        mix.generatedBytes += size;
        ++mix.files;
    }
    return mix;
}

} // namespace release_bench
