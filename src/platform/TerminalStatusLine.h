#pragma once
// A line on standard error that a long step keeps redrawn in place while
// it goes on, when standard error is a terminal; on anything else (a file,
// a pipe, a cron mail) it writes nothing at all. It starts with
// "zarvo32: " like every line there, is cut to the terminal's width so
// that it never wraps, and is redrawn at most every kInterval by the clock.

#include <chrono>
#include <string>

#include "platform/Clock.h"

namespace zarvo {

inline constexpr const char* kEraseLine = "\r\x1b[K";

// The first `columns` characters of a UTF-8 text (a sequence is kept
// whole or left out), nothing for 0 or fewer.
std::string FitToColumns(const std::string& text, int columns);

// What redraws the line on a terminal `columns` wide: back to its start,
// "zarvo32: " and the text in all but the last column, the rest of the
// old line erased.
std::string StatusLineBytes(const std::string& text, int columns);

class TerminalStatusLine {
public:
    static constexpr std::chrono::milliseconds kInterval{250};
    static constexpr int kFallbackColumns = 80;

    // On standard error by default.
    explicit TerminalStatusLine(Clock& clock, int fd = 2);

    bool onTerminal() const { return onTerminal_; }
    // Draws the text in place of the line shown, unless that one is less
    // than kInterval old or says the same; at once when none is shown.
    void show(const std::string& text);
    // Takes the line off the terminal, so that the next line written there
    // stands alone; the next show draws it again.
    void erase();

private:
    int columns() const;
    void write(const std::string& bytes) const;

    Clock& clock_;
    int fd_;
    bool onTerminal_;
    bool shown_ = false;
    std::string shownText_;
    std::chrono::steady_clock::time_point shownAt_{};
};

} // namespace zarvo
