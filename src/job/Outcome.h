#pragma once
// What a piece of logic decided the window should do: show a page, put the
// focus into a box, show a message, end the program. The logic returns it;
// the window carries it out.

#include <optional>
#include <string>

namespace zarvo {

enum class Page { None, Source, Skip, Diz, Nfo, Zip, Progress, About };

enum class Focus { None, DizColumn, DizLine, ArchiveName };

enum class Icon { None, Stop, Exclamation, Information, Question };

enum class Buttons { Ok, OkCancel, YesNo };

enum class Button { Ok, Cancel, Yes, No };

struct Message {
    std::string title;
    std::string text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;

    bool operator==(const Message&) const = default;
};

inline const char* const kErrorTitle = "Zarvo32 error";

// A message's text as one line, for standard error: each run of line
// breaks between words becomes one space.
inline std::string OneLine(const std::string& text)
{
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool breaks = text[i] == '\r' || text[i] == '\n';
        if (!breaks)
            line += text[i];
        else if (i + 1 < text.size() && text[i + 1] != '\r' && text[i + 1] != '\n')
            line += ' ';
    }
    return line;
}

inline Message errorMessage(std::string text, Icon icon = Icon::Stop)
{
    return Message{kErrorTitle, std::move(text), icon, Buttons::Ok};
}

struct Outcome {
    Page page = Page::None;
    Focus focus = Focus::None;
    std::optional<Message> message;
    // The program ends at once (an unattended run that cannot go on).
    bool endProgram = false;
    // One line saying why, for standard error when the program ends.
    std::string reason;

    static Outcome none() { return {}; }
    static Outcome showPage(Page p, Focus f = Focus::None) { return Outcome{p, f, std::nullopt, false, {}}; }
    static Outcome end(std::string why) { return Outcome{Page::None, Focus::None, std::nullopt, true, std::move(why)}; }

    bool isNone() const { return page == Page::None && focus == Focus::None && !message && !endProgram; }
};

} // namespace zarvo
