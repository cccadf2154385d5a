/*
 * Joins the prefix, the flattened text and the line break into one string, so a single fputs
 * writes the whole line.
 */
#include "platform/ErrorStream.h"

#include <cstdio>

#include "platform/Message.h"

namespace zarvo {

std::string ErrorLineText(const std::string& text)
{
    return kErrorLinePrefix + OneLine(text) + "\n";
}

void WriteErrorLine(const std::string& text)
{
    std::fputs(ErrorLineText(text).c_str(), stderr);
    std::fflush(stderr);
}

} // namespace zarvo
