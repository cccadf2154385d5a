#include "run/PathLimits.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "job/Notation.h"
#include "run/ArchiverCommand.h"
#include "run/WorkFolder.h"
#include "zip/UnfinishedZip.h"

namespace zarvo {

namespace {

// What the archivers and the zips say of a path the system does not open.
std::string notOpened()
{
    return std::strerror(ENAMETOOLONG);
}

std::optional<PathTooLong> beyond(uint64_t limit, PathTooLong tooLong)
{
    if (tooLong.bytes <= limit)
        return std::nullopt;
    tooLong.limit = limit;
    return tooLong;
}

// The source without the slashes it may end in: the archiver puts one
// "/" between it and each path below it.
std::string withoutEndSlashes(const std::string& source)
{
    const size_t end = source.find_last_not_of('/');
    return end == std::string::npos ? std::string() : source.substr(0, end + 1);
}

// The name ace stores the source under: its last path part, nothing for "/".
uint64_t ownNameBytes(const std::string& source)
{
    std::filesystem::path p = std::filesystem::path(source).lexically_normal();
    if (p.filename().empty())
        p = p.parent_path();
    return p.filename().string().size();
}

} // namespace

std::optional<PathTooLong> SourcePathTooLong(Archiver archiver, const std::string& source, uint64_t longestBelow)
{
    const std::string program = ArchiverProgram(archiver);
    if (auto own = beyond(kLongestOpenedPath, {"the source path", program, source, source.size(), 0, notOpened()}))
        return own;
    if (longestBelow == 0)
        return std::nullopt;
    const uint64_t opened = withoutEndSlashes(source).size() + 1 + longestBelow;
    if (auto below = beyond(kLongestOpenedPath, {"a path below the source", program, source, opened, 0, notOpened()}))
        return below;
    if (archiver != Archiver::Ace)
        return std::nullopt;
    const uint64_t ownName = ownNameBytes(source);
    return beyond(kLongestAceName,
                  {"a name below the source", program, source, ownName + (ownName ? 1 : 0) + longestBelow, 0,
                   "the path is too long for an ACE archive"});
}

std::optional<PathTooLong> VolumePathTooLong(Archiver archiver, const std::string& workDrive,
                                             const std::string& longestVolumeName)
{
    const std::string whileWritten = archiver == Archiver::Ace ? ".partial" : "";
    const uint64_t bytes =
        (WorkFolderCandidate(workDrive, 1) / longestVolumeName).string().size() + whileWritten.size();
    return beyond(kLongestOpenedPath,
                  {"a volume's path in the work folder", ArchiverProgram(archiver), workDrive, bytes, 0, notOpened()});
}

std::optional<PathTooLong> ZipPathTooLong(const std::string& zipFolder, const std::string& longestZipName)
{
    // The random part of an unfinished zip's name is six characters.
    const std::string whileWritten = std::string(".RRRRRR") + kUnfinishedZipSuffix;
    const uint64_t bytes = (std::filesystem::path(zipFolder) / longestZipName).string().size() + whileWritten.size();
    return beyond(kLongestOpenedPath, {"a zip's path in the zip folder", "", zipFolder, bytes, 0, notOpened()});
}

std::string PathTooLongReason(const PathTooLong& tooLong)
{
    return tooLong.what + " is too long" + (tooLong.program.empty() ? "" : " for " + tooLong.program) + ": " +
           tooLong.why + " (" + thousands(tooLong.bytes) + " bytes, at most " + thousands(tooLong.limit) +
           "): " + tooLong.path;
}

} // namespace zarvo
