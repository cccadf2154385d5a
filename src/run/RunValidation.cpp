#include "run/RunValidation.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "extras/DizNumbering.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "job/ArchiveNameRule.h"
#include "platform/FolderAccess.h"
#include "run/ArchiverCommand.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// A missing value: its page (and box) in an attended run, the end of the
// program in an unattended one.
RunValidation missing(const JobState& state, Page page, Focus focus, const std::string& why,
                      std::optional<Message> message = std::nullopt)
{
    RunValidation v;
    v.result = RunValidation::Result::Stopped;
    if (isUnattended(state.launchMode)) {
        v.outcome = Outcome::end(why);
    } else {
        v.outcome = Outcome::showPage(page, focus);
        v.outcome.message = std::move(message);
    }
    v.reason = why;
    return v;
}

RunValidation stopped(Outcome outcome, std::string why)
{
    RunValidation v;
    v.result = RunValidation::Result::Stopped;
    v.outcome = std::move(outcome);
    v.reason = std::move(why);
    return v;
}

// Checks 2 to 6: only for a run that makes zips.
std::optional<RunValidation> checkZipInputs(const PackagingJob& job, const JobState& state)
{
    if (job.sourcePath().empty())
        return missing(state, Page::Source, Focus::None, "the source path is empty");
    if (job.dizPath().empty())
        return missing(state, Page::Diz, Focus::None, "the diz file is not chosen");
    if (job.dizAutoNumber() && job.dizColumn().empty())
        return missing(state, Page::Diz, Focus::DizColumn, "the diz number's column is empty");
    if (job.dizAutoNumber() && job.dizLine().empty())
        return missing(state, Page::Diz, Focus::DizLine, "the diz number's line is empty");
    if (job.nfoPath().empty())
        return missing(state, Page::Nfo, Focus::None, "the nfo file is not chosen");
    if (job.zipFolder().empty())
        return missing(state, Page::Zip, Focus::None, "the zip folder is not chosen");
    return std::nullopt;
}

// Checks 7 and 8: a name that is a path or holds a control character is
// refused where a space is.
std::optional<RunValidation> checkArchiveName(const PackagingJob& job, const JobState& state)
{
    if (job.archiveName().empty())
        return missing(state, Page::Zip, Focus::ArchiveName, "the archive name is empty");
    switch (ArchiveNameFault(job.archiveName())) {
    case NameFault::None:
        break;
    case NameFault::Space:
        return missing(state, Page::Zip, Focus::ArchiveName, "the archive name holds a space: " + job.archiveName(),
                       errorMessage(kSpacesInName, Icon::Exclamation));
    case NameFault::Path:
        // The name itself may hold control characters: it is not repeated.
        return missing(state, Page::Zip, Focus::ArchiveName, "the archive name is not a plain file name",
                       errorMessage(kPathsInName, Icon::Exclamation));
    }
    return std::nullopt;
}

// The zips go into the zip folder: one that cannot take a file ends the
// run here, not after the whole archiver stage.
std::optional<RunValidation> checkZipFolderWritable(const PackagingJob& job, const JobState& state)
{
    const auto problem = FolderWriteProblem(job.zipFolder());
    if (!problem)
        return std::nullopt;
    return missing(state, Page::Zip, Focus::None,
                   "the zip folder cannot be written: " + job.zipFolder() + ": " + *problem,
                   errorMessage(std::string(kZipFolderUnwritable) + " (" + *problem + ")", Icon::Stop));
}

// Every zip takes in the files of the extra folder: the zip folder as the
// extra would put the zips written before into each later one.
std::optional<RunValidation> checkExtraIsNotZipFolder(const PackagingJob& job, const JobState& state)
{
    if (job.extraIsFile() || job.extraPath().empty())
        return std::nullopt;
    std::error_code ec;
    if (!fs::equivalent(job.extraPath(), job.zipFolder(), ec) || ec)
        return std::nullopt;
    return missing(state, Page::Nfo, Focus::None, "the extra folder is the zip folder: " + job.extraPath(),
                   errorMessage(std::string(kExtraIsZipFolder) + " (" + job.extraPath() + ")", Icon::Exclamation));
}

std::string commentFaultReason(const ZipCommentCheck& check, const std::string& path)
{
    switch (check.fault) {
    case ZipCommentFault::None:
        break;
    case ZipCommentFault::Missing:
        return "the zip comment file is missing: " + path;
    case ZipCommentFault::TooLarge:
        return "the zip comment file has more than " + std::to_string(kMaxZipCommentBytes) + " bytes: " + path +
               " (" + std::to_string(check.size) + " bytes)";
    case ZipCommentFault::HoldsEndSignature:
        return "the zip comment file holds the zip end signature PK 05 06: " + path;
    }
    return {};
}

