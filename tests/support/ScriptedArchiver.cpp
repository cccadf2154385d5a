#include "ScriptedArchiver.h"

#include <csignal>

#include "platform/TextFile.h"

namespace zarvo {

ExecResult ScriptedArchiver::execCmd(const std::string& cmdline, const ExecOptions& runOptions)
{
    lines.push_back(cmdline);
    options = runOptions;
    const std::string program = splitCommandLine(cmdline).at(0);
    if (!started)
        return ExecResult{false, -1, program, false, startError};
    if (whileRunning)
        whileRunning();
    if (action)
        action(cmdline);
    if (options.whileWaiting)
        options.whileWaiting();
    if (options.stopRequested && options.stopRequested())
        return ExecResult{true, 128 + SIGTERM, program, true};
    if (!options.errorFile.empty())
        writeBytes(options.errorFile, errorOutput);
    return ExecResult{true, exitCode, program};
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
    // The archive is the first word after the command "a" that is no switch.
    const auto words = splitCommandLine(cmdline);
    for (size_t i = 2; i < words.size(); ++i)
        if (!words[i].empty() && words[i][0] != '-')
            return std::filesystem::path(words[i]).parent_path();
    return {};
}

} // namespace zarvo
