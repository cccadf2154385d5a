#pragma once
// What a piece of logic decided the window should do: show a page, put the
// focus into a box, show a message, end the program. The logic returns it;
// the window carries it out.

#include <optional>
#include <string>

#include "platform/Message.h"

namespace zarvo {

enum class Page { None, Source, Skip, Diz, Nfo, Zip, Progress, About };

enum class Focus { None, DizColumn, DizLine, ArchiveName };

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
