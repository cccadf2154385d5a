#pragma once
// The zip writer: writes each zip in one pass as NAME.zip.RANDOM.partial
// in the zip's folder, deflating on every processor (ParallelDeflate) and
// checking each block as soon as it is written (ZipCheck), then renames it
// to NAME.zip once it is on the disk. The events are raised on the
// caller's thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "zip/ParallelDeflate.h"
#include "zip/RepeatedEntries.h"
#include "zip/UnfinishedZip.h"
#include "zip/WorkerPool.h"
#include "zip/ZipWriter.h"

namespace zarvo {

class OneZipWrite;

class ParallelZipWriter : public ZipWriter {
public:
    ParallelZipWriter();
    ~ParallelZipWriter() override;

    void setCompressionLevel(int level) override { level_ = level; }

    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override;
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override;
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override;
    void discard(BegunZip zip) override;
    std::unique_ptr<WaitingZipBatch> takeWaiting() override;
    void discardWaiting() override;
    void removeUnfinished(const std::string& folder,
                          const std::function<bool(const std::string& zipName)>& isOurs) override;
    void requestAbort() override;

    // A file whose deflate began before its zip did (from a request's
    // followedBy), so that the workers never wait between zips. Small
    // volumes are started several ahead, up to kAheadBytes of them, so that
    // every worker has one to deflate while the zips are finished one by one.
    static constexpr uint64_t kAheadBytes = 32 * 1024 * 1024;
    // While zips are begun the archiver hands over one volume at a time:
    // a few ahead hide the wait for a volume's first block.
    static constexpr uint64_t kAheadOfBegunBytes = 8 * 1024 * 1024;
    // Zips begun that keep their files open; those begun before them wait
    // closed, so that a thousand floppies begun hold a few descriptors.
    static constexpr BegunZip kOpenBegun = 4;
    struct StartedAhead {
        std::string path;
        int level = 0;
        std::shared_ptr<const ReadOnlyFile> file;
        std::unique_ptr<ParallelDeflate> deflate;
    };

    // For tests: called after each write into the temporary file with the
    // number of bytes it holds, so that a test can stop the program there.
    void setWriteObserver(std::function<void(uint64_t bytesWritten)> observer) { observer_ = std::move(observer); }
    // For tests: opens the files the zips are made from, in place of a
    // plain ReadOnlyFile, so that a test can hand in one that fails.
    using FileOpener = std::function<std::shared_ptr<const ReadOnlyFile>(const std::string& path)>;
    void setFileOpener(FileOpener opener) { opener_ = std::move(opener); }

private:
    WorkerPool& pool();
    // Runs one step of a zip's write as the writer's busy time; what it
    // throws fails the zip.
    ZipWriteResult busy(const ZipRequest& request, const std::function<ZipWriteResult()>& step);
    std::unique_ptr<OneZipWrite> newWrite(const ZipRequest& request, const ZipEvents& events);
    // A zip written with nameLater is kept until it is named; any other
    // goes with its write.
    void keepWhenWaiting(const ZipWriteResult& result, const ZipRequest& request, std::unique_ptr<OneZipWrite> zip);
    // Closes the file of a zip begun (when there is one of that number).
    void parkBegun(BegunZip zip);

    int level_ = 6;
    std::atomic<bool> writing_{false};
    std::atomic<bool> abortRequested_{false};
    std::function<void(uint64_t)> observer_;
    std::chrono::steady_clock::time_point lastPump_{}; // the window's events, for every zip
    FileOpener opener_;
    std::unique_ptr<WorkerPool> pool_;
    std::deque<StartedAhead> ahead_; // after pool_: its tasks end first
    RepeatedEntries repeats_;
    std::map<BegunZip, std::unique_ptr<OneZipWrite>> begun_; // after pool_ too
    std::vector<std::unique_ptr<OneZipWrite>> waiting_;      // in the order written
    BegunZip lastBegun_ = 0;
};

} // namespace zarvo
