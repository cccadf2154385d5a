#include "run/HalfWrittenVolume.h"

#include <cstdint>
#include <system_error>

#include "analysis/VolumePlan.h"
#include "run/VolumeOrder.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> removeRarCutOff(int volumeSize, const fs::path& workFolder, const std::string& archiveFileName)
{
    const auto volumes = ListVolumes(workFolder, archiveFileName);
    if (!volumes || volumes->empty())
        return {};
    const std::string& last = volumes->back();
    // The bytes rar was asked for; 0 for one archive. They do not depend on
    // the source.
    const std::uintmax_t full = PlanVolumes(volumeSize, 0.0f).archiverVolumeBytes;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(workFolder / last, ec);
    if (ec || (full != 0 && size >= full))
        return {};
    if (!fs::remove(workFolder / last, ec) || ec)
        return {};
    return {last};
}

std::vector<std::string> removeAcePartials(const fs::path& workFolder)
{
    std::vector<std::string> partials;
    std::error_code ec;
    for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (name.ends_with(kAcePartialSuffix) && it->is_regular_file(kind))
            partials.push_back(name);
    }
    std::vector<std::string> removed;
    for (const auto& name : partials)
        if (fs::remove(workFolder / name, ec))
            removed.push_back(name);
    return removed;
}

} // namespace

std::vector<std::string> RemoveHalfWrittenVolume(Archiver archiver, int volumeSize, const fs::path& workFolder,
                                                 const std::string& archiveFileName)
{
    if (archiver == Archiver::Ace)
        return removeAcePartials(workFolder);
    return removeRarCutOff(volumeSize, workFolder, archiveFileName);
}

} // namespace zarvo
