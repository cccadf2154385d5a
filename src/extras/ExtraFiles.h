#pragma once
// The files the extra puts into a zip.

#include <filesystem>
#include <string>
#include <vector>

#include "job/PackagingJob.h"

namespace zarvo {

struct ExtraFiles {
    std::vector<std::filesystem::path> files;
    std::string fault; // in words, when the extra gives no file
};

// The extra file itself, or every plain file of the extra folder in name
// order; a folder that cannot be listed or holds no file is a fault.
ExtraFiles ListExtraFiles(const PackagingJob& job);

} // namespace zarvo
