#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace zarvo {

PseudoTerminal::PseudoTerminal(int columns)
{
    controller_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (controller_ < 0 || ::grantpt(controller_) != 0 || ::unlockpt(controller_) != 0) {
        why_ = std::string("no pseudo-terminal: ") + std::strerror(errno);
        return;
    }
    const char* name = ::ptsname(controller_);
    if (!name) {
        why_ = "the pseudo-terminal has no name";
        return;
    }
    path_ = name;
    const int terminal = ::open(name, O_RDWR | O_NOCTTY);
    if (terminal < 0) {
        why_ = "cannot open " + path_ + ": " + std::strerror(errno);
        return;
    }
    termios raw{};
    bool ready = ::tcgetattr(terminal, &raw) == 0;
    if (ready) {
        ::cfmakeraw(&raw);
        ready = ::tcsetattr(terminal, TCSANOW, &raw) == 0;
    }
    terminal_ = terminal;
    if (!ready || !resize(columns)) {
        why_ = "cannot set up " + path_ + ": " + std::strerror(errno);
        ::close(terminal_);
        terminal_ = -1;
        return;
    }
    ::fcntl(controller_, F_SETFL, ::fcntl(controller_, F_GETFL) | O_NONBLOCK);
}

bool PseudoTerminal::resize(int columns)
{
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    return ::ioctl(terminal_, TIOCSWINSZ, &size) == 0;
}

PseudoTerminal::~PseudoTerminal()
{
    if (terminal_ >= 0)
        ::close(terminal_);
    if (controller_ >= 0)
        ::close(controller_);
}

std::string PseudoTerminal::written()
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(controller_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace zarvo
