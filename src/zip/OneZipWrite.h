#pragma once
// One zip from its first byte to its name: at once (run), or begun with
// its first items (start) and completed later (complete). Its file is the
// UnfinishedZip until it takes its name; it may be parked (closed) while
// it waits, begun or for its name.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zip/ParallelDeflate.h"
#include "zip/RepeatedEntries.h"
#include "zip/UnfinishedZip.h"
#include "zip/ZipCheck.h"
#include "zip/ZipEventPump.h"
#include "zip/ZipFormat.h"
#include "zip/ZipWriteContext.h"
#include "zip/ZipWriter.h"

namespace zarvo {

class OneZipWrite {
public:
    OneZipWrite(const ZipRequest& request, const ZipEvents& events, ZipWriteContext& context);

    // The whole zip: start, then complete with no more items.
    ZipWriteResult run();
    // Creates the unfinished file and writes the request's items into it.
    ZipWriteResult start();
    // After start: the rest's items, the directory with its comment, the
    // checks of the whole zip and, without nameLater, its name.
    ZipWriteResult complete(const ZipRequest& rest, const ZipEvents& events);
    // Waits for the copies and checks of everything written so far.
    ZipWriteResult checked();
    // A zip that waits holds no descriptor: once its checks are done its
    // file is closed, to be opened again by name as that same file. A zip
    // whose checks an abort cut short stays open.
    void park();
    // The next zips' files are deflated while this zip is finished (or,
    // begun, while the next is begun): as many as `bound` holds, and at
    // least the first.
    void startNext(uint64_t bound);

    // For a zip written with nameLater: its bytes to the disk, then its name.
    ZipWriteResult syncToDisk();
    ZipWriteResult takeName();
    ZipWriteResult namingFailure(int error) const;
    // Once it has its name: what a batch hands back of it.
    NamedZip named() const
    {
        return {request_.zipPath, out_.identity(), request_.deleteOnceNamed,
                records_.empty() ? 0 : records_.front().crc};
    }

    const std::string& zipPath() const { return request_.zipPath; }
    const std::vector<ZipItem>& firstItems() const { return request_.items; }
    bool copyFailed() const { return check_ && check_->copyFault().second != 0; }
    // The events of a step still to come; none between steps.
    void setEvents(const ZipEvents& events) { events_ = events; }
    const std::string& unfinishedPath() const { return out_.path(); }

private:
    // The steps of the zip (OneZipWrite.cpp).
    ZipWriteResult reopened();
    ZipWriteResult refuseComment(const std::string& comment) const;
    ZipWriteResult refuseSharedNames(const std::vector<ZipItem>& items) const;
    ZipWriteResult addItems(const std::vector<ZipItem>& items);
    ZipWriteResult copied(bool always = false);
    ZipWriteResult copyFaultResult() const;
    ZipWriteResult writeDirectory();
    void rememberRepeated();

    // The entries' data (ZipEntryData.cpp).
    ZipWriteResult addItem(const ZipItem& item);
    ZipWriteResult openSource(const ZipItem& item, std::shared_ptr<const ReadOnlyFile>& source,
                              std::unique_ptr<ParallelDeflate>& deflate);
    ZipWriteResult writeSmaller(const ZipItem& item, ZipEntryRecord& r, std::unique_ptr<ParallelDeflate> deflate,
                                const std::shared_ptr<const ReadOnlyFile>& source, uint64_t dataOffset);
    ZipWriteResult addAgain(const RepeatedEntries::Entry& again);
    ZipWriteResult writeData(const ZipItem& item, ZipEntryRecord& r, ParallelDeflate& deflate,
                             const ReadOnlyFile& source, bool mayStoreFirst);
    ZipWriteResult writeBlock(const ZipItem& item, ZipEntryRecord& r, const ParallelDeflate::Block& block,
                              const ReadOnlyFile& source, bool mayStore);
    ZipWriteResult writeStored(const ZipItem& item, ZipEntryRecord& r, uint64_t dataOffset);
    ZipWriteResult copyStored(uint64_t size);

    std::string zipName() const;
    static ZipWriteResult failed(std::string reason);
    // "cannot add demo.part2.rar to demo02.zip: No space left on device"
    ZipWriteResult itemFailure(const ZipItem& item, const std::string& why) const;
    ZipWriteResult zipFailure(int error) const;
    ZipWriteResult aborted() const;

    ZipRequest request_;
    ZipEvents events_;
    ZipWriteContext& context_;
    WorkerPool& pool_;
    int level_;
    UnfinishedZip out_;
    ZipEventPump pump_;
    std::vector<ZipEntryRecord> records_;
    struct Remembered {
        ZipItem item;
        FileIdentity file;
        size_t record = 0; // in records_
    };
    std::vector<Remembered> toRemember_; // once the zip checks out
    bool copying_ = false;               // a stored entry's copy was handed to the workers since the last wait
    std::unique_ptr<ZipCheck> check_;    // after out_: its checks end before the file closes
};

} // namespace zarvo
