#pragma once
// The real zip writer with a gap before and after each zip: the window's
// events are handled there, as the real writer handles them when it begins
// a zip and as the stage's next step follows it, so a test can click at
// every point between two zips. Records every operation it is asked for.

#include <functional>
#include <string>
#include <vector>

#include "ForwardingZipWriter.h"

namespace zarvo {

class GapWriter : public ForwardingZipWriter {
public:
    using ForwardingZipWriter::ForwardingZipWriter;

    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override;
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override;
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override;
    void discard(BegunZip zip) override;
    void removeUnfinished(const std::string& folder,
                          const std::function<bool(const std::string& zipName)>& isOurs) override;
    void requestAbort() override;

    // Called in every gap, after the window's events.
    std::function<void()> inGap;
    // "clean", "write demo01.zip", "begin demo01.zip", "finish demo01.zip", "discard".
    std::vector<std::string> operations;

private:
    void gap(const ZipEvents& events);
    // The operation between a gap before it and one after it.
    ZipWriteResult inGaps(const char* operation, const ZipRequest& request, const ZipEvents& events,
                          const std::function<ZipWriteResult(const ZipEvents&)>& step);

    bool writing_ = false;
    bool abortedInWrite_ = false;
};

} // namespace zarvo
