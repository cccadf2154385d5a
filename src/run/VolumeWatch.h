#pragma once
// What a run does with the volumes while the archiver writes them: told
// where they come before the archiver starts, then given a look at every
// wait for it, with the window's events to handle meanwhile.

#include <filesystem>
#include <functional>
#include <string>

namespace zarvo {

struct VolumeWatch {
    std::function<void(const std::filesystem::path& workFolder, const std::string& archiveFileName)> start;
    std::function<void(const std::function<void()>& pumpEvents)> look;
};

} // namespace zarvo
