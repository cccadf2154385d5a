#pragma once
// The last look before a volume is deleted: the zip at its final name must
// be the very file that was written and checked, and the volume the very
// file its zip was checked against. Anything else keeps the volume.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/FileStamp.h"

namespace zarvo {

// The zip folder, opened once for the looks at every zip in it.
class ZipFolderLook {
public:
    explicit ZipFolderLook(const std::filesystem::path& folder);
    ~ZipFolderLook();
    ZipFolderLook(const ZipFolderLook&) = delete;
    ZipFolderLook& operator=(const ZipFolderLook&) = delete;

    // Nothing when the volume may be deleted; otherwise why it stays,
    // naming the file. zipPath is in this folder; zip is the file that was
    // written and checked (its device and inode count), checked the volume
    // as it was when its zip was made from it.
    std::optional<std::string> whyVolumeStays(const std::filesystem::path& zipPath, const FileStamp& zip,
                                              const std::filesystem::path& volume, const FileStamp& checked) const;

private:
    std::filesystem::path folder_;
    int fd_ = -1;
    int error_ = 0; // of the folder's open
};

} // namespace zarvo
