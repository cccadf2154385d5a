#pragma once
// Whether an nfo was written in UTF-8 rather than in CP437: release viewers
// draw every byte above 0x7F as a CP437 block, so such an nfo looks garbled
// there even though it reads well as UTF-8.

#include <string>

namespace zarvo {

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF) and hold at least one byte above
// 0x7F; plain ASCII reads alike either way, so it is false.
bool IsUtf8BeyondAscii(const std::string& bytes);

} // namespace zarvo
