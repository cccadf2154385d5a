#pragma once
// A message box as the logic asks for it: title, text, icon and buttons,
// and the button that closed it. The window shows it; standard error gets
// its text as one line.

#include <string>
#include <utility>

namespace zarvo {

enum class Icon { None, Stop, Exclamation, Information, Question };

// SaveDiscardCancel: the question before a job with edits is left.
enum class Buttons { Ok, OkCancel, YesNo, SaveDiscardCancel };

enum class Button { Ok, Cancel, Yes, No, Save, Discard };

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

} // namespace zarvo
