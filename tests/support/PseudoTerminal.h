#pragma once
// A terminal of a given width for tests of what the program writes on one:
// a pseudo-terminal in raw mode, so that the bytes written to it arrive as
// they were written (no "\n" made "\r\n"). Where none can be had, opened()
// says so and why() tells the test what to skip with.

#include <string>

namespace zarvo {

class PseudoTerminal {
public:
    explicit PseudoTerminal(int columns = 80);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool opened() const { return terminal_ >= 0; }
    const std::string& why() const { return why_; }
    // The terminal's end a program writes to, and its path (to open it as
    // a process's standard error).
    int terminal() const { return terminal_; }
    const std::string& path() const { return path_; }
    // As a window made narrower or wider does.
    bool resize(int columns);
    // The bytes written to the terminal since the last call.
    std::string written();

private:
    int controller_ = -1;
    int terminal_ = -1;
    std::string path_;
    std::string why_;
};

} // namespace zarvo
