#include "platform/StorageDriveInfo.h"

#include <algorithm>
#include <system_error>

#include <QFile>
#include <QStorageInfo>

#include <unistd.h>

namespace zarvo {

StorageDriveInfo::StorageDriveInfo(std::filesystem::path homeDir)
    : homeDir_(std::move(homeDir))
{
}

uint64_t StorageDriveInfo::freeBytes(const std::string& path)
{
    if (path.empty())
        return 0;
    std::error_code ec;
    const auto info = std::filesystem::space(path, ec);
    if (ec || info.available == static_cast<std::uintmax_t>(-1))
        return 0;
    return static_cast<uint64_t>(info.available);
}

std::vector<std::string> StorageDriveInfo::drives()
{
    std::vector<std::string> list;
    auto add = [&list](const std::string& path) {
        if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
    };
    add(homeDir_.string());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
            continue;
        const std::string root(QFile::encodeName(volume.rootPath()).constData());
        // A work folder is created in the root itself: the user must be able to write there.
        if (::access(root.c_str(), W_OK) == 0)
            add(root);
    }
    return list;
}

} // namespace zarvo
