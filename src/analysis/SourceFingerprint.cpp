/*
 * Folds the entries of a source tree into a count, a sum and an xor that do not depend on the
 * order of adding, so partial fingerprints can be merged with addFrom. Beside that it remembers
 * the first changed file and folder by name, and provides the clock helpers that give a reference
 * time for changedAfter.
 */
#include "analysis/SourceFingerprint.h"

#include <chrono>
#include <thread>

namespace zarvo {

namespace {

constexpr uint64_t kPathHashPrime = 1099511628211ull;

// The finaliser of splitmix64: every bit of the input moves every bit of
// the output, which the sum needs.
uint64_t mix(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

// An empty string means none yet, so it never replaces a kept path; the smallest path wins
// whatever the order of calls.
void keepFirst(std::string& kept, const std::string& path)
{
    if (!path.empty() && (kept.empty() || path < kept))
        kept = path;
}

bool later(const timespec& t, const timespec& since)
{
    return t.tv_sec > since.tv_sec || (t.tv_sec == since.tv_sec && t.tv_nsec > since.tv_nsec);
}

} // namespace

timespec ChangeClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

void WaitForStampsAfter(const timespec& time)
{
    timespec coarse{};
    // Bounded, should the coarse clock not move as it should.
    for (int i = 0; i < 100; ++i) {
        clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
        // Strictly later, since a change stamped with exactly `time` would not pass changedAfter.
        // The loop gives up after 100 sleeps of 500 microseconds, about 50 ms.
        if (later(coarse, time))
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

timespec TimeBeforeLaterChanges()
{
    // Read before the wait: the returned time must lie behind the coarse clock when the caller
    // goes on.
    const timespec now = ChangeClockNow();
    WaitForStampsAfter(now);
    return now;
}

uint64_t PathHashStep(uint64_t hash, const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kPathHashPrime;
    return hash;
}

uint64_t PathHash(const std::string& path)
{
    return PathHashStep(kPathHashStart, path.data(), path.size());
}

void SourceFingerprint::add(uint64_t pathHash, FingerprintEntry kind, const struct stat& st)
{
    // The kind goes into the hash, so a folder that becomes unreadable changes the fingerprint
    // though its path stays the same.
    uint64_t h = mix(pathHash ^ static_cast<uint64_t>(kind));
    if (kind == FingerprintEntry::File) {
        // Each value is mixed into the result of the one before, so equal changes in size and time
        // cannot cancel out.
        h = mix(h ^ static_cast<uint64_t>(st.st_size));
        h = mix(h ^ static_cast<uint64_t>(st.st_mtim.tv_sec));
        h = mix(h ^ static_cast<uint64_t>(st.st_mtim.tv_nsec));
    }
    ++entries;
    sum += h;
    // Mixed once more with an offset, so the xor does not simply repeat the bits that went into
    // the sum; the sum itself wraps at 64 bits.
    mixed ^= mix(h + 0x9e3779b97f4a7c15ull);
}

bool SourceFingerprint::changedAfter(const struct stat& st, const timespec& since)
{
    return later(st.st_ctim, since);
}

void SourceFingerprint::noteChangedFile(const std::string& path)
{
    keepFirst(changedFile, path);
}

void SourceFingerprint::noteChangedFolder(const std::string& path)
{
    keepFirst(changedFolder, path);
}

void SourceFingerprint::addFrom(const SourceFingerprint& part)
{
    entries += part.entries;
    sum += part.sum;
    mixed ^= part.mixed;
    keepFirst(changedFile, part.changedFile);
    keepFirst(changedFolder, part.changedFolder);
}

} // namespace zarvo
