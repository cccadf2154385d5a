#include "GapWriter.h"

#include <filesystem>

namespace zarvo {

void GapWriter::gap(const ZipEvents& events)
{
    if (events.pumpEvents)
        events.pumpEvents();
    if (inGap)
        inGap();
}

ZipWriteResult GapWriter::write(const ZipRequest& request, const ZipEvents& events)
{
    operations.push_back("write " + std::filesystem::path(request.zipPath).filename().string());
    writing_ = true;
    abortedInWrite_ = false;
    gap(events);
    ZipWriteResult result{ZipWriteResult::Status::Aborted, "aborted before the first byte"};
    if (!abortedInWrite_) {
        result = real_.write(request, ZipEvents{events.adding, events.status, nullptr});
        writing_ = false;
        gap(events);
    }
    writing_ = false;
    return result;
}

void GapWriter::removeUnfinished(const std::string& folder,
                                 const std::function<bool(const std::string& zipName)>& isOurs)
{
    operations.push_back("clean");
    real_.removeUnfinished(folder, isOurs);
}

void GapWriter::requestAbort()
{
    if (writing_)
        abortedInWrite_ = true;
    real_.requestAbort();
}

} // namespace zarvo
