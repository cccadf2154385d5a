#include "analysis/SourceTreeSize.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/PseudoFileSystem.h"
#include "zip/UnfinishedZip.h"

namespace zarvo {

namespace {

// The kernel's directory record (getdents64).
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

constexpr unsigned char kTypeUnknown = 0;
constexpr unsigned char kTypeDir = 4;
constexpr unsigned char kTypeReg = 8;
constexpr unsigned char kTypeLink = 10;
constexpr unsigned kMaxWorkers = 8;

bool isDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The folders from the root down to one folder of the walk, by identity.
struct FolderPath {
    std::shared_ptr<const FolderPath> up;
    dev_t dev;
    ino_t ino;
};

bool isOnPath(const FolderPath* path, const struct stat& st)
{
    for (; path; path = path->up.get())
        if (path->dev == st.st_dev && path->ino == st.st_ino)
            return true;
    return false;
}

// An open folder; stays open while sub-folders of it wait to be opened.
// Its path outlives it: no descriptors are held for the folders above.
struct OpenFolder {
    OpenFolder(int descriptor, std::shared_ptr<const FolderPath> folders, std::string name, size_t prefix)
        : fd(descriptor)
        , path(std::move(folders))
        , where(std::move(name))
        , prefixBytes(prefix)
        , whereHash(PathHashStep(PathHash(where), "/", where.ends_with('/') ? 0 : 1))
    {
    }
    ~OpenFolder() { close(fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd;
    std::shared_ptr<const FolderPath> path;
    std::string where; // the root followed by the path below it
    // The bytes of its path below the root with the "/" after it (0 for the root).
    size_t prefixBytes;
    // The hash of where with the "/" after it, for the paths below.
    uint64_t whereHash;
};

std::string pathBelow(const OpenFolder& folder, const char* name)
{
    return folder.where + (folder.where.ends_with('/') ? "" : "/") + name;
}

// A link's target is gone, is no folder where the link needs one, or the
// links point at each other.
bool pointsNowhere(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

// What the walk leaves out besides what it finds, and what it notes.
class WalkRules {
public:
    explicit WalkRules(const WalkChoices& choices)
        : choices_(choices)
        , leftOut_(choices.leftOut.begin(), choices.leftOut.end())
    {
        for (const auto& path : leftOut_) {
            leftOutHashes_.insert(PathHash(path));
            const size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                holdingLeftOut_.insert(path.substr(0, slash == 0 ? 1 : slash));
        }
    }

    bool fingerprint() const { return choices_.fingerprint; }
    const timespec& changedAfter() const { return choices_.changedAfter; }
    bool anyLeftOut() const { return !leftOut_.empty(); }
    bool stopped() const { return choices_.stop && choices_.stop->load(std::memory_order_relaxed); }

    // pathHash is PathHash(path); the path is only built for a hash listed.
    bool isLeftOut(uint64_t pathHash, const OpenFolder& folder, const char* name) const
    {
        return leftOutHashes_.contains(pathHash) && leftOut_.contains(pathBelow(folder, name));
    }

    // A folder holding something left out changes with it: a file of the
    // skip list renamed, a link left out made again.
    bool holdsLeftOut(const std::string& where) const
    {
        if (holdingLeftOut_.empty())
            return false;
        if (where.size() > 1 && where.ends_with('/'))
            return holdingLeftOut_.contains(where.substr(0, where.size() - 1));
        return holdingLeftOut_.contains(where);
    }

    bool isZipFolder(const struct stat& st) const
    {
        return choices_.zipFolder && choices_.zipFolder->first == st.st_dev && choices_.zipFolder->second == st.st_ino;
    }

    bool isUnfinishedZip(const FolderPath& folder, const char* name) const
    {
        return choices_.zipFolder && choices_.zipFolder->first == folder.dev &&
               choices_.zipFolder->second == folder.ino && UnfinishedZipName(name);
    }

    bool isLeftOutFolder(const struct stat& st) const
    {
        for (const auto& [dev, ino] : choices_.leftOutFolders)
            if (dev == st.st_dev && ino == st.st_ino)
                return true;
        return false;
    }

private:
    const WalkChoices& choices_;
    std::unordered_set<std::string> leftOut_;
    std::unordered_set<uint64_t> leftOutHashes_;
    std::unordered_set<std::string> holdingLeftOut_;
};

// Something on another device than its folder may be a mount of a pseudo
// file system (or a link into one).
bool onPseudoFileSystem(int fd, const struct stat& st, dev_t folderDevice)
{
    return st.st_dev != folderDevice && PseudoFileSystemOf(fd);
}

bool fileOnPseudoFileSystem(int folderFd, const char* name, const struct stat& st, dev_t folderDevice)
{
    if (st.st_dev == folderDevice)
        return false;
    const int fd = openat(folderFd, name, O_PATH | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool pseudo = PseudoFileSystemOf(fd).has_value();
    close(fd);
    return pseudo;
}

struct PendingFolder {
    std::shared_ptr<OpenFolder> parent;
    std::string name;
};

// Folders wait on a stack (depth first keeps few folders open); idle
// workers sleep until there is work or nobody can make more.
class WorkStack {
public:
    void push(std::vector<PendingFolder>& folders)
    {
        if (folders.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            for (auto& f : folders)
                stack_.push_back(std::move(f));
        }
        folders.clear();
        wake_.notify_all();
    }

    // Nothing when the walk is over.
    std::optional<PendingFolder> pop(bool finishedOne)
    {
        std::unique_lock lock(mutex_);
        if (finishedOne)
            --busy_;
        wake_.wait(lock, [this] { return !stack_.empty() || busy_ == 0; });
        if (stack_.empty()) {
            wake_.notify_all();
            return std::nullopt;
        }
        PendingFolder f = std::move(stack_.back());
        stack_.pop_back();
        ++busy_;
        return f;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<PendingFolder> stack_;
    int busy_ = 0;
};

class FolderReader {
public:
    explicit FolderReader(const WalkRules& rules)
        : rules_(&rules)
        , buffer_(64 * 1024)
    {
    }

    // Counts the folder's files and lists its sub-folders. False when the
    // listing broke off.
    bool read(const std::shared_ptr<OpenFolder>& folder, std::vector<PendingFolder>& subfolders)
    {
        for (;;) {
            const long n = syscall(SYS_getdents64, folder->fd, buffer_.data(), buffer_.size());
            if (n == 0)
                return true;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            for (long pos = 0; pos < n;) {
                auto* entry = reinterpret_cast<LinuxDirent64*>(buffer_.data() + pos);
                pos += entry->d_reclen;
                if (!isDotName(entry->d_name))
                    take(folder, entry->d_name, entry->d_type, subfolders);
            }
        }
    }

    TreeTotals totals;

    void countName(uint64_t bytes)
    {
        totals.nameBytes += bytes;
        totals.longestName = std::max(totals.longestName, bytes);
    }

    // A file counted: its name may be one a format cannot hold, and it
    // goes into the fingerprint. Its path is only built when needed.
    void noteFile(const OpenFolder& folder, const char* name, uint64_t pathHash, const struct stat& st)
    {
        const bool backslash = std::strchr(name, '\\') != nullptr;
        if (!backslash && !rules_->fingerprint())
            return;
        if (backslash)
            noteBackslash(pathBelow(folder, name));
        if (!rules_->fingerprint())
            return;
        totals.fingerprint.add(pathHash, FingerprintEntry::File, st);
        if (SourceFingerprint::changedAfter(st, rules_->changedAfter()))
            totals.fingerprint.noteChangedFile(pathBelow(folder, name));
    }

    // A folder entered, or one that could not be read.
    void noteFolder(const std::string& where, const std::string& name, uint64_t pathHash, FingerprintEntry kind,
                    const struct stat& st)
    {
        if (name.find('\\') != std::string::npos)
            noteBackslash(where);
        if (!rules_->fingerprint())
            return;
        totals.fingerprint.add(pathHash, kind, st);
        if (SourceFingerprint::changedAfter(st, rules_->changedAfter()) && !rules_->holdsLeftOut(where) &&
            !rules_->isZipFolder(st))
            totals.fingerprint.noteChangedFolder(where);
    }

    const WalkRules& rules() const { return *rules_; }

private:
    static uint64_t hashBelow(const OpenFolder& folder, const char* name)
    {
        return PathHashStep(folder.whereHash, name, std::strlen(name));
    }

    void noteBackslash(const std::string& path)
    {
        if (totals.backslashName.empty() || path < totals.backslashName)
            totals.backslashName = path;
    }

    void take(const std::shared_ptr<OpenFolder>& folder, const char* name, unsigned char type,
              std::vector<PendingFolder>& subfolders)
    {
        const bool hashed = rules_->fingerprint() || rules_->anyLeftOut();
        const uint64_t pathHash = hashed ? hashBelow(*folder, name) : 0;
        if (rules_->anyLeftOut() && rules_->isLeftOut(pathHash, *folder, name))
            return;
        if (rules_->isUnfinishedZip(*folder->path, name))
            return;
        if (type == kTypeDir) {
            subfolders.push_back({folder, name});
            return;
        }
        if (type != kTypeReg && type != kTypeLink && type != kTypeUnknown)
            return; // devices, pipes, sockets
        // The archiver packs what a link points to, as often as it is linked.
        struct stat st;
        if (fstatat(folder->fd, name, &st, type == kTypeReg ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
            // Gone since the listing, or a link to nothing.
            struct stat own;
            if (type != kTypeReg && pointsNowhere(errno) && fstatat(folder->fd, name, &own, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(own.st_mode))
                totals.leftOutLinks.push_back(pathBelow(*folder, name));
            return;
        }
        if (S_ISREG(st.st_mode)) {
            if (fileOnPseudoFileSystem(folder->fd, name, st, folder->path->dev)) {
                totals.leftOutMounts.push_back(pathBelow(*folder, name));
                return;
            }
            totals.bytes += static_cast<uint64_t>(st.st_size);
            ++totals.files;
            countName(folder->prefixBytes + std::strlen(name));
            noteFile(*folder, name, pathHash, st);
        } else if (S_ISDIR(st.st_mode)) {
            subfolders.push_back({folder, name});
        }
    }

    const WalkRules* rules_;
    std::vector<char> buffer_;
};

// Opens and reads one folder of the tree, also through a link.
void walkFolder(PendingFolder pending, WorkStack& work, FolderReader& reader, std::vector<PendingFolder>& found)
{
    const int fd = openat(pending.parent->fd, pending.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int openError = errno;
    std::shared_ptr<const FolderPath> above = pending.parent->path;
    std::string where = pathBelow(*pending.parent, pending.name.c_str());
    const uint64_t pathHash = PathHashStep(pending.parent->whereHash, pending.name.data(), pending.name.size());
    const size_t nameBytes = pending.parent->prefixBytes + pending.name.size();
    pending.parent.reset();
    if (fd < 0) {
        // Gone since the listing, a link to nothing or a loop of links.
        if (openError != ELOOP && openError != ENOTDIR && openError != ENOENT) {
            ++reader.totals.unreadable; // no right to it, or no descriptor left
            reader.noteFolder(where, pending.name, pathHash, FingerprintEntry::UnreadableFolder, {});
        }
        return;
    }
    struct stat st;
    // A folder already on its own path (a link or bind mount to a folder
    // above it) would never end: it is not entered again.
    const bool known = fstat(fd, &st) == 0;
    if (!known || isOnPath(above.get(), st) || reader.rules().isLeftOutFolder(st)) {
        if (known && !reader.rules().isLeftOutFolder(st))
            reader.totals.leftOutLinks.push_back(std::move(where));
        close(fd);
        return;
    }
    if (onPseudoFileSystem(fd, st, above->dev)) {
        reader.totals.leftOutMounts.push_back(std::move(where));
        close(fd);
        return;
    }
    reader.noteFolder(where, pending.name, pathHash, FingerprintEntry::Folder, st);
    auto here = std::make_shared<const FolderPath>(FolderPath{std::move(above), st.st_dev, st.st_ino});
    auto folder = std::make_shared<OpenFolder>(fd, std::move(here), std::move(where), nameBytes + 1);
    reader.countName(nameBytes);
    if (!reader.read(folder, found))
        ++reader.totals.unreadable; // what was listed before the break counts
    else
        ++reader.totals.folders;
    work.push(found);
}

void addTo(TreeTotals& sum, const TreeTotals& part)
{
    sum.bytes += part.bytes;
    sum.files += part.files;
    sum.folders += part.folders;
    sum.unreadable += part.unreadable;
    sum.nameBytes += part.nameBytes;
    sum.longestName = std::max(sum.longestName, part.longestName);
    sum.leftOutLinks.insert(sum.leftOutLinks.end(), part.leftOutLinks.begin(), part.leftOutLinks.end());
    sum.leftOutMounts.insert(sum.leftOutMounts.end(), part.leftOutMounts.begin(), part.leftOutMounts.end());
    if (!part.backslashName.empty() && (sum.backslashName.empty() || part.backslashName < sum.backslashName))
        sum.backslashName = part.backslashName;
    sum.fingerprint.addFrom(part.fingerprint);
}

void work(WorkStack& stack, FolderReader& reader)
{
    std::vector<PendingFolder> subfolders;
    bool finished = false;
    while (auto pending = stack.pop(finished)) {
        if (!reader.rules().stopped()) // once stopped, the rest is only emptied
            walkFolder(std::move(*pending), stack, reader, subfolders);
        finished = true;
    }
}

unsigned workersFor(const WalkChoices& choices)
{
    if (choices.workers > 0)
        return choices.workers;
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
}

// The folders are read by a few workers, the calling thread one of them;
// each keeps its own totals. A worker that cannot be started leaves its
// folders to the others.
void walkBelowRoot(WorkStack& stack, std::vector<FolderReader>& readers)
{
    std::vector<std::thread> threads;
    threads.reserve(readers.size() - 1);
    for (size_t i = 1; i < readers.size(); ++i) {
        try {
            threads.emplace_back([&stack, &reader = readers[i]] { work(stack, reader); });
        } catch (const std::exception&) { // no thread, or no memory for one
            break;
        }
    }
    work(stack, readers[0]);
    for (auto& t : threads)
        t.join();
}

} // namespace

std::optional<TreeTotals> MeasureTree(const std::string& root, const WalkChoices& choices)
{
    // The root is taken as chosen, also when it is a link to a folder.
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || PseudoFileSystemOf(fd)) {
        close(fd);
        return std::nullopt;
    }
    const WalkRules rules(choices);
    auto rootPath = std::make_shared<const FolderPath>(FolderPath{nullptr, st.st_dev, st.st_ino});
    auto top = std::make_shared<OpenFolder>(fd, std::move(rootPath), root, 0);

    WorkStack stack;
    std::vector<FolderReader> readers(workersFor(choices), FolderReader(rules));
    FolderReader& first = readers[0];
    // The root's own name is not stored: only its changes count.
    if (rules.fingerprint()) {
        first.totals.fingerprint.add(PathHash(root), FingerprintEntry::Folder, st);
        if (SourceFingerprint::changedAfter(st, rules.changedAfter()) && !rules.holdsLeftOut(root) &&
            !rules.isZipFolder(st))
            first.totals.fingerprint.noteChangedFolder(root);
    }
    std::vector<PendingFolder> found;
    if (!first.read(top, found))
        return std::nullopt;
    ++first.totals.folders;
    top.reset();
    if (found.empty())
        readers.erase(readers.begin() + 1, readers.end());
    stack.push(found);
    walkBelowRoot(stack, readers);

    TreeTotals totals;
    for (const auto& r : readers)
        addTo(totals, r.totals);
    std::sort(totals.leftOutLinks.begin(), totals.leftOutLinks.end());
    std::sort(totals.leftOutMounts.begin(), totals.leftOutMounts.end());
    return totals;
}

} // namespace zarvo
