#pragma once
// The IBM PC code page 437 that nfo and diz files are drawn in: letters,
// shading and box-drawing blocks in the bytes above 0x7F.

#include <string>

namespace zarvo {

// Every byte as the character CP437 draws for it; the bytes below 0x80
// are ASCII and stay as they are.
std::u32string Cp437ToUnicode(const std::string& bytes);

} // namespace zarvo
