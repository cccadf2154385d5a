#include "platform/TerminalStatusLine.h"

#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/ErrorStream.h"

namespace zarvo {

namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string FitToColumns(const std::string& text, int columns)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i]))
            continue;
        if (count == columns)
            return text.substr(0, i);
        ++count;
    }
    return columns > 0 ? text : std::string();
}

std::string StatusLineBytes(const std::string& text, int columns)
{
    return "\r" + FitToColumns(kErrorLinePrefix + text, columns - 1) + "\x1b[K";
}

TerminalStatusLine::TerminalStatusLine(Clock& clock, int fd)
    : clock_(clock)
    , fd_(fd)
    , onTerminal_(::isatty(fd) == 1)
{
}

void TerminalStatusLine::show(const std::string& text)
{
    if (!onTerminal_)
        return;
    const auto now = clock_.steadyNow();
    if (shown_ && (text == shownText_ || now - shownAt_ < kInterval))
        return;
    write(StatusLineBytes(text, columns()));
    shown_ = true;
    shownText_ = text;
    shownAt_ = now;
}

void TerminalStatusLine::erase()
{
    if (!shown_)
        return;
    write(kEraseLine);
    shown_ = false;
}

int TerminalStatusLine::columns() const
{
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kFallbackColumns;
}

// A terminal that takes no more is left as it is: the line is no output
// of the run.
void TerminalStatusLine::write(const std::string& bytes) const
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

} // namespace zarvo
