#include "platform/PosixProcessRunner.h"

#include "platform/PrivateFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zarvo {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Above the three standard descriptors, so that the child's dup2 always
// makes a new one (dup2 onto itself would keep close-on-exec).
int aboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

int openNull(int flags)
{
    return aboveStandard(::open("/dev/null", flags | O_CLOEXEC));
}

// The file the stream goes to; /dev/null when none is named or it cannot
// be made (the output must still not reach this program's streams).
int openOutput(const std::filesystem::path& file)
{
    if (!file.empty()) {
        // It names the source's files: for the user's eyes only.
        const int fd = openPrivateFile(file, O_WRONLY | O_TRUNC);
        if (fd >= 0)
            return aboveStandard(fd);
    }
    return openNull(O_WRONLY);
}

// The child between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeProgram(const char* path, char* const argv[], pid_t parent, int in, int out, int err,
                                int report)
{
    // The program's own signal handling is not the child's.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigemptyset(&byDefault.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::sigaction(sig, &byDefault, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Ends with this program however it ends (the request follows the
    // forking thread, the window's, which lives as long as the program);
    // the parent may already have gone before the request was made.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
        ::_exit(127);
    // A terminal's Ctrl-C reaches this program only, which stops the child
    // in order.
    ::setpgid(0, 0);
    if (::dup2(in, STDIN_FILENO) >= 0 && ::dup2(out, STDOUT_FILENO) >= 0 && ::dup2(err, STDERR_FILENO) >= 0)
        ::execv(path, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = ::write(report, &error, sizeof error);
    ::_exit(127);
}

void signalGroup(pid_t pid, int sig)
{
    if (::kill(-pid, sig) != 0)
        ::kill(pid, sig);
}

// The child's errno when exec failed; nothing once exec succeeded (the
// report pipe closes on exec).
std::optional<int> execFailure(int reportFd)
{
    int error = 0;
    ssize_t n;
    do {
        n = ::read(reportFd, &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof error))
        return error;
    return std::nullopt;
}

// The wait status; nothing when the child could not be waited for.
std::optional<int> waitBlocking(pid_t pid)
{
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid)
        return std::nullopt;
    return status;
}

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

PosixProcessRunner::PosixProcessRunner(std::filesystem::path programDir, std::chrono::milliseconds stopGrace)
    : programDir_(std::move(programDir))
    , stopGrace_(stopGrace)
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

ExecResult PosixProcessRunner::execCmd(const std::string& cmdline, const ExecOptions& options)
{
    ExecResult result;
    // Each failure to start keeps its own reason: only a program that is
    // not there is "not found".
    const auto notStarted = [&result](int error) {
        result.startError = error;
        return result;
    };
    std::vector<std::string> words = splitCommandLine(cmdline);
    if (words.empty())
        return notStarted(ENOENT);
    result.program = words.front();

    const auto program = findProgram(words.front());
    if (!program)
        return notStarted(ENOENT);

    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    Descriptor in(openNull(O_RDONLY));
    if (in.get() < 0)
        return notStarted(errno);
    Descriptor out(openOutput(options.outputFile));
    if (out.get() < 0)
        return notStarted(errno);
    Descriptor err(openOutput(options.errorFile));
    if (err.get() < 0)
        return notStarted(errno);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return notStarted(errno);
    Descriptor reportRead(report[0]);
    Descriptor reportWrite(report[1]);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        return notStarted(errno);
    if (pid == 0)
        becomeProgram(program->c_str(), argv.data(), parent, in.get(), out.get(), err.get(), reportWrite.get());
    reportWrite.reset();
    ::setpgid(pid, pid); // also here, so that a stop never misses the group
    if (const auto execError = execFailure(reportRead.get())) {
        waitBlocking(pid);
        return notStarted(*execError);
    }
    result.started = true;

    std::optional<int> status;
    if (!options.whileWaiting && !options.stopRequested)
        status = waitBlocking(pid);
    else
        status = waitWatching(pid, options, result.stopped);
    result.exitCode = status ? statusToExitCode(*status) : -1;
    return result;
}

std::optional<int> PosixProcessRunner::waitWatching(pid_t pid, const ExecOptions& options, bool& stopped) const
{
    std::optional<std::chrono::steady_clock::time_point> termSent;
    bool killed = false;
    for (;;) {
        int status = 0;
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid)
            return status;
        if (waited < 0 && errno != EINTR)
            return std::nullopt;
        if (options.whileWaiting)
            options.whileWaiting();
        const auto now = std::chrono::steady_clock::now();
        if (!termSent && options.stopRequested && options.stopRequested()) {
            signalGroup(pid, SIGTERM);
            termSent = now;
            stopped = true;
        } else if (termSent && !killed && now - *termSent >= stopGrace_) {
            signalGroup(pid, SIGKILL);
            killed = true;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

} // namespace zarvo
