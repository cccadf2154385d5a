#include "job/ArchiveNameRule.h"

namespace zarvo {

namespace {

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

} // namespace

NameFault ArchiveNameFault(const std::string& name)
{
    if (name.find(' ') != std::string::npos)
        return NameFault::Space;
    if (name == "." || name == "..")
        return NameFault::Path;
    for (const char c : name)
        if (c == '/' || isControl(c))
            return NameFault::Path;
    // Every volume's name is an entry name in its zip, where unzip programs
    // read a backslash as a folder separator.
    if (name.find('\\') != std::string::npos)
        return NameFault::Backslash;
    return NameFault::None;
}

} // namespace zarvo
