/*
 * Ties the zip writer's callbacks to the progress page and empties that page for a new run. The
 * callbacks hold the view by reference, so it must outlive the returned events.
 */
#include "run/RunProgress.h"

#include <filesystem>

#include "job/Notation.h"

namespace zarvo {

ZipEvents ProgressEvents(RunView& view)
{
    ZipEvents events;
    events.adding = [&view](const std::string& fileName) {
        view.setFileLabel(lowerAscii(std::filesystem::path(fileName).filename().string()));
    };
    events.status = [&view](int completion) {
        // Repeated reports of one completion, such as 40 twice, set the bar once.
        if (view.progressValue() != completion)
            view.setProgressValue(completion);
    };
    events.pumpEvents = [&view] { view.processEvents(); };
    return events;
}

void ClearProgressPage(RunView& view)
{
    view.setZipNameLabel({});
    view.setZipCountLabel({});
    view.setFileLabel({});
    view.setProgressValue(0);
    view.setHintLine({});
    view.setTitleCount({});
}

} // namespace zarvo
