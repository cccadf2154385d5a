#include "analysis/SourceTreeSize.h"

#include <cerrno>
#include <cstring>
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

struct Frame {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<std::string> subfolders;
    size_t next = 0;
};

bool isDotName(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

class TreeWalker {
public:
    explicit TreeWalker(TreeTotals& totals) : totals_(totals), buffer_(64 * 1024) {}

    // Reads the folder's entries: counts its files, keeps its sub-folders.
    // False when the listing broke off.
    bool readFolder(Frame& frame)
    {
        for (;;) {
            const long n = syscall(SYS_getdents64, frame.fd, buffer_.data(), buffer_.size());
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
                    takeEntry(frame, entry->d_name, entry->d_type);
            }
        }
    }

private:
    void takeEntry(Frame& frame, const char* name, unsigned char type)
    {
        if (type == kTypeDir) {
            frame.subfolders.emplace_back(name);
            return;
        }
        if (type != kTypeReg && type != kTypeUnknown)
            return; // links, devices, pipes, sockets
        struct stat st;
        if (fstatat(frame.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone since the listing
        if (S_ISREG(st.st_mode)) {
            totals_.bytes += static_cast<uint64_t>(st.st_size);
            ++totals_.files;
        } else if (S_ISDIR(st.st_mode)) {
            frame.subfolders.emplace_back(name);
        }
    }

    TreeTotals& totals_;
    std::vector<char> buffer_;
};

// Opens a folder without following a link in its last part.
int openFolder(int parentFd, const char* name)
{
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool identify(Frame& frame)
{
    struct stat st;
    if (fstat(frame.fd, &st) != 0)
        return false;
    frame.dev = st.st_dev;
    frame.ino = st.st_ino;
    return true;
}

bool isAncestor(const std::vector<Frame>& stack, const Frame& frame)
{
    for (const Frame& f : stack)
        if (f.dev == frame.dev && f.ino == frame.ino)
            return true;
    return false;
}

} // namespace

std::optional<TreeTotals> MeasureTree(const std::string& root)
{
    TreeTotals totals;
    TreeWalker walker(totals);

    // The root is taken as chosen, also when it is a link to a folder.
    Frame first;
    first.fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (first.fd < 0)
        return std::nullopt;
    if (!identify(first) || !walker.readFolder(first)) {
        close(first.fd);
        return std::nullopt;
    }
    ++totals.folders;

    // Depth first with an explicit stack: no recursion limit from the call
    // stack; a folder that cannot be opened (also for want of descriptors)
    // is skipped.
    std::vector<Frame> stack;
    stack.push_back(std::move(first));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.subfolders.size()) {
            close(top.fd);
            stack.pop_back();
            continue;
        }
        const std::string& name = top.subfolders[top.next++];
        Frame child;
        child.fd = openFolder(top.fd, name.c_str());
        if (child.fd < 0) {
            // A link swapped in since the listing is no folder of the tree.
            if (errno != ELOOP && errno != ENOTDIR && errno != ENOENT)
                ++totals.unreadable;
            continue;
        }
        if (!identify(child) || isAncestor(stack, child)) {
            close(child.fd);
            continue;
        }
        if (!walker.readFolder(child)) {
            ++totals.unreadable;
            close(child.fd);
            continue;
        }
        ++totals.folders;
        stack.push_back(std::move(child));
    }
    return totals;
}

} // namespace zarvo
