#include "platform/PosixProcessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zarvo {

namespace {

bool isRunnableFile(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

int statusToExitCode(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

PosixProcessRunner::PosixProcessRunner(std::filesystem::path programDir)
    : programDir_(std::move(programDir))
{
}

std::optional<std::filesystem::path> PosixProcessRunner::findProgram(const std::string& word) const
{
    if (word.empty())
        return std::nullopt;
    if (word.find('/') != std::string::npos) {
        if (isRunnableFile(word))
            return std::filesystem::path(word);
        return std::nullopt;
    }
    if (!programDir_.empty() && isRunnableFile(programDir_ / word))
        return programDir_ / word;
    const char* pathVar = std::getenv("PATH");
    const std::string path = pathVar ? pathVar : "";
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        // An empty entry means the current folder.
        const std::string dir = end > begin ? path.substr(begin, end - begin) : ".";
        const auto candidate = std::filesystem::path(dir) / word;
        if (isRunnableFile(candidate))
            return candidate;
        begin = end + 1;
    }
    return std::nullopt;
}

ExecResult PosixProcessRunner::execCmd(const std::string& cmdline)
{
    ExecResult result;
    std::vector<std::string> words = splitCommandLine(cmdline);
    if (words.empty())
        return result;
    result.program = words.front();

    const auto program = findProgram(words.front());
    if (!program)
        return result;

    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (::posix_spawn(&pid, program->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return result;
    result.started = true;

    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    result.exitCode = waited == pid ? statusToExitCode(status) : -1;
    return result;
}

} // namespace zarvo
