// What the -x@ list leaves out: one path a line, a folder written as DIR/*.*
// (that folder and everything below it), a file as its own path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ace {

class ExclusionList {
public:
    ExclusionList() = default;

    // Lines end at CR LF, CR or LF; empty lines are ignored. `\` counts as `/`.
    // Relative entries are taken below `source`.
    static ExclusionList parse(const std::string& text, const std::filesystem::path& source);
    static ExclusionList load(const std::filesystem::path& listFile, const std::filesystem::path& source);
    // What all the lists leave out.
    static ExclusionList load(const std::vector<std::string>& listFiles, const std::filesystem::path& source);

    // `absolutePath` is normalised, without a trailing slash. The path and
    // each folder above it are looked up in one pass over the path, so the
    // cost grows with the path, not with the list.
    bool excludes(const std::string& absolutePath) const;

private:
    // An open-addressing table of the entries' hashes, small enough to stay
    // in the cache; the hash of each folder above a path is carried on to
    // the next, and only lengths that some entry has are looked up.
    struct Slot {
        std::uint32_t tag = 0; // the hash's low half; 0: empty
        std::uint32_t entry = 0;
    };

    // Room for `count` entries without growing the table.
    void reserve(std::size_t count);
    void insert(std::string entry);
    void place(std::uint64_t hash, std::uint32_t entry);
    bool contains(std::string_view path, std::uint64_t hash) const;
    std::size_t firstSlot(std::uint64_t hash) const;

    // A folder entry and a plain path leave out the same: that path and
    // everything below it. Each normalised, without a trailing slash.
    std::vector<std::string> entries_;
    std::vector<Slot> slots_;   // a power of two in size, at most half full
    std::vector<bool> lengths_; // [n]: an entry is n bytes long
    int slotBits_ = 0;
    bool everything_ = false; // "/" was given
};

// An absolute, lexically normal form without a trailing slash ("/" stays "/").
std::string normalisedAbsolute(const std::filesystem::path& path);

} // namespace ace
