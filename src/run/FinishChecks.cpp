/*
 * Compares the record of an interrupted set with the files on disk before a finish makes its first
 * zip. ProgressOfSet comes first: its vectors are indexed by the record's volumes, and the checks
 * of the zips, the names and the room take them as they are. The checks answer with the words of
 * the first obstacle or with nothing, except NamesHeldForFinish, which lists file names for its
 * caller to refuse or ask about. The disk is only read here.
 */
#include "run/FinishChecks.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "extras/ExtraFiles.h"
#include "platform/FileCrc.h"
#include "platform/FileStamp.h"
#include "run/ChecksumFile.h"
#include "run/ZipNames.h"
#include "run/ZipStage.h"
#include "zip/FirstZipEntry.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

const char* const kRunAgain = ": run the job again";

// The pointer goes into record.named and lasts no longer than the record. NamedZipsInPlace
// compares its address, so this must return the element itself and not a copy.
const RecordedZip* namedAt(const ReleaseRecord& record, const std::string& zipPath)
{
    const RecordedZip* found = nullptr;
    for (const RecordedZip& zip : record.named)
        if (zip.path == zipPath)
            found = &zip; // the last line counts: a zip named again
    return found;
}

// The file at the path is the zip the run named there: the same file, of
// the same size.
bool isNamedZip(const RecordedZip& zip, const std::optional<FileStamp>& now)
{
    // A file without a stamp is never the named one. Only inode and size count here;
    // zipOfGoneVolume adds the CRC, since there the zip stands in for a deleted volume.
    return now && now->inode == zip.inode && now->size == zip.size;
}

// Anything at the name, a link not followed.
bool isThere(const fs::path& path)
{
    // The error code keeps a failed look from throwing. A dangling link counts as there, because
    // its name is taken.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string zipFileName(const std::string& zipPath)
{
    return fs::path(zipPath).filename().string();
}

std::optional<std::string> volumeMismatch(const ReleaseToFinish& release, size_t k)
{
    const RecordedVolume& volume = release.record.volumes[k];
    const fs::path path = release.workFolder / volume.name;
    // A volume that is gone is no mismatch by itself: SetMismatch judges it afterwards by its zip.
    if (!isThere(path))
        return std::nullopt;
    const auto now = StampOf(path);
    if (now && now->size == volume.size && now->modifiedNs == volume.modifiedNs && now->inode == volume.inode)
        return std::nullopt;
    return "the volume " + path.string() + " changed since the run" + kRunAgain;
}

// A zip of volumes that are gone: it must be the one the run named.
std::optional<std::string> zipOfGoneVolume(const ReleaseToFinish& release, const std::string& zipPath)
{
    const RecordedZip* named = namedAt(release.record, zipPath);
    if (!isThere(zipPath))
        return zipFileName(zipPath) + " is missing from the zip folder and its volume was deleted" + kRunAgain;
    // The zip is opened only once inode and size agree. An unreadable first entry gives an empty
    // optional, which equals no CRC, so it ends in the refusal below.
    if (named && isNamedZip(*named, StampOf(zipPath)) && FirstEntryCrc(zipPath) == named->volumeCrc)
        return std::nullopt;
    return zipPath + " is not the zip the run made of a volume it deleted" + kRunAgain;
}

// A zip the run named whose line never reached the record (the run ended
// between the two): it begins with its volume, which is still there.
bool beginsWithVolume(const std::string& zipPath, const fs::path& volume)
{
    const auto entry = FirstEntryCrc(zipPath);
    if (!entry)
        return false;
    // The whole volume is read for this, so it waits until the zip has shown a first entry. An
    // error of 0 means the CRC covers the file.
    const FileCrc crc = Crc32OfFile(volume);
    return crc.error == 0 && crc.crc == *entry;
}

struct FileNow {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint32_t crc = 0;
};

std::optional<FileNow> fileNow(const std::string& path)
{
    struct stat info {};
    // stat follows links, so a link to a regular file passes, while a folder or a device is turned
    // away before anything tries to read it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    const FileCrc crc = Crc32OfFile(path);
    if (crc.error != 0)
        return std::nullopt;
    const FileStamp stamp = StampOf(info);
    return FileNow{stamp.size, stamp.modifiedNs, crc.crc};
}

std::string fileWords(const RecordedFile& file)
{
    if (file.kind == "comment")
        return "the zip comment";
    if (file.kind == "extra")
        return "the extra " + file.path;
    // Any other kind is itself the word shown: "nfo" becomes "the nfo".
    return "the " + file.kind;
}

std::string changed(const std::string& words)
{
    return words + " changed since the run: the zips would differ from those already made";
}

// An extra's entries carry its time, the other files' their bytes only.
bool asRecorded(const RecordedFile& file)
{
    // A file that is missing or cannot be read counts as changed.
    const auto now = fileNow(file.path);
    return now && now->size == file.size && now->crc == file.crc &&
           (file.kind != "extra" || now->modifiedNs == file.modifiedNs);
}

// The extras as the job gives them now against the list the run zipped.
std::optional<std::string> extraListMismatch(const ReleaseToFinish& release)
{
    // Paths are compared as exact strings and their order does not matter. With a and b recorded
    // and a and c there now, the first loop reports c; with only a left, the second reports b.
    std::vector<std::string> recorded;
    for (const RecordedFile& file : release.record.releaseFiles)
        if (file.kind == "extra")
            recorded.push_back(file.path);
    std::vector<std::string> now;
    if (!release.job.extraPath().empty())
        for (const fs::path& file : ListExtraFiles(release.job).files)
            now.push_back(file.string());
    for (const std::string& file : now)
        if (std::find(recorded.begin(), recorded.end(), file) == recorded.end())
            return changed("the extra " + file);
    for (const std::string& file : recorded)
        if (std::find(now.begin(), now.end(), file) == now.end())
            return changed("the extra " + file);
    return std::nullopt;
}

} // namespace

