/*
 * Runs a program through fork and execvp with its output going to a file in the working folder,
 * which the parent reads back and deletes after waiting for the child; a separate search of PATH
 * tells whether a program can be found.
 */
#include "ProgramRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace acetest {

ProgramResult runProgram(const std::vector<std::string>& argv, const std::filesystem::path& workingDir)
{
    const std::filesystem::path capture = workingDir / ".program-output";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workingDir.c_str()) != 0)
            _exit(127);
        const int fd = open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devnull = open("/dev/null", O_RDONLY);
        if (fd < 0 || devnull < 0)
            _exit(127);
        dup2(devnull, 0); // extractors that ask must not wait for an answer
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails; _exit skips the exit handlers and unflushed stdio
        // buffers copied from the parent.
        _exit(127);
    }
    ProgramResult result;
    int status = 0;
    // A failed fork or a child ended by a signal leaves exitCode at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    std::ifstream in(capture, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    std::filesystem::remove(capture);
    return result;
}

bool programAvailable(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // With PATH unset the stream is empty, so the loop body never runs and the answer is false.
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace acetest
