#pragma once
// What a page works with: the job, the program's state and places, the
// ports, and the window that applies what the logic decided.

#include <string>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"
#include "shell/ShellPorts.h"

namespace zarvo {

class PageHost {
public:
    virtual ~PageHost() = default;

    virtual PackagingJob& job() = 0;
    virtual JobState& state() = 0;
    virtual const ProgramPlaces& places() const = 0;
    virtual ShellPorts& ports() = 0;

    // Shows the page, the focus, the message an outcome names.
    virtual void applyOutcome(const Outcome& outcome) = 0;
    // While the source is measured: the list bar off and the hourglass.
    virtual void setBusy(bool busy) = 0;
    // Handles pending window events once.
    virtual void processEvents() = 0;
    // Opens a web or mail address through the link program.
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace zarvo
