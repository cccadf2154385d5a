#include "run/SourceWatch.h"

#include <chrono>
#include <exception>
#include <mutex>

#include <sys/stat.h>

#include "job/ResolvedPath.h"
#include "job/SkipEntries.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// A skip entry as the path it leaves out: a folder's "DIR/*.*" (or
// "DIR/*") leaves out DIR and all below it, any other entry its own path.
std::string leftOutPathOf(const std::string& entry)
{
    std::string path = entry;
    for (const std::string wildcard : {"/*.*", "/*"})
        if (path.ends_with(wildcard)) {
            path.resize(path.size() - wildcard.size());
            break;
        }
    path = fs::path(path).lexically_normal().string();
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

std::optional<std::pair<dev_t, ino_t>> folderIdentity(const fs::path& folder)
{
    struct stat st;
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return std::make_pair(st.st_dev, st.st_ino);
}

void addFolderIdentity(WalkChoices& choices, const fs::path& folder)
{
    if (const auto identity = folderIdentity(folder))
        choices.leftOutFolders.push_back(*identity);
}

// A source that is one file (an image): its own size and times.
std::optional<TreeTotals> lookAtFile(const std::string& source, const struct stat& st, const timespec& changedAfter)
{
    TreeTotals totals;
    totals.fingerprint.add(PathHash(source), FingerprintEntry::File, st);
    if (SourceFingerprint::changedAfter(st, changedAfter))
        totals.fingerprint.noteChangedFile(source);
    return totals;
}

std::string changeReason(const std::optional<TreeTotals>& first, const std::optional<TreeTotals>& second,
                         const std::string& source)
{
    std::string named;
    if (!first || !second)
        named = source;
    else if (!second->fingerprint.changedPath().empty())
        named = second->fingerprint.changedPath();
    else
        named = first->fingerprint.changedPath();
    return named.empty() ? std::string(kSourceChanged) : std::string(kSourceChanged) + ": " + named;
}

} // namespace

WalkChoices SourceWatchChoices(const PackagingJob& job, const JobState& state, const ProgramPlaces& places,
                               const fs::path& workFolder)
{
    WalkChoices choices;
    for (const auto& entry : SkipEntries(ResolvedSkipList(job.skipList(), job.resolveFrom())))
        choices.leftOut.push_back(leftOutPathOf(entry));
    choices.leftOut.insert(choices.leftOut.end(), state.source.leftOutLinks.begin(), state.source.leftOutLinks.end());
    choices.leftOut.insert(choices.leftOut.end(), state.source.leftOutMounts.begin(), state.source.leftOutMounts.end());
    addFolderIdentity(choices, workFolder);
    if (job.wrapInZips()) {
        // Below the source it is left out; as the source, its unfinished zips.
        addFolderIdentity(choices, job.resolved(job.zipFolder()));
        choices.zipFolder = folderIdentity(job.resolved(job.zipFolder()));
    }
    addFolderIdentity(choices, places.writableDir());
    return choices;
}

SourceWatch::SourceWatch(std::string source, WalkChoices choices)
    : source_(std::move(source))
    , choices_(std::move(choices))
{
    choices_.fingerprint = true;
    choices_.stop = &stop_;
}

SourceWatch::~SourceWatch()
{
    requestStop();
    if (thread_.joinable())
        thread_.join();
}

std::optional<TreeTotals> SourceWatch::look(unsigned workers)
{
    WalkChoices choices = choices_;
    choices.workers = workers;
    struct stat st;
    if (::stat(source_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return lookAtFile(source_, st, choices.changedAfter);
    return MeasureTree(source_, choices);
}

std::optional<std::string> SourceWatch::start(const timespec& changesFrom)
{
    // What changes from here on was changed while the archiver read it,
    // also what the first look reaches only after the change. The run's
    // steps since changesFrom have mostly waited out the coarse clock.
    WaitForStampsAfter(changesFrom);
    choices_.changedAfter = changesFrom;
    try {
        // One worker: the archiver needs the machine more.
        thread_ = std::thread([this] {
            first_ = look(1);
            lookEnded(firstDone_);
        });
    } catch (const std::exception& e) {
        // No thread, or no memory for one.
        return "cannot start the look at the source: " + std::string(e.what());
    }
    return std::nullopt;
}

void SourceWatch::lookEnded(bool& done)
{
    {
        const std::lock_guard lock(lookMutex_);
        done = true;
    }
    lookEnded_.notify_all();
}

void SourceWatch::waitForLook(const bool& done, const std::function<void()>& whileWaiting)
{
    std::unique_lock lock(lookMutex_);
    while (!done) {
        if (whileWaiting) {
            lock.unlock();
            whileWaiting();
            lock.lock();
        }
        lookEnded_.wait_for(lock, std::chrono::milliseconds(10), [&done] { return done; });
    }
    lock.unlock();
    thread_.join();
}

std::optional<std::string> SourceWatch::changeSinceStart(const std::function<void()>& whileWaiting)
{
    waitForLook(firstDone_, whileWaiting);
    std::optional<TreeTotals> second;
    bool secondDone = false; // under lookMutex_
    try {
        thread_ = std::thread([this, &second, &secondDone] {
            second = look(0);
            lookEnded(secondDone);
        });
        waitForLook(secondDone, whileWaiting);
    } catch (const std::exception&) {
        second = look(0); // without a thread of its own, the window waits
    }
    // What changed before the first look reached it, or kept its size and
    // time, shows by its status time.
    const bool same = first_ && second && first_->fingerprint.sameTree(second->fingerprint) &&
                      first_->fingerprint.changedPath().empty() && second->fingerprint.changedPath().empty();
    if (same)
        return std::nullopt;
    return changeReason(first_, second, source_);
}

} // namespace zarvo
