#pragma once
// Script lines as a script file holds them.

#include <string>
#include <vector>

namespace zarvo {

// The lines joined, each ended with CR LF.
inline std::string ScriptBytes(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

} // namespace zarvo
