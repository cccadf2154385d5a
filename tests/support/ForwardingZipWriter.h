#pragma once
// A zip writer that hands every call to a real one: a test's writer
// overrides only the calls it watches or holds up.

#include <functional>
#include <memory>
#include <string>

#include "zip/ZipWriter.h"

namespace zarvo {

class ForwardingZipWriter : public ZipWriter {
public:
    explicit ForwardingZipWriter(ZipWriter& real)
        : real_(real)
    {
    }

    void setCompressionLevel(int level) override { real_.setCompressionLevel(level); }
    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override
    {
        return real_.write(request, events);
    }
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override
    {
        return real_.begin(request, events);
    }
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override
    {
        return real_.finish(zip, rest, events);
    }
    void discard(BegunZip zip) override { real_.discard(zip); }
    std::unique_ptr<WaitingZipBatch> takeWaiting() override { return real_.takeWaiting(); }
    void discardWaiting() override { real_.discardWaiting(); }
    void removeUnfinished(const std::string& folder,
                          const std::function<bool(const std::string& zipName)>& isOurs) override
    {
        real_.removeUnfinished(folder, isOurs);
    }
    void requestAbort() override { real_.requestAbort(); }

protected:
    ZipWriter& real_;
};

} // namespace zarvo
