#include "zip/NamingBatch.h"

#include <algorithm>
#include <filesystem>

#include "platform/DurableFile.h"

namespace zarvo {

namespace fs = std::filesystem;

NamingBatch::NamingBatch(std::vector<std::unique_ptr<OneZipWrite>> zips, WorkerPool& pool, FolderSync syncFolder)
    : zips_(std::move(zips))
    , pool_(pool)
    , syncFolder_(syncFolder ? std::move(syncFolder) : FolderSync(SyncFolder))
{
}

ZipNamingResult NamingBatch::name()
{
    // The syncs run side by side: the disk takes them together.
    std::vector<ZipWriteResult> synced(zips_.size());
    {
        TaskGroup syncs(pool_);
        for (size_t i = 0; i < zips_.size(); ++i)
            syncs.post([this, &synced, i] { synced[i] = zips_[i]->syncToDisk(); });
        syncs.wait();
    }
    ZipNamingResult naming;
    std::vector<fs::path> folders;
    for (size_t i = 0; i < zips_.size(); ++i) {
        OneZipWrite& zip = *zips_[i];
        naming.result = synced[i].written() ? zip.takeName() : synced[i];
        if (!naming.result.written())
            break;
        naming.named.push_back(zip.named());
        const fs::path folder = fs::path(zip.zipPath()).parent_path();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    // Named, but not yet known to the disk: no zip counts, its files stay.
    for (const fs::path& folder : folders)
        if (const int e = syncFolder_(folder)) {
            const ZipWriteResult failure = zips_.front()->namingFailure(e);
            zips_.clear();
            return {failure, {}};
        }
    zips_.clear(); // the zips not named are removed with their writes
    return naming;
}

} // namespace zarvo
