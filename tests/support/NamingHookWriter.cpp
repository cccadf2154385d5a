#include "NamingHookWriter.h"

namespace zarvo {

namespace {

class HookedBatch : public WaitingZipBatch {
public:
    HookedBatch(std::unique_ptr<WaitingZipBatch> real, const NamingHookWriter& hooks)
        : real_(std::move(real))
        , hooks_(hooks)
    {
    }

    ZipNamingResult name() override
    {
        if (hooks_.beforeNaming)
            hooks_.beforeNaming();
        ZipNamingResult named = real_->name();
        if (hooks_.afterNaming)
            hooks_.afterNaming();
        return named;
    }

private:
    std::unique_ptr<WaitingZipBatch> real_;
    const NamingHookWriter& hooks_;
};

} // namespace

ZipWriteResult NamingHookWriter::inWrite(const std::function<ZipWriteResult()>& step)
{
    writing = true;
    ZipWriteResult result = step();
    writing = false;
    if (afterWrite)
        afterWrite();
    return result;
}

ZipWriteResult NamingHookWriter::write(const ZipRequest& request, const ZipEvents& events)
{
    return inWrite([&] { return real_.write(request, events); });
}

ZipBeginResult NamingHookWriter::begin(const ZipRequest& request, const ZipEvents& events)
{
    writing = true;
    ZipBeginResult begun = real_.begin(request, events);
    writing = false;
    return begun;
}

ZipWriteResult NamingHookWriter::finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events)
{
    return inWrite([&] { return real_.finish(zip, rest, events); });
}

std::unique_ptr<WaitingZipBatch> NamingHookWriter::takeWaiting()
{
    return std::make_unique<HookedBatch>(real_.takeWaiting(), *this);
}

} // namespace zarvo
