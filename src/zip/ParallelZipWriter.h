#pragma once
// The zip writer: writes each zip in one pass as NAME.zip.RANDOM.partial
// in the zip's folder, deflating on every processor and checking each
// block as soon as it is written, then renames it to NAME.zip once it is
// on the disk. It keeps track of the zips begun and those waiting for
// their names; the life of one zip is told in ZipWriter.h. The events are
// raised on the caller's thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "zip/ZipWriter.h"

namespace zarvo {

class OneZipWrite;
struct ZipWriteContext;

class ParallelZipWriter : public ZipWriter {
public:
    ParallelZipWriter();
    ~ParallelZipWriter() override;

    void setCompressionLevel(int level) override;

    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override;
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override;
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override;
    void discard(BegunZip zip) override;
    std::unique_ptr<WaitingZipBatch> takeWaiting() override;
    void discardWaiting() override;
    void removeUnfinished(const std::string& folder,
                          const std::function<bool(const std::string& zipName)>& isOurs) override;
    void requestAbort() override;

    // The bytes of the next zips' files deflated ahead while a zip is
    // finished: every worker has one while the zips are finished one by one.
    static constexpr uint64_t kAheadBytes = 32 * 1024 * 1024;
    // While zips are begun the archiver hands over one volume at a time:
    // a few ahead hide the wait for a volume's first block.
    static constexpr uint64_t kAheadOfBegunBytes = 8 * 1024 * 1024;
    // Zips begun that keep their files open; those begun before them wait
    // closed, so that a thousand floppies begun hold a few descriptors.
    static constexpr BegunZip kOpenBegun = 4;

    // For tests: called after each write into the temporary file with the
    // number of bytes it holds, so that a test can stop the program there.
    void setWriteObserver(std::function<void(uint64_t bytesWritten)> observer);
    // For tests: opens the files the zips are made from, in place of a
    // plain ReadOnlyFile, so that a test can hand in one that fails.
    using FileOpener = std::function<std::shared_ptr<const ReadOnlyFile>(const std::string& path)>;
    void setFileOpener(FileOpener opener);

private:
    // Runs one step of a zip's write as the writer's busy time; what it
    // throws fails the zip.
    ZipWriteResult busy(const ZipRequest& request, const std::function<ZipWriteResult()>& step);
    std::unique_ptr<OneZipWrite> newWrite(const ZipRequest& request, const ZipEvents& events);
    // A zip written with nameLater is kept until it is named; any other
    // goes with its write.
    void keepWhenWaiting(const ZipWriteResult& result, const ZipRequest& request, std::unique_ptr<OneZipWrite> zip);
    // Closes the file of a zip begun (when there is one of that number).
    void parkBegun(BegunZip zip);

    std::atomic<bool> writing_{false};
    std::unique_ptr<ZipWriteContext> context_;
    std::map<BegunZip, std::unique_ptr<OneZipWrite>> begun_; // after context_: they end first
    std::vector<std::unique_ptr<OneZipWrite>> waiting_;      // in the order written
    BegunZip lastBegun_ = 0;
};

} // namespace zarvo
