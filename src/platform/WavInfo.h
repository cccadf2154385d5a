#pragma once
// The playing time of a PCM wave file, read from its header.

#include <filesystem>
#include <optional>

namespace zarvo {

// Milliseconds of sound in the file's data chunk; nothing when the file is
// missing or is no readable RIFF/WAVE file.
std::optional<int> wavDurationMs(const std::filesystem::path& file);

} // namespace zarvo
