/*
 * Gathers what a run was made from into a ReleaseRecord: the job's script lines, the date, the zip
 * settings, and the size and time of each volume and user file. User files also get a checksum,
 * while volumes are told apart by their inode as well. The helpers return an empty string for
 * success and a reason otherwise, and the first reason ends the work with no record. RecordedDate
 * turns the stored date fields back into a tm.
 */
#include "run/RecordOfRun.h"

#include <sys/stat.h>

#include <cstring>

#include "extras/ExtraFiles.h"
#include "job/ProgramVersion.h"
#include "job/ScriptFile.h"
#include "platform/FileCrc.h"
#include "platform/FileStamp.h"
#include "run/ZipStage.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

int64_t nanoseconds(const struct timespec& t)
{
    // The cast comes before the multiplication so that the product is made in 64 bits: 2 s and 5
    // ns give 2000000005.
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A user's file as the run read it (a link to it is followed, as the run
// followed it); the reason when it cannot be read.
std::string addUserFile(std::vector<RecordedFile>& files, const char* kind, const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "cannot look at " + path + ": " + std::strerror(errno);
    const FileCrc crc = Crc32OfFile(path);
    if (crc.error != 0)
        return "cannot read " + path + ": " + std::strerror(crc.error);
    // Added after both the look and the read have worked, so a failing file leaves no half-filled
    // entry in the list.
    files.push_back({kind, path, static_cast<uint64_t>(info.st_size), nanoseconds(info.st_mtim), crc.crc});
    return {};
}

std::string addUserFiles(const RunContext& run, std::vector<RecordedFile>& files)
{
    const PackagingJob& job = run.job;
    // The order is diz, nfo, extra files, comment, and the first one that fails is the one
    // reported. The kind given here is stored with the file.
    if (std::string why = addUserFile(files, "diz", job.resolved(job.dizPath())); !why.empty())
        return why;
    if (std::string why = addUserFile(files, "nfo", job.resolved(job.nfoPath())); !why.empty())
        return why;
    if (!job.extraPath().empty()) {
        const ExtraFiles extra = ListExtraFiles(job);
        if (!extra.fault.empty())
            return extra.fault;
        for (const fs::path& file : extra.files)
            if (std::string why = addUserFile(files, "extra", file.string()); !why.empty())
                return why;
    }
    // The comment's path comes from the settings, not from the job, and is used as it stands,
    // without job.resolved.
    if (run.state.settings.zipCommentOn)
        return addUserFile(files, "comment", run.state.settings.zipCommentPath);
    return {};
}

std::string addVolumes(const fs::path& workFolder, const std::vector<std::string>& volumes,
                       std::vector<RecordedVolume>& recorded)
{
    // Keeps the order of the names given, which is the archiver's. A name without a stamp ends the
    // loop, and the caller then drops the entries recorded so far.
    for (const std::string& name : volumes) {
        const std::optional<FileStamp> stamp = StampOf(workFolder / name);
        if (!stamp)
            return "the volume " + (workFolder / name).string() + " is not a file";
        recorded.push_back({name, stamp->size, stamp->modifiedNs, stamp->inode});
    }
    return {};
}

} // namespace

RecordOfRunMade RecordOfRun(const RunContext& run, const std::tm& today, const std::string& dateStamp,
                            const std::string& zipFolder, const fs::path& workFolder,
                            const std::vector<std::string>& volumes)
{
    const PackagingJob& job = run.job;
    const JobState& state = run.state;
    ReleaseRecord r;
    r.programVersion = kVersionNumber;
    r.scriptLines = ScriptLines(job, today);
    r.resolveFrom = job.resolveFrom().string();
    r.archiver = job.archiver();
    r.dated = true;
    // tm counts years from 1900 and months from 0, the record as people write them: March 2024 is
    // 124 and 2 in tm, 2024 and 3 here. RecordedDate must undo exactly this.
    r.year = today.tm_year + 1900;
    r.month = today.tm_mon + 1;
    r.day = today.tm_mday;
    r.hour = today.tm_hour;
    r.minute = today.tm_min;
    r.second = today.tm_sec;
    r.dateStamp = dateStamp;
    r.zipFolder = zipFolder;
    r.compressionLevel = ZipCompressionLevel(job);
    r.zipCommentOn = state.settings.zipCommentOn;
    r.zipCommentPath = state.settings.zipCommentPath;
    r.checksumFileOn = state.settings.checksumFileOn;
    r.threeDigitNumbers = state.run.threeDigitNumbers;
    // The counters are copied from the run state, so they must be final for the run before this
    // function is called.
    r.zipCount = state.run.zipCount;
    r.nfoFileName = state.run.nfoFileName;
    // Volumes are looked at before the user's files, whose contents have to be read for their
    // checksums.
    if (std::string why = addVolumes(workFolder, volumes, r.volumes); !why.empty())
        return {std::nullopt, std::move(why)};
    if (std::string why = addUserFiles(run, r.releaseFiles); !why.empty())
        return {std::nullopt, std::move(why)};
    return {std::move(r), {}};
}

std::tm RecordedDate(const ReleaseRecord& record)
{
    // Starts zeroed, and the weekday and day of the year are not filled in: code that needs them
    // has to normalise the date first, with mktime for one.
    std::tm date{};
    date.tm_year = record.year - 1900;
    date.tm_mon = record.month - 1;
    date.tm_mday = record.day;
    date.tm_hour = record.hour;
    date.tm_min = record.minute;
    date.tm_sec = record.second;
    // A negative value lets mktime find out whether summer time applied on that date; 0 would
    // claim it did not.
    date.tm_isdst = -1;
    return date;
}

} // namespace zarvo
