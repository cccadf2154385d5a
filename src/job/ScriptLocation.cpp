#include "job/ScriptLocation.h"

#include "platform/DurableFile.h"

namespace zarvo {

namespace fs = std::filesystem;

std::string WithScriptExtension(const std::string& typed)
{
    if (typed.empty() || typed.back() == '/' || fs::path(typed).has_extension())
        return typed;
    return typed + kScriptExtension;
}

fs::path ScriptDialogFolder(const fs::path& lastScriptFolder, const ProgramPlaces& places)
{
    std::error_code ec;
    if (!lastScriptFolder.empty() && fs::is_directory(lastScriptFolder, ec))
        return lastScriptFolder;
    return places.homeDir;
}

fs::path FolderOfScript(const std::string& scriptPath, const fs::path& startFolder)
{
    if (scriptPath.empty())
        return {};
    const fs::path path(scriptPath);
    return (path.is_relative() && !startFolder.empty() ? startFolder / path : path).parent_path();
}

fs::path ScriptPathsFolder(const std::string& scriptPath, const fs::path& startFolder)
{
    if (scriptPath.empty())
        return {};
    fs::path path(scriptPath);
    if (path.is_relative() && !startFolder.empty())
        path = startFolder / path;
    // The folder as the system takes it: "home/../jobA" is "jobA" unless
    // home is a link, and a save beside the script compares with it.
    const fs::path folder = FollowedLinks(path).parent_path();
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(folder, ec);
    return ec || real.empty() ? folder : real;
}

} // namespace zarvo
