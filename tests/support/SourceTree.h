#pragma once
// Files of incompressible bytes for archiver tests.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zarvo {

// The same bytes for the same seed, compressing to nothing smaller.
std::string noiseBytes(size_t size, uint32_t seed);

// Writes a file of noiseBytes (folders made as needed).
std::filesystem::path writeNoiseFile(const std::filesystem::path& path, size_t size, uint32_t seed);

} // namespace zarvo
