#include "run/HalfWrittenVolume.h"

#include <cstdint>
#include <system_error>

#include "run/ArchiverCommand.h"
#include "run/VolumeOrder.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// The bytes of one rar volume as its switch asks for them ("-v1440000b");
// 0 for one archive ("-v0000b").
std::uintmax_t rarVolumeBytes(int volumeSize)
{
    const std::string volumeSwitch = VolumeSwitch(Archiver::Rar, volumeSize);
    std::uintmax_t bytes = 0;
    for (const char c : volumeSwitch)
        if (c >= '0' && c <= '9')
            bytes = bytes * 10 + static_cast<std::uintmax_t>(c - '0');
    return bytes;
}

std::vector<std::string> removeRarCutOff(int volumeSize, const fs::path& workFolder, const std::string& archiveFileName)
{
    const auto volumes = ListVolumes(workFolder, archiveFileName);
    if (!volumes || volumes->empty())
        return {};
    const std::string& last = volumes->back();
    const std::uintmax_t full = rarVolumeBytes(volumeSize);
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
