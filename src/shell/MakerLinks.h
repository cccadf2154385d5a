#pragma once
// The maker's addresses: shown on the about page and opened by the links
// and the Help menu.

namespace zarvo {

inline constexpr const char* kMakerWebAddress = "https://zarvo32.example.org";
inline constexpr const char* kMakerEmailAddress = "zarvo32@example.org";
inline constexpr const char* kMakerMailUrl = "mailto:zarvo32@example.org";

} // namespace zarvo
