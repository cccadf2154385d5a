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

// A begun zip's steps are passed on as they are: they come while the
// archiver runs, whose wait handles the window's events.
ZipBeginResult GapWriter::begin(const ZipRequest& request, const ZipEvents& events)
{
    operations.push_back("begin " + std::filesystem::path(request.zipPath).filename().string());
    return real_.begin(request, events);
}

ZipWriteResult GapWriter::finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events)
{
    operations.push_back("finish " + std::filesystem::path(rest.zipPath).filename().string());
    return real_.finish(zip, rest, events);
}

void GapWriter::discard(BegunZip zip)
{
    operations.push_back("discard");
    real_.discard(zip);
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
