#include "job/FileKinds.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace zarvo {

bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string NotThereReason(const std::string& what, const std::string& path, const char* kind)
{
    std::error_code ec;
    return "the " + what + " \"" + path + "\"" +
           (fs::exists(path, ec) ? std::string(" is not ") + kind : std::string(" does not exist"));
}

} // namespace zarvo
