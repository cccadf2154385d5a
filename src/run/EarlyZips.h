#pragma once
// Zips begun while the archiver writes. Once the archiver has begun the
// next volume, the one before is complete (neither archiver reopens a
// volume): its entry is written and checked into its unfinished zip at
// once. The rest of each zip (the diz, whose number needs the count, the
// nfo, the extras, the directory and the comment) follows in the zip stage
// once the archiver has ended well; until then no zip takes its name and
// no volume goes. What is not finished is removed with this object.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileStamp.h"
#include "run/RunEndings.h"
#include "zip/ZipWriter.h"

namespace zarvo {

// Whether the zip folder's file system has room for the estimated release
// on top of what the work folder will hold there: the set and the release
// when the two share it, the release alone otherwise. The release is taken
// as large as the set, which is as large as the source.
bool RoomForEarlyZips(const std::filesystem::path& workFolder, const std::filesystem::path& zipFolder,
                      float sourceSizeMB);

class EarlyZips {
public:
    static constexpr std::chrono::milliseconds kInterval{250};

    EarlyZips(RunContext& run, ZipWriter& writer);
    ~EarlyZips();
    EarlyZips(const EarlyZips&) = delete;
    EarlyZips& operator=(const EarlyZips&) = delete;

    // Before the archiver starts, with its work folder made: the run
    // overlaps when its volumes go into zips and the room is there.
    void start(const std::filesystem::path& workFolder, const std::string& archiveFileName);
    bool on() const { return on_; }

    // Begins the zips of the volumes completed since the last look (at
    // most every kInterval, but at once after a look that began some), in
    // the archiver's order; pumpEvents handles
    // the window's events meanwhile. A zip that cannot be begun ends the
    // overlap: the zip stage writes it and the rest as it always does.
    void poll(const std::function<void()>& pumpEvents);

    // Whether zip k (0 first) was begun with the volume of that index.
    bool begunWith(size_t k) const;
    // The zip begun with volume k, for the caller to finish, when it holds
    // the volume named volumeName as the archiver left it, stamped `now`
    // as it was when the zip was begun; otherwise the zip is discarded.
    std::optional<BegunZip> take(size_t k, const std::string& volumeName, const FileStamp& now);
    // Removes every zip begun and not taken.
    void discardAll();

private:
    struct Begun {
        std::string volume;
        FileStamp stamp; // the volume as it was when its zip was begun
        std::optional<BegunZip> zip;
    };
    // One look at the work folder: poll's work.
    void look(const std::function<void()>& pumpEvents);
    // False when the zip could not be begun.
    bool beginOne(const std::string& volume, const std::vector<std::string>& next,
                  const std::function<void()>& pumpEvents);

    RunContext& run_;
    ZipWriter& writer_;
    bool on_ = false;
    bool ended_ = false; // by a zip that could not be begun, or a volume renamed
    std::filesystem::path workFolder_;
    std::string archiveFileName_;
    std::chrono::steady_clock::time_point lastLook_{};
    bool begunInLastLook_ = false;
    std::vector<Begun> begun_; // index k: volume k
};

} // namespace zarvo
