// What the -x@ list leaves out: one path a line, a folder written as DIR/*.*
// (that folder and everything below it), a file as its own path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ace {

class ExclusionList {
public:
    ExclusionList() = default;

    // Lines end at CR LF, CR or LF; empty lines are ignored. `\` counts as `/`.
    // Relative entries are taken below `source`.
    static ExclusionList parse(const std::string& text, const std::filesystem::path& source);
    static ExclusionList load(const std::filesystem::path& listFile, const std::filesystem::path& source);

    // `absolutePath` is normalised, without a trailing slash.
    bool excludes(const std::string& absolutePath) const;

private:
    std::vector<std::string> folders_;  // each without trailing slash ("" for the root)
    std::vector<std::string> paths_;
};

// An absolute, lexically normal form without a trailing slash ("/" stays "/").
std::string normalisedAbsolute(const std::filesystem::path& path);

}  // namespace ace
