#pragma once
// Walks a folder tree and counts the bytes and the number of its files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

struct TreeTotals {
    uint64_t bytes = 0;      // sum of the files' lengths
    uint64_t files = 0;      // regular files, each path to one counted
    uint64_t folders = 0;    // folders read, the root included
    uint64_t unreadable = 0; // folders that could not be opened or read
    // The paths below the root of the files and folders counted (a folder
    // entered, also one that could not be read): their bytes summed, and
    // the longest, which the archivers store in their headers.
    uint64_t nameBytes = 0;
    uint64_t longestName = 0;
    // Links that point nowhere (their target is gone, or links that point
    // at each other) and entries that lead back to a folder above them:
    // the walk leaves them out, and so must the archiver. Each is the root
    // followed by the path below it, sorted.
    std::vector<std::string> leftOutLinks;
};

// Counts every regular file below root as the archiver packs the tree:
// links to files and folders are followed, and each path counts, so a file
// linked twice counts twice. A folder already on its own path (a link or
// bind mount to a folder above it) is not entered again, so loops end.
// Folders that cannot be read are skipped and counted as unreadable; what
// is left out otherwise is listed in leftOutLinks. Names
// are bytes: any encoding is fine. Nothing when the root itself cannot be
// read as a folder.
std::optional<TreeTotals> MeasureTree(const std::string& root);

} // namespace zarvo
