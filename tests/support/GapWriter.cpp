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
    return inGaps("write", request, events, [&](const ZipEvents& inner) { return real_.write(request, inner); });
}

ZipWriteResult GapWriter::inGaps(const char* operation, const ZipRequest& request, const ZipEvents& events,
                                 const std::function<ZipWriteResult(const ZipEvents&)>& step)
{
    operations.push_back(std::string(operation) + " " + std::filesystem::path(request.zipPath).filename().string());
    writing_ = true;
    abortedInWrite_ = false;
    gap(events);
    ZipWriteResult result{ZipWriteResult::Status::Aborted, "aborted before the first byte"};
    if (!abortedInWrite_) {
        result = step(ZipEvents{events.adding, events.status, nullptr});
        writing_ = false;
        gap(events);
    }
    writing_ = false;
    return result;
}

// A zip is begun while the archiver runs, whose wait handles the window's
// events; its finish has the gaps of a write.
ZipBeginResult GapWriter::begin(const ZipRequest& request, const ZipEvents& events)
{
    operations.push_back("begin " + std::filesystem::path(request.zipPath).filename().string());
    return real_.begin(request, events);
}

ZipWriteResult GapWriter::finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events)
{
    bool handedOn = false;
    ZipWriteResult result = inGaps("finish", rest, events, [&](const ZipEvents& inner) {
        handedOn = true;
        return real_.finish(zip, rest, inner);
    });
    if (!handedOn)
        real_.discard(zip); // stopped in the gap before it
    return result;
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
