#include "job/PackagingJob.h"

#include <vector>

namespace zarvo {

bool PackagingJob::setExtraFirstZipOnly(int v)
{
    if (v < 0 || v > 2)
        return false;
    assign(extraFirstZipOnly_, v, JobField::ExtraFirstZipOnly);
    return true;
}

void PackagingJob::setArchiveName(const std::string& v)
{
    assign(archiveName_, v.substr(0, static_cast<size_t>(archiveNameLimit_)), JobField::ArchiveName);
}

void PackagingJob::setArchiveNameLimit(int limit)
{
    assign(archiveNameLimit_, limit, JobField::ArchiveNameLimit);
    if (archiveName_.size() > static_cast<size_t>(limit))
        assign(archiveName_, archiveName_.substr(0, static_cast<size_t>(limit)), JobField::ArchiveName);
}

bool PackagingJob::setVolumeSize(int v)
{
    if (v < 0 || v > kMaxVolumeSize)
        return false;
    assign(volumeSize_, v, JobField::VolumeSize);
    return true;
}

bool PackagingJob::setCompression(int v)
{
    if (v < 0 || v > kMaxCompression)
        return false;
    assign(compression_, v, JobField::Compression);
    return true;
}

int PackagingJob::subscribe(Listener listener)
{
    const int id = nextListenerId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void PackagingJob::unsubscribe(int id)
{
    listeners_.erase(id);
}

void PackagingJob::notify(JobField which)
{
    // A listener may subscribe or unsubscribe while being told.
    std::vector<Listener> current;
    current.reserve(listeners_.size());
    for (auto& [id, l] : listeners_)
        current.push_back(l);
    for (auto& l : current)
        l(which);
}

} // namespace zarvo
