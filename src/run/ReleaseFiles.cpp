/*
 * Supplies the files that go into the zips beside the volumes: the diz, the nfo and the user's
 * extra files, and reads the zip comment. prepare must come first, as it fills the list of extras
 * that addTo then copies from for each zip. A plain diz is written once in prepare, a numbered one
 * again in every addTo. When entry times of earlier zips are passed in, they are kept and put on
 * the working copies, so later zips carry the same times.
 */
#include "run/ReleaseFiles.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "extras/DizNumbering.h"
#include "extras/ExtraFiles.h"
#include "extras/Nfo.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "platform/TextFile.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// A working copy takes the mode of the user's file it was made from, and
// its time too when its bytes are the user's.
void addWorkingCopy(std::vector<ZipItem>& items, const fs::path& copy, const std::string& userFile)
{
    const auto userBytes = readBytes(userFile);
    // A user's file that can't be read counts as changed, so its time is not relied on for the
    // copy.
    const bool changed = !userBytes || readBytes(copy) != userBytes;
    items.push_back({copy.string(), copy.filename().string(), userFile, changed});
}

int64_t nanoseconds(const struct timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The time a working copy's entry carries, as the writer gives it: the
// user's file's while the copy holds its bytes, else the copy's own.
int64_t entryTimeNs(const ZipItem& item)
{
    struct stat info {};
    // If the user's file can't be looked at, the copy's own time is used, and 0 when that fails
    // too.
    if (!item.changedCopy && !item.madeFrom.empty() && ::stat(item.madeFrom.c_str(), &info) == 0)
        return nanoseconds(info.st_mtim);
    return ::stat(item.path.c_str(), &info) == 0 ? nanoseconds(info.st_mtim) : 0;
}

// Gives a working copy's entry the time an earlier zip's entry carried: the
// copy takes that time and the entry its copy's own.
bool giveTime(ZipItem& item, int64_t timeNs)
{
    constexpr int64_t kPerSecond = 1000000000;
    // Rounds down also for times before 1970, since tv_nsec must lie between 0 and 999999999. For
    // -1 the division gives 0 with remainder -1, so seconds becomes -1 and the nanoseconds
    // 999999999.
    const int64_t seconds = timeNs / kPerSecond - (timeNs % kPerSecond < 0 ? 1 : 0);
    const timespec time{static_cast<time_t>(seconds), static_cast<long>(timeNs - seconds * kPerSecond)};
    const timespec times[2] = {time, time};
    // Marks the copy as changed even if its bytes are the user's; otherwise the entry would take
    // the user's file's time and not the one set here.
    item.changedCopy = true;
    return ::utimensat(AT_FDCWD, item.path.c_str(), times, 0) == 0;
}

std::optional<ZipStageResult> addExtra(const PackagingJob& job, std::vector<ZipItem>& items)
{
    const ExtraFiles extra = ListExtraFiles(job);
    if (!extra.fault.empty())
        return ZipStageResult::zipFailure(extra.fault);
    for (const auto& f : extra.files)
        items.push_back(FileItem(f));
    return std::nullopt;
}

} // namespace

ZipItem FileItem(const fs::path& file)
{
    return {file.string(), file.filename().string()};
}

// Fills extras_ without clearing it, so a second call would put the nfo and the extra files in
// twice.
std::optional<ZipStageResult> ReleaseFiles::prepare(std::optional<EntryTimes> kept)
{
    // Stored before writeDiz can run, because writeDiz reads it, here and again in later addTo
    // calls.
    kept_ = kept;
    if (!run_.job.dizAutoNumber())
        if (auto failed = writeDiz())
            return failed;
    if (!PrepareNfo(run_.job, run_.state, run_.places))
        return ZipStageResult::runFailure("cannot prepare the nfo copy of " + run_.job.resolved(run_.job.nfoPath()));
    addWorkingCopy(extras_, run_.places.workingNfo(run_.state.run.nfoFileName), run_.job.resolved(run_.job.nfoPath()));
    // The nfo was the first item added, so front() is the nfo; extra files must stay behind it.
    // errno still belongs to the failed time call inside giveTime.
    if (kept_ && !giveTime(extras_.front(), kept_->nfoNs))
        return ZipStageResult::runFailure("cannot set the time of the nfo copy " + extras_.front().path + ": " +
                                          std::strerror(errno));
    if (!run_.job.extraPath().empty())
        if (auto failed = addExtra(run_.job, extras_))
            return failed;
    // These files are not written again between zips, unlike a numbered diz, so the mark holds for
    // the nfo and the extras alike.
    for (ZipItem& item : extras_)
        item.sameInEveryZip = true;
    return std::nullopt;
}