std::string RecordedZipPath(const ReleaseToFinish& release, size_t volume)
{
    const ReleaseRecord& record = release.record;
    // Zip numbers start at 1, volume indexes at 0. The count and the digit setting come from the
    // record, not from the volumes left, so that the name is the one the run gave.
    const std::string number = ZipNumberText(static_cast<int>(volume + 1), record.zipCount, release.job.volumeSize(),
                                             record.threeDigitNumbers);
    return ZipBasePath(record.zipFolder, ZipBaseName(release.job.archiveName(), record.dateStamp, number)) + ".zip";
}

SetProgress ProgressOfSet(const ReleaseToFinish& release)
{
    SetProgress progress;
    const auto& volumes = release.record.volumes;
    for (size_t k = 0; k < volumes.size(); ++k) {
        progress.zipPaths.push_back(RecordedZipPath(release, k));
        const bool present = isThere(release.workFolder / volumes[k].name);
        progress.present.push_back(present);
        // Both conditions are needed. A volume still there is not done even if its zip was named,
        // and a gone volume without a named zip stays open here so that SetMismatch can refuse it.
        progress.zipped.push_back(!present && namedAt(release.record, progress.zipPaths.back()) != nullptr);
    }
    return progress;
}

std::optional<std::string> SetMismatch(const ReleaseToFinish& release, const SetProgress& progress)
{
    for (size_t k = 0; k < release.record.volumes.size(); ++k)
        if (auto why = volumeMismatch(release, k))
            return why;
    for (size_t k = 0; k < progress.zipPaths.size(); ++k)
        if (!progress.present[k])
            if (auto why = zipOfGoneVolume(release, progress.zipPaths[k]))
                return why;
    return std::nullopt;
}

std::optional<std::string> ReleaseFileMismatch(const ReleaseToFinish& release)
{
    // This loop finds recorded files that changed or vanished; extras added since are in no record
    // line, so the list comparison after it has to find them.
    for (const RecordedFile& file : release.record.releaseFiles)
        if (!asRecorded(file))
            return changed(fileWords(file));
    return extraListMismatch(release);
}

std::vector<std::string> NamesHeldForFinish(const ReleaseToFinish& release, const SetProgress& progress)
{
    std::vector<std::string> held;
    for (size_t k = 0; k < progress.zipPaths.size(); ++k) {
        const std::string& path = progress.zipPaths[k];
        // Neighbouring volumes can share a zip path, which is looked at once: for the paths A, A,
        // B the loop examines volumes 0 and 2.
        const bool firstOfZip = k == 0 || progress.zipPaths[k - 1] != path;
        if (!firstOfZip || progress.zipped[k] || !isThere(path))
            continue;
        const RecordedZip* named = namedAt(release.record, path);
        // The record is asked first, which spares reading the volume when it already proves the
        // zip.
        const bool ours = (named && isNamedZip(*named, StampOf(path))) ||
                          beginsWithVolume(path, release.workFolder / release.record.volumes[k].name);
        if (!ours)
            held.push_back(zipFileName(path));
    }
    if (release.record.checksumFileOn) {
        // The checksum file's name has an empty number, as it belongs to the whole set. Whatever
        // is there counts as held.
        const fs::path sfv = ChecksumFilePath(release.record.zipFolder,
                                              ZipBaseName(release.job.archiveName(), release.record.dateStamp, ""));
        if (isThere(sfv))
            held.push_back(sfv.filename().string());
    }
    return held;
}

std::optional<std::string> RoomShortForFinish(const ReleaseToFinish& release, const SetProgress& progress)
{
    uint64_t left = 0;
    uint64_t largest = 0;
    for (size_t k = 0; k < release.record.volumes.size(); ++k)
        if (!progress.zipped[k]) {
            left += release.record.volumes[k].size;
            largest = std::max(largest, release.record.volumes[k].size);
        }
    // An empty folder stands for the root, and neither stat nor fs::space accepts an empty path.
    const std::string zipFolder = release.record.zipFolder.empty() ? "/" : release.record.zipFolder;
    struct stat work {
    }, zips{};
    std::error_code ec;
    const fs::space_info space = fs::space(zipFolder, ec);
    if (ec || ::stat(release.workFolder.c_str(), &work) != 0 || ::stat(zipFolder.c_str(), &zips) != 0)
        return std::nullopt; // the zip stage says why it cannot write there
    // Sharing the file system, the batch being named and the next wait
    // with their volumes; every volume named goes.
    const uint64_t needed = work.st_dev == zips.st_dev ? std::min(left, 2 * kBytesNamedTogether + largest) : left;
    // Say a batch were 100 bytes, the largest volume 50 and 1000 bytes were left: a shared file
    // system needs min(1000, 250) = 250, separate ones the full 1000. With 180 left, both need
    // 180.
    if (space.available >= needed)
        return std::nullopt;
    return "the zip folder " + zipFolder + " has room for " + std::to_string(space.available) +
           " bytes; the zips left need about " + std::to_string(needed);
}

int NamedZipsInPlace(const ReleaseRecord& record)
{
    int inPlace = 0;
    // The loop variable must be a reference for the address test to work. For lines naming A, B,
    // A, the first A is skipped because namedAt returns the last, so the count is at most 2.
    for (const RecordedZip& zip : record.named)
        if (namedAt(record, zip.path) == &zip && isNamedZip(zip, StampOf(zip.path)))
            ++inPlace;
    return inPlace;
}

} // namespace zarvo
