#include "platform/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdio_ext.h>

namespace zarvo {

std::optional<std::string> CloseStandardOutput(int writeError)
{
    const bool pending = __fpending(stdout) > 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    errno = 0;
    const bool closed = std::fclose(stdout) == 0;
    const int error = errno != 0 ? errno : writeError;
    if (!failedBefore && (closed || (!pending && error == EBADF)))
        return std::nullopt;
    std::string line = "cannot write to standard output";
    if (error != 0)
        line += std::string(": ") + std::strerror(error);
    return line;
}

} // namespace zarvo
