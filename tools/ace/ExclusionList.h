// What the -x@ list leaves out: one path a line, a folder written as DIR/*.*
// (that folder and everything below it), a file as its own path.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace ace {

class ExclusionList {
public:
    ExclusionList() = default;

    // Lines end at CR LF, CR or LF; empty lines are ignored. `\` counts as `/`.
    // Relative entries are taken below `source`.
    static ExclusionList parse(const std::string& text, const std::filesystem::path& source);
    static ExclusionList load(const std::filesystem::path& listFile, const std::filesystem::path& source);

    // `absolutePath` is normalised, without a trailing slash. Looks up the
    // path and each folder above it, so the cost grows with the path, not
    // with the list.
    bool excludes(const std::string& absolutePath) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // A folder entry and a plain path leave out the same: that path and
    // everything below it. Each normalised, without a trailing slash.
    std::unordered_set<std::string, Hash, std::equal_to<>> entries_;
};

// An absolute, lexically normal form without a trailing slash ("/" stays "/").
std::string normalisedAbsolute(const std::filesystem::path& path);

}  // namespace ace
