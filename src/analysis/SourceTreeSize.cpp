#include "analysis/SourceTreeSize.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
constexpr unsigned kMaxWorkers = 8;

bool isDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// An open folder; stays open while sub-folders of it wait to be opened.
struct OpenFolder {
    explicit OpenFolder(int descriptor) : fd(descriptor) {}
    ~OpenFolder() { close(fd); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int fd;
};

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

    // A folder met again (a bind mount of a folder above it) is not walked
    // twice: true the first time only.
    bool firstVisit(dev_t dev, ino_t ino)
    {
        std::lock_guard lock(mutex_);
        return visited_.insert({dev, ino}).second;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<PendingFolder> stack_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    int busy_ = 0;
};

class FolderReader {
public:
    FolderReader() : buffer_(64 * 1024) {}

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

private:
    void take(const std::shared_ptr<OpenFolder>& folder, const char* name, unsigned char type,
              std::vector<PendingFolder>& subfolders)
    {
        if (type == kTypeDir) {
            subfolders.push_back({folder, name});
            return;
        }
        if (type != kTypeReg && type != kTypeUnknown)
            return; // links, devices, pipes, sockets
        struct stat st;
        if (fstatat(folder->fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone since the listing
        if (S_ISREG(st.st_mode)) {
            totals.bytes += static_cast<uint64_t>(st.st_size);
            ++totals.files;
        } else if (S_ISDIR(st.st_mode)) {
            subfolders.push_back({folder, name});
        }
    }

    std::vector<char> buffer_;
};

// Opens and reads one folder of the tree.
void walkFolder(PendingFolder pending, WorkStack& work, FolderReader& reader, std::vector<PendingFolder>& found)
{
    // O_NOFOLLOW: a link swapped in since the listing is no folder of the tree.
    const int fd = openat(pending.parent->fd, pending.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    pending.parent.reset();
    if (fd < 0) {
        if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT)
            ++reader.totals.unreadable; // no right to it, or no descriptor left
        return;
    }
    auto folder = std::make_shared<OpenFolder>(fd);
    struct stat st;
    if (fstat(fd, &st) != 0 || !work.firstVisit(st.st_dev, st.st_ino))
        return;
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
}

} // namespace

std::optional<TreeTotals> MeasureTree(const std::string& root)
{
    // The root is taken as chosen, also when it is a link to a folder.
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto top = std::make_shared<OpenFolder>(fd);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return std::nullopt;

    WorkStack work;
    work.firstVisit(st.st_dev, st.st_ino);
    FolderReader first;
    std::vector<PendingFolder> found;
    if (!first.read(top, found))
        return std::nullopt;
    ++first.totals.folders;
    top.reset();
    const bool anySubfolder = !found.empty();
    work.push(found);

    // The folders are read by a few workers; each keeps its own totals.
    const unsigned workers = anySubfolder ? std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers) : 0u;
    std::vector<FolderReader> readers(workers);
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back([&work, &reader = readers[i]] {
            std::vector<PendingFolder> subfolders;
            bool finished = false;
            while (auto pending = work.pop(finished)) {
                walkFolder(std::move(*pending), work, reader, subfolders);
                finished = true;
            }
        });
    for (auto& t : threads)
        t.join();

    TreeTotals totals = first.totals;
    for (const auto& r : readers)
        addTo(totals, r.totals);
    return totals;
}

} // namespace zarvo
