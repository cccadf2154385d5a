#pragma once
// What a later start asks the copy open on the same folder and what that
// copy answers: the words both copies use, below the start-up decisions.

#include <optional>
#include <string>

namespace zarvo {

// What the open copy is doing when a later start asks.
enum class CopyActivity {
    Idle,       // its window waits for the user
    Busy,       // it cannot take a script now: starting, measuring, a dialog open
    Running,    // a run started from its window
    Unattended, // an unattended run; its window is not for the user
};

// The word for an activity in the copies' exchange, and back.
const char* ActivityWord(CopyActivity activity);
std::optional<CopyActivity> ActivityOfWord(const std::string& word);

struct HandOver {
    enum class Request { Query, Raise, Open };
    Request request = Request::Query;
    std::string scriptPath; // Open: absolute, so that the open copy finds it
    // Open: the folder this start was made in, which the script's relative
    // paths are taken from; empty when it could not be told.
    std::string startFolder;
};

// The open copy's side: whether it carries out the request. A window that
// belongs to an unattended run is never brought up, and a script is only
// opened by a window that waits for the user.
bool OpenCopyTakes(HandOver::Request request, CopyActivity activity);

// What the open copy answered.
struct OpenCopyAnswer {
    long long pid = 0;                    // 0 when unknown
    std::optional<CopyActivity> activity; // nothing: no answer came
    bool done = false;                    // it carried out the request
};

} // namespace zarvo
