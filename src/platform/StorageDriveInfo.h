#pragma once
// Free space and the drive list from the mounted file systems.

#include <filesystem>

#include "platform/DriveInfo.h"

namespace zarvo {

class StorageDriveInfo : public DriveInfo {
public:
    // homeDir is the default work drive and heads the drive list.
    explicit StorageDriveInfo(std::filesystem::path homeDir);

    uint64_t freeBytes(const std::string& path) override;
    std::vector<std::string> drives() override;

private:
    std::filesystem::path homeDir_;
};

} // namespace zarvo
