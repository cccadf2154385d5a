#include "run/ArchiverProgress.h"

#include <algorithm>
#include <utility>

#include "run/HalfWrittenVolume.h"
#include "run/VolumeOrder.h"

namespace zarvo {

namespace {

// ace's volume in writing is shown by the name it will have.
std::string volumeShown(const std::string& fileName)
{
    if (fileName.ends_with(kAcePartialSuffix))
        return fileName.substr(0, fileName.size() - std::char_traits<char>::length(kAcePartialSuffix));
    return fileName;
}

} // namespace

std::string ArchiverCountText(int written, int estimate, int volumeSize)
{
    if (volumeSize == 0)
        return {};
    if (estimate <= 0 || written > estimate)
        return std::to_string(written);
    return std::to_string(written) + " of ~" + std::to_string(estimate);
}

int ArchiverCompletion(int written, int estimate)
{
    if (estimate <= 0)
        return 0;
    return static_cast<int>(std::min<long long>(100, 100LL * written / estimate));
}

ArchiverProgress::ArchiverProgress(RunView& view, std::filesystem::path workFolder, std::string archiveFileName,
                                   int volumeSize, int estimate, uint64_t sourceBytes, SteadyNow now)
    : view_(view)
    , workFolder_(std::move(workFolder))
    , archiveFileName_(std::move(archiveFileName))
    , volumeSize_(volumeSize)
    , estimate_(estimate)
    , sourceBytes_(sourceBytes)
    , now_(std::move(now))
{
}

void ArchiverProgress::poll()
{
    const auto now = now_();
    if (now - lastLook_ < kInterval)
        return;
    lastLook_ = now;
    update();
}

void ArchiverProgress::update()
{
    const auto volumes = ListVolumes(workFolder_, archiveFileName_);
    if (!volumes || volumes->empty())
        return;
    view_.setArchivedBytes(VolumeBytes(workFolder_, *volumes), sourceBytes_);
    const std::string newest = volumeShown(volumes->back());
    if (newest != shownVolume_) {
        shownVolume_ = newest;
        view_.setFileLabel(newest);
    }
    const int count = static_cast<int>(volumes->size());
    if (count == shownCount_)
        return;
    shownCount_ = count;
    const std::string countText = ArchiverCountText(count, estimate_, volumeSize_);
    view_.setZipCountLabel(countText.empty() ? std::string() : " " + countText);
    view_.setTitleCount(countText);
    view_.setProgressValue(ArchiverCompletion(count, estimate_));
    view_.setVolumesWritten(count, estimate_, volumeSize_);
}

} // namespace zarvo
