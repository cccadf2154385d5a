#pragma once
// A script saved into another folder keeps naming the same files: its
// relative paths are rewritten as paths from the folder it is saved into.

#include <filesystem>
#include <string>

#include "job/PackagingJob.h"

namespace zarvo {

// The job's fields that hold a path as a script writes it.
struct JobPathTexts {
    std::string source;
    std::string skipList; // entries each ended by CR LF
    std::string diz;
    std::string nfo;
    std::string extra;
    std::string zipFolder;

    bool operator==(const JobPathTexts&) const = default;
};

JobPathTexts PathTextsOf(const PackagingJob& job);
void SetPathTexts(PackagingJob& job, const JobPathTexts& texts);

// One path as a script in newFolder writes it: a relative path, taken from
// oldBase, becomes the path from newFolder when it needs no ".." step, else
// the absolute path it names now. Works on the bytes of the names and
// follows no link: an absolute path, an empty one and any path when the
// folders are the same stay as they are.
std::string RebasedPath(const std::string& path, const std::filesystem::path& oldBase,
                        const std::filesystem::path& newFolder);

// Every path field so; each skip entry keeps its pattern.
JobPathTexts RebasedPathTexts(const JobPathTexts& texts, const std::filesystem::path& oldBase,
                              const std::filesystem::path& newFolder);

} // namespace zarvo
