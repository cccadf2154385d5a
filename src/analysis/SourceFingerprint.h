#pragma once
// What a source looked like: every path the archiver packs, with each
// file's size and modification time, folded into a few numbers, so that a
// tree of any size takes the same memory. Two looks at an unchanged tree
// give the same fingerprint, whichever order the walk took.

#include <cstdint>
#include <string>

#include <sys/stat.h>
#include <time.h>

namespace zarvo {

// FNV-1a over a path, one step at a time, so that a path below a folder
// goes on from the folder's hash.
inline constexpr uint64_t kPathHashStart = 14695981039346656037ull;
uint64_t PathHashStep(uint64_t hash, const char* bytes, size_t count);
uint64_t PathHash(const std::string& path);

// Now by the finer clock. A change made just after it may still carry an
// earlier status time: the kernel stamps by its coarse clock.
timespec ChangeClockNow();
// Waits until the coarse clock has passed `time` (a tick at most, a few
// milliseconds): every change from then on carries a later status time.
void WaitForStampsAfter(const timespec& time);
// A time before every change from now on: both of the above.
timespec TimeBeforeLaterChanges();

enum class FingerprintEntry : uint8_t { File, Folder, UnreadableFolder };

struct SourceFingerprint {
    uint64_t entries = 0;
    // Each entry's hash, summed and mixed in by xor: both are blind to the
    // order, and a change shows in both.
    uint64_t sum = 0;
    uint64_t mixed = 0;
    // The first file and the first folder (in sorted order) whose status
    // changed after the time the walk was given (a folder's changes with
    // what it holds): what a changed tree is named by. Empty when none.
    std::string changedFile;
    std::string changedFolder;

    // A file's size and modification time count; a folder only by its path.
    void add(uint64_t pathHash, FingerprintEntry kind, const struct stat& st);
    // The status time moves with every write, truncation, rename or link,
    // and no one can set it back.
    static bool changedAfter(const struct stat& st, const timespec& since);
    // Kept when it sorts first.
    void noteChangedFile(const std::string& path);
    void noteChangedFolder(const std::string& path);
    void addFrom(const SourceFingerprint& part);

    // The changed file, else the folder (a file gone or come).
    const std::string& changedPath() const { return changedFile.empty() ? changedFolder : changedFile; }

    bool sameTree(const SourceFingerprint& other) const
    {
        return entries == other.entries && sum == other.sum && mixed == other.mixed;
    }
};

} // namespace zarvo
