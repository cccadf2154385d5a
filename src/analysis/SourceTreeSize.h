#pragma once
// Walks a folder tree and counts the bytes and the number of its files.

#include <cstdint>
#include <optional>
#include <string>

namespace zarvo {

struct TreeTotals {
    uint64_t bytes = 0;        // sum of the regular files' lengths
    uint64_t files = 0;        // regular files
    uint64_t folders = 0;      // folders read, the root included
    uint64_t unreadable = 0;   // folders that could not be opened or read
};

// Counts every regular file below root. Symbolic links are not followed
// (and not counted), folders that cannot be read are skipped and counted as
// unreadable, a folder met again below itself (a bind mount) is not entered
// again. Names are bytes: any encoding is fine. Nothing when the root
// itself cannot be read as a folder.
std::optional<TreeTotals> MeasureTree(const std::string& root);

} // namespace zarvo
