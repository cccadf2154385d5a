#include "zip/OneZipWrite.h"

#include <string>

#include "platform/DurableFile.h"
#include "zip/ParallelZipWriter.h"
#include "zip/ZipEntryNames.h"
#include "zip/ZipWriteTexts.h"

namespace zarvo {

OneZipWrite::OneZipWrite(const ZipRequest& request, const ZipEvents& events, ZipWriteContext& context)
    : request_(request)
    , events_(events)
    , context_(context)
    , pool_(context.pool())
    , level_(context.level)
    , out_(request.zipPath, context.observer)
    , pump_(events_, context.abortRequested, context.lastPump)
{
}

ZipWriteResult OneZipWrite::run()
{
    if (auto r = refuseComment(request_.comment); !r.written())
        return r;
    if (auto r = start(); !r.written())
        return r;
    return complete(
        {request_.zipPath, {}, request_.comment, request_.followedBy, request_.nameLater, request_.deleteOnceNamed},
        events_);
}

ZipWriteResult OneZipWrite::start()
{
    if (auto r = refuseSharedNames(request_.items); !r.written())
        return r;
    if (const int e = out_.create())
        return zipFailure(e);
    check_ = std::make_unique<ZipCheck>(pool_, out_.fd());
    return addItems(request_.items);
}

ZipWriteResult OneZipWrite::checked()
{
    if (auto r = reopened(); !r.written())
        return r;
    if (auto r = copied(true); !r.written())
        return r;
    if (const std::string fault = check_->finish(); !fault.empty())
        return failed(zipName() + " " + fault);
    return {};
}

// Waits for the copies handed to the workers (and so for the checks
// before them); with `always`, for the checks too.
ZipWriteResult OneZipWrite::copied(bool always)
{
    if (!copying_ && !always)
        return {};
    while (!check_->waitFor(ZipEventPump::kPumpInterval))
        if (!pump_.pump())
            return aborted();
    copying_ = false;
    return copyFaultResult();
}

ZipWriteResult OneZipWrite::copyFaultResult() const
{
    if (const auto [file, error] = check_->copyFault(); error != 0)
        return failed("cannot add " + file + " to " + zipName() + ": " + ReadText(error));
    return {};
}

void OneZipWrite::park()
{
    // The checks read the file: they end first (their faults count when
    // the zip is finished).
    if (out_.fd() < 0 || copied(true).status == ZipWriteResult::Status::Aborted)
        return;
    static_cast<void>(out_.close());
}

ZipWriteResult OneZipWrite::complete(const ZipRequest& rest, const ZipEvents& events)
{
    events_ = events;
    if (auto r = reopened(); !r.written())
        return r;
    request_.zipPath = rest.zipPath;
    request_.comment = rest.comment;
    request_.followedBy = rest.followedBy;
    request_.nameLater = rest.nameLater;
    request_.deleteOnceNamed = rest.deleteOnceNamed;
    if (auto r = refuseComment(rest.comment); !r.written())
        return r;
    if (auto r = refuseSharedNames(rest.items); !r.written())
        return r;
    if (auto r = addItems(rest.items); !r.written())
        return r;
    startNext(ParallelZipWriter::kAheadBytes);
    if (auto r = writeDirectory(); !r.written())
        return r;
    out_.startWriteback();
    if (auto r = checked(); !r.written())
        return r;
    rememberRepeated();
    if (!pump_.stillWanted())
        return aborted();
    if (request_.nameLater)
        return {};
    if (const int e = out_.finishAs(request_.zipPath))
        return namingFailure(e);
    return {};
}

void OneZipWrite::startNext(uint64_t bound)
{
    context_.ahead.start(request_.followedBy, level_, bound, pool_,
                         [this](const std::string& path) { return context_.open(path); });
}

ZipWriteResult OneZipWrite::syncToDisk()
{
    if (const int e = out_.syncToDisk())
        return namingFailure(e);
    return {};
}

ZipWriteResult OneZipWrite::takeName()
{
    if (const int e = out_.takeName(request_.zipPath))
        return namingFailure(e);
    return {};
}

ZipWriteResult OneZipWrite::namingFailure(int error) const
{
    return failed("cannot name the finished zip " + zipName() + ": " + ZipFileText(error));
}

ZipWriteResult OneZipWrite::reopened()
{
    if (out_.fd() >= 0)
        return {};
    if (const int e = out_.reopen())
        return zipFailure(e);
    check_->setZipFd(out_.fd());
    return {};
}

ZipWriteResult OneZipWrite::refuseComment(const std::string& comment) const
{
    if (comment.size() > kMaxZipCommentLength)
        return failed("the zip comment has " + std::to_string(comment.size()) + " bytes, more than a zip can hold");
    return {};
}

ZipWriteResult OneZipWrite::addItems(const std::vector<ZipItem>& items)
{
    for (const ZipItem& item : items)
        if (ZipWriteResult r = addItem(item); !r.written())
            return r;
    return {};
}

// Each entry is checked against its own file; an entry that another of its
// name replaces on unpacking would pass that check and be lost. The items
// come after those already written, the request's first.
ZipWriteResult OneZipWrite::refuseSharedNames(const std::vector<ZipItem>& items) const
{
    std::vector<const ZipItem*> all;
    for (size_t i = 0; i < records_.size() && i < request_.items.size(); ++i)
        all.push_back(&request_.items[i]);
    for (const ZipItem& item : items)
        all.push_back(&item);
    std::vector<std::string> names;
    names.reserve(all.size());
    for (const ZipItem* item : all)
        names.push_back(item->entryName);
    if (const auto shared = FirstSharedEntryName(names))
        return failed("two files of " + zipName() + " have one name: " + all[shared->first]->path + " and " +
                      all[shared->second]->path);
    return {};
}

// The entries of files that go into every zip, once this zip has checked
// out against them.
void OneZipWrite::rememberRepeated()
{
    for (const Remembered& m : toRemember_) {
        const ZipEntryRecord& r = records_[m.record];
        std::string bytes(LocalHeader(r).size() + r.compressedSize, '\0');
        if (!ReadAllAt(out_.fd(), r.localHeaderOffset, bytes.data(), bytes.size()))
            continue;
        context_.repeats.remember(m.item, level_, m.file, {r, std::move(bytes)});
    }
    toRemember_.clear();
}

ZipWriteResult OneZipWrite::writeDirectory()
{
    if (auto r = copied(); !r.written())
        return r;
    const uint64_t centralOffset = out_.size();
    std::string tail;
    for (const auto& r : records_)
        tail += CentralHeader(r);
    const uint64_t centralSize = tail.size();
    tail += EndRecords(records_.size(), centralOffset, centralSize, request_.comment);
    if (const int e = out_.append(tail))
        return zipFailure(e);
    check_->expectBytes(centralOffset, std::move(tail));
    return {};
}

std::string OneZipWrite::zipName() const
{
    return BareName(request_.zipPath);
}

ZipWriteResult OneZipWrite::failed(std::string reason)
{
    return {ZipWriteResult::Status::Failed, std::move(reason)};
}

ZipWriteResult OneZipWrite::itemFailure(const ZipItem& item, const std::string& why) const
{
    return failed("cannot add " + BareName(item.path) + " to " + zipName() + ": " + why);
}

ZipWriteResult OneZipWrite::zipFailure(int error) const
{
    return failed("cannot write " + zipName() + ": " + ZipFileText(error));
}

ZipWriteResult OneZipWrite::aborted() const
{
    return {ZipWriteResult::Status::Aborted, "writing " + zipName() + " was aborted"};
}

} // namespace zarvo