std::optional<ZipStageResult> ReleaseFiles::addTo(std::vector<ZipItem>& items)
{
    // The numbered diz depends on the run state, so the caller has to set the state for the coming
    // zip, zipIndex included, before this call.
    if (run_.job.dizAutoNumber())
        if (auto failed = writeDiz())
            return failed;
    items.push_back(diz_.front());
    // zipIndex counts from 1. With the first-zip-only setting on, zip 1 gets the diz, nfo and
    // extras, and zip 2 just the diz, because the nfo is part of extras_.
    const bool extrasHere = run_.job.extraFirstZipOnly() == 0 || run_.state.run.zipIndex == 1;
    if (extrasHere)
        items.insert(items.end(), extras_.begin(), extras_.end());
    return std::nullopt;
}

EntryTimes ReleaseFiles::entryTimes() const
{
    // Both lists must hold an item: call this after prepare and, with numbering on, after an
    // addTo, which is what writes the diz then.
    return {entryTimeNs(diz_.front()), entryTimeNs(extras_.front())};
}

std::optional<ZipStageResult> ReleaseFiles::writeDiz()
{
    const bool written = run_.job.dizAutoNumber() ? WriteNumberedDiz(run_.job, run_.state, run_.places)
                                                  : CopyDizToWorking(run_.job, run_.places);
    if (!written)
        return ZipStageResult::runFailure("cannot write the working diz from " + run_.job.resolved(run_.job.dizPath()));
    // Keeps diz_ at one item although a numbered diz comes through here for each zip, so front()
    // is the current one.
    diz_.clear();
    addWorkingCopy(diz_, run_.places.workingDiz(), run_.job.resolved(run_.job.dizPath()));
    // A numbered diz is written again over the same file for each zip.
    diz_.front().sameInEveryZip = !run_.job.dizAutoNumber();
    if (kept_ && !giveTime(diz_.front(), kept_->dizNs))
        return ZipStageResult::runFailure("cannot set the time of the working diz " + diz_.front().path + ": " +
                                          std::strerror(errno));
    return std::nullopt;
}

std::optional<ZipStageResult> ReadZipComment(const JobState& state, std::string& comment)
{
    // With the comment turned off, the caller's string is left as it was.
    if (!state.settings.zipCommentOn)
        return std::nullopt;
    ZipCommentCheck check = CheckZipCommentFile(state.settings.zipCommentPath);
    switch (check.fault) {
    case ZipCommentFault::None:
        comment = std::move(check.bytes);
        return std::nullopt;
    case ZipCommentFault::Missing: {
        std::error_code ec;
        // The size is not wanted, just the error code: it supplies the system's reason for the
        // message. If the call succeeds, the message goes without one.
        static_cast<void>(fs::file_size(state.settings.zipCommentPath, ec));
        return ZipStageResult::zipFailure("cannot read the zip comment " + state.settings.zipCommentPath +
                                          (ec ? ": " + ec.message() : ""));
    }
    case ZipCommentFault::TooLarge:
        return ZipStageResult::zipFailure("the zip comment " + state.settings.zipCommentPath + " is longer than " +
                                          std::to_string(kMaxZipCommentBytes) + " bytes");
    case ZipCommentFault::HoldsEndSignature:
        // Leaves the switch for the return below. A zip reader finds the end of the archive by
        // this signature, so a comment holding it could be taken for the end record.
        break;
    }
    return ZipStageResult::zipFailure("the zip comment " + state.settings.zipCommentPath +
                                      " holds the zip end signature PK 05 06");
}

} // namespace zarvo
