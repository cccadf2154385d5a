#pragma once
// The program's version text: shown on the splash and in the banner, and
// written to the settings file.

namespace zarvo {

inline constexpr const char* kProgramVersion = "v3.15";

} // namespace zarvo