// Every zip carries the comment: one that no zip could carry ends the run
// before the first is written. It is chosen from the File menu, so no page
// opens.
std::optional<RunValidation> checkZipComment(const JobState& state)
{
    if (!state.zipCommentOn)
        return std::nullopt;
    const ZipCommentCheck check = CheckZipCommentFile(state.zipCommentPath);
    if (check.fault == ZipCommentFault::None)
        return std::nullopt;
    return missing(state, Page::None, Focus::None, commentFaultReason(check, state.zipCommentPath),
                   ZipCommentFaultMessage(check.fault));
}

// Check 9: attended runs that make zips ask before writing into zips of
// the same names.
std::optional<RunValidation> checkDuplicateName(const PackagingJob& job, const JobState& state, Dialogs& dialogs)
{
    if (!job.wrapInZips() || isUnattended(state.launchMode))
        return std::nullopt;
    const auto taken = ZipNameTaken(job.zipFolder(), job.archiveName());
    if (!taken) {
        RunValidation v;
        v.result = RunValidation::Result::Failed;
        v.reason = "cannot list the zip folder " + job.zipFolder();
        return v;
    }
    if (!*taken)
        return std::nullopt;
    const Message question{kErrorTitle, kDuplicateZipName, Icon::Exclamation, Buttons::OkCancel};
    if (dialogs.message(question) != Button::Cancel)
        return std::nullopt;
    return stopped(Outcome::showPage(Page::Zip, Focus::ArchiveName), "zips of the name exist; not overwritten");
}

// Check 10.
std::optional<RunValidation> checkDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                               Launcher& launcher)
{
    if (!job.dizAutoNumber())
        return std::nullopt;
    Outcome test = TestDizNumbering(job, state, places, launcher);
    if (state.dizTestPassed)
        return std::nullopt;
    const std::string why = "the diz numbering test failed";
    if (isUnattended(state.launchMode))
        return stopped(Outcome::end(why), why);
    return stopped(std::move(test), why);
}

// Check 11: attended, its box and the program stays open; unattended,
// nobody would answer the box, so the run ends.
std::optional<RunValidation> checkVolumeLimit(const PackagingJob& job, JobState& state)
{
    DecideArchiveExtension(job, state);
    const float volumes = EstimatedVolumes(state.sourceSizeMB, job.volumeSize());
    if (job.volumeSize() == 0 || volumes <= kMaxVolumes)
        return std::nullopt;
    const std::string why = "Can't have more than 999 files in the set (about " +
                            std::to_string(static_cast<long long>(std::ceil(volumes))) +
                            " estimated): raise the archive size, or choose a source with a smaller size";
    if (isUnattended(state.launchMode))
        return stopped(Outcome::end(why), why);
    Outcome limit;
    limit.message = Message{kLimitTitle, kTooManyVolumes, Icon::Stop, Buttons::Ok};
    return stopped(std::move(limit), why);
}

} // namespace

float EstimatedVolumes(float sourceSizeMB, int volumeSize)
{
    return (sourceSizeMB * 1000000.0f) / VolumeBytesFor(volumeSize);
}

std::optional<bool> ZipNameTaken(const std::string& zipFolder, const std::string& archiveName)
{
    std::error_code ec;
    fs::directory_iterator it(zipFolder.empty() ? fs::path(".") : fs::path(zipFolder), ec);
    if (ec == std::errc::no_such_file_or_directory)
        return false;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.compare(0, archiveName.size(), archiveName) == 0 && !it->is_directory(typeError))
            return true;
    }
    if (ec)
        return std::nullopt;
    return false;
}

RunValidation ValidateRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Dialogs& dialogs,
                          Launcher& launcher)
{
    if (job.wrapInZips())
        if (auto stop = checkZipInputs(job, state))
            return *stop;
    if (auto stop = checkArchiveName(job, state))
        return *stop;
    if (job.wrapInZips()) {
        if (auto stop = checkZipFolderWritable(job, state))
            return *stop;
        if (auto stop = checkExtraIsNotZipFolder(job, state))
            return *stop;
        if (auto stop = checkZipComment(state))
            return *stop;
    }
    if (auto stop = checkDuplicateName(job, state, dialogs))
        return *stop;
    if (auto stop = checkDizNumbering(job, state, places, launcher))
        return *stop;
    if (auto stop = checkVolumeLimit(job, state))
        return *stop;
    return {};
}

} // namespace zarvo
