#pragma once
// The maker's addresses: shown on the about page and opened by the links
// and the Help menu.

#include <string>

namespace zarvo {

inline constexpr const char* kMakerWebAddress = "https://zarvo32.example.org";
inline constexpr const char* kMakerEmailAddress = "zarvo32@example.org";
inline std::string makerMailUrl()
{
    return std::string("mailto:") + kMakerEmailAddress;
}

} // namespace zarvo
