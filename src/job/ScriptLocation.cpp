#include "job/ScriptLocation.h"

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
    return places.dataDir.empty() ? places.programDir : places.homeDir;
}

fs::path FolderOfScript(const std::string& scriptPath, const fs::path& startFolder)
{
    if (scriptPath.empty())
        return {};
    const fs::path path(scriptPath);
    return (path.is_relative() && !startFolder.empty() ? startFolder / path : path).parent_path();
}

} // namespace zarvo
