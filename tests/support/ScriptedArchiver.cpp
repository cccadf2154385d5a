#include "ScriptedArchiver.h"

#include "platform/TextFile.h"

namespace zarvo {

ExecResult ScriptedArchiver::execCmd(const std::string& cmdline)
{
    lines.push_back(cmdline);
    if (whileRunning)
        whileRunning();
    if (action)
        action(cmdline);
    return ExecResult{started, 0, splitCommandLine(cmdline).at(0)};
}

void ScriptedArchiver::writes(std::vector<std::string> names)
{
    action = [names = std::move(names)](const std::string& cmdline) {
        const auto folder = ArchiveFolderOf(cmdline);
        for (const auto& n : names)
            writeBytes(folder / n, "volume");
    };
}

std::filesystem::path ArchiveFolderOf(const std::string& cmdline)
{
    return std::filesystem::path(splitCommandLine(cmdline).at(6)).parent_path();
}

} // namespace zarvo
