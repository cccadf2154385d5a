#pragma once
// Walks a folder tree and counts the bytes and the number of its files.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <time.h>

#include "analysis/SourceFingerprint.h"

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
    // Folders and files below the root on a pseudo file system (a mount of
    // proc, sysfs, ...): left out, and so must they be by the archiver.
    // Each is the root followed by the path below it, sorted.
    std::vector<std::string> leftOutMounts;
    // The first path (sorted) of a file or folder counted whose own name
    // holds a backslash; empty when none does.
    std::string backslashName;
    // With WalkChoices::fingerprint only.
    SourceFingerprint fingerprint;
};

struct WalkChoices {
    unsigned workers = 0; // 0: one per core, at most 8
    bool fingerprint = false;
    // With fingerprint: the paths whose status changes after this time are
    // named (SourceFingerprint::changed).
    timespec changedAfter{};
    // Paths (the root followed by the path below it) not walked, and
    // folders not entered, by device and inode.
    std::vector<std::string> leftOut;
    std::vector<std::pair<dev_t, ino_t>> leftOutFolders;
    // The zip folder, should the walk enter it (it is the root): its
    // unfinished zips (NAME.zip.RANDOM.partial) are left out, and its own
    // changes (they come and go) do not count.
    std::optional<std::pair<dev_t, ino_t>> zipFolder;
    // Set: the walk ends early (its totals are then of no use).
    const std::atomic<bool>* stop = nullptr;
};

// Counts every regular file below root as the archiver packs the tree:
// links to files and folders are followed, and each path counts, so a file
// linked twice counts twice. A folder already on its own path (a link or
// bind mount to a folder above it) is not entered again, so loops end.
// Folders that cannot be read are skipped and counted as unreadable; what
// is left out otherwise is listed in leftOutLinks, and mounts of pseudo
// file systems (by their type, not their path) in leftOutMounts. Names
// are bytes: any encoding is fine. Nothing when the root itself cannot be
// read as a folder, or when it is on a pseudo file system.
std::optional<TreeTotals> MeasureTree(const std::string& root, const WalkChoices& choices = {});

} // namespace zarvo
