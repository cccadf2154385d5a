#include "run/RunValidation.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "analysis/SourceMeasure.h"
#include "analysis/SourceTreeSize.h"
#include "analysis/VolumePlan.h"
#include "extras/DizNumbering.h"
#include "extras/ExtraFiles.h"
#include "extras/Nfo.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "job/FileKinds.h"
#include "platform/FolderAccess.h"
#include "platform/PseudoFileSystem.h"
#include "run/ArchiverCommand.h"
#include "run/JobRules.h"
#include "run/LeftVolumes.h"
#include "run/PathLimits.h"
#include "run/ReleasePlan.h"
#include "run/ReplacedZips.h"
#include "run/SharedFolders.h"
#include "run/VolumeCount.h"
#include "run/VolumeNames.h"
#include "run/ZipNames.h"
#include "run/ZipsOfOtherUsers.h"
#include "zip/ZipEntryNames.h"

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
    if (isUnattended(state.session.launchMode)) {
        v.outcome = Outcome::end(why);
    } else {
        v.outcome = Outcome::showPage(page, focus);
        v.outcome.message = std::move(message);
    }
    v.reason = why;
    return v;
}

RunValidation missing(const JobState& state, const RuleBreach& breach)
{
    return missing(state, breach.page, breach.focus, breach.reason, breach.message);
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
    for (const auto rule : {SourceMissing, DizMissing, DizNumberingBoxEmpty, NfoMissing, ZipFolderMissing})
        if (const auto breach = rule(job))
            return missing(state, *breach);
    return std::nullopt;
}

// Checks 7 and 8: a name that is a path or holds a control character is
// refused where a space is.
std::optional<RunValidation> checkArchiveName(const PackagingJob& job, const JobState& state)
{
    if (const auto breach = ArchiveNameBroken(job))
        return missing(state, *breach);
    return std::nullopt;
}

// Another user who may rename names in the work drive could put his own
// volumes in the work folder's place before they are checked.
std::optional<RunValidation> checkWorkDriveOwn(const PackagingJob& job, const JobState& state)
{
    const auto why = WorkDriveShared(job, SystemGroupMembers());
    if (!why)
        return std::nullopt;
    return missing(state, Page::Source, Focus::None, *why,
                   errorMessage(std::string(kWorkDriveShared) + "\n" + job.resolved(job.workDrive()), Icon::Stop));
}

// The zips go into the zip folder: one that cannot take a file ends the
// run here, not after the whole archiver stage.
std::optional<RunValidation> checkZipFolderWritable(const PackagingJob& job, const JobState& state)
{
    const std::string zipFolder = job.resolved(job.zipFolder());
    const auto problem = FolderWriteProblem(zipFolder);
    if (!problem)
        return std::nullopt;
    return missing(state, Page::Zip, Focus::None, "the zip folder cannot be written: " + zipFolder + ": " + *problem,
                   errorMessage(std::string(kZipFolderUnwritable) + " (" + *problem + ")", Icon::Stop));
}

// A zip name held by another user's file would stop the run at that zip's
// rename (or hand the user's release to them): refused before anything is
// written.
std::optional<RunValidation> checkZipNamesOwned(const PackagingJob& job, const JobState& state)
{
    const std::string zipFolder = job.resolved(job.zipFolder());
    const auto held = ZipNameOfAnotherUser(zipFolder, job.archiveName());
    if (!held)
        return std::nullopt;
    return missing(state, Page::Zip, Focus::ArchiveName,
                   "the zip folder holds " + *held + " of another user: " + (fs::path(zipFolder) / *held).string(),
                   errorMessage(std::string(kZipNameOfAnotherUser) + *held, Icon::Stop));
}

// Every zip takes in the files of the extra folder: the zip folder as the
// extra would put the zips written before into each later one.
std::optional<RunValidation> checkExtraIsNotZipFolder(const PackagingJob& job, const JobState& state)
{
    if (job.extraIsFile() || job.extraPath().empty())
        return std::nullopt;
    std::error_code ec;
    if (!fs::equivalent(job.resolved(job.extraPath()), job.resolved(job.zipFolder()), ec) || ec)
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
        return "the zip comment file has more than " + std::to_string(kMaxZipCommentBytes) + " bytes: " + path + " (" +
               std::to_string(check.size) + " bytes)";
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
    if (!state.settings.zipCommentOn)
        return std::nullopt;
    const ZipCommentCheck check = CheckZipCommentFile(state.settings.zipCommentPath);
    if (check.fault == ZipCommentFault::None)
        return std::nullopt;
    return missing(state, Page::None, Focus::None, commentFaultReason(check, state.settings.zipCommentPath),
                   ZipCommentFaultMessage(check.fault));
}

// The user's files are read when each zip is made: one that went away
// since the job was loaded ends the run here, not after the archiver.
std::optional<RunValidation> checkReleaseFiles(const PackagingJob& job, const JobState& state)
{
    const auto gone = [&](Page page, const char* text, const std::string& why, const std::string& path) {
        return missing(state, page, Focus::None, why, errorMessage(std::string(text) + "\n" + path));
    };
    const std::string diz = job.resolved(job.dizPath());
    const std::string nfo = job.resolved(job.nfoPath());
    const std::string extra = job.resolved(job.extraPath());
    if (!IsRegularFile(diz))
        return gone(Page::Diz, kDizMissing, NotThereReason("diz", diz), diz);
    if (!IsRegularFile(nfo))
        return gone(Page::Nfo, kNfoMissing, NotThereReason("nfo", nfo), nfo);
    if (extra.empty())
        return std::nullopt;
    // The zip stage reads any extra that is not a file as a folder.
    if (job.extraIsFile() && !IsRegularFile(extra))
        return gone(Page::Nfo, kExtraFileMissing, NotThereReason("extra", extra), extra);
    if (!job.extraIsFile() && !IsFolder(extra))
        return gone(Page::Nfo, kExtraFolderMissing, NotThereReason("extra", extra, "a folder"), extra);
    return std::nullopt;
}

// A path as one line of a reason: its line breaks written as \n and \r.
std::string oneLine(const std::string& path)
{
    std::string line;
    for (const char c : path)
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return line;
}

// The kernel's own file systems are endless to walk (/proc holds every
// process's view of the whole tree) and hold nothing to release: refused
// before the measurement would walk them.
std::optional<RunValidation> checkSourceFileSystem(const PackagingJob& job, const JobState& state)
{
    if (job.sourceIsIso() || job.sourcePath().empty())
        return std::nullopt;
    const std::string source = job.resolved(job.sourcePath());
    const auto pseudo = PseudoFileSystemAt(source);
    if (!pseudo)
        return std::nullopt;
    return missing(state, Page::Source, Focus::None,
                   "the source is on the " + *pseudo + " file system, which holds no files to release: " + source,
                   errorMessage(std::string(kSourceOnPseudoFileSystem) + "\n" + source));
}

// The run measures the source once more for its checks: a folder only.
std::optional<TreeTotals> measureForRun(const PackagingJob& job)
{
    if (job.sourceIsIso() || job.sourcePath().empty())
        return std::nullopt;
    return MeasureTree(job.resolved(job.sourcePath()));
}

// The counter shows the release plan's count, of the figures the preview
// measures: an image is measured by its length.
void notePlannedVolumes(const PackagingJob& job, const std::optional<TreeTotals>& measured, JobState& state)
{
    const auto source =
        measured || !job.sourceIsIso() ? measured : MeasureSourceInMemory(job.resolved(job.sourcePath()));
    state.run.plannedVolumes = source ? CountVolumesOfJob(job, *source).high : 0;
}

// The links the measurement leaves out (pointing nowhere, or closing a
// loop) and the mounts of pseudo file systems are left out of the release:
// the archiver gets them as a list. rar reads each line of it as a mask,
// and a line break would end a name, so a name holding either cannot be
// listed.
std::optional<RunValidation> checkLeftOutLinks(const std::optional<TreeTotals>& totals, JobState& state)
{
    state.source.leftOutLinks.clear();
    state.source.leftOutMounts.clear();
    if (!totals)
        return std::nullopt;
    const auto unlistable = [](const std::string& path) { return path.find_first_of("*?\r\n") != std::string::npos; };
    for (const auto& link : totals->leftOutLinks)
        if (unlistable(link))
            return missing(state, Page::Source, Focus::None,
                           "the link " + oneLine(link) +
                               " points nowhere and cannot be left out: its name holds a wildcard or a line break",
                           errorMessage(std::string(kLinkNameUnlistable) + "\n" + link));
    for (const auto& mount : totals->leftOutMounts)
        if (unlistable(mount))
            return missing(state, Page::Source, Focus::None,
                           "the mount " + oneLine(mount) +
                               " of a pseudo file system cannot be left out: its name holds a wildcard or a line break",
                           errorMessage(std::string(kLinkNameUnlistable) + "\n" + mount));
    state.source.leftOutLinks = totals->leftOutLinks;
    state.source.leftOutMounts = totals->leftOutMounts;
    return std::nullopt;
}

RunValidation pathTooLong(const JobState& state, Page page, const PathTooLong& tooLong)
{
    const std::string why = PathTooLongReason(tooLong);
    return missing(state, page, Focus::None, oneLine(why), errorMessage(std::string(kPathTooLong) + "\n" + why));
}

// A path the archiver cannot open or store would stop it part way, after
// volumes were written.
std::optional<RunValidation> checkSourcePathLength(const PackagingJob& job, const JobState& state,
                                                   const std::optional<TreeTotals>& totals)
{
    if (job.sourcePath().empty())
        return std::nullopt;
    const std::string source = job.resolved(job.sourcePath());
    if (const auto tooLong = SourcePathTooLong(job.archiver(), source, totals ? totals->longestName : 0))
        return pathTooLong(state, Page::Source, *tooLong);
    return std::nullopt;
}

std::optional<RunValidation> checkVolumePathLength(const PackagingJob& job, const JobState& state)
{
    const std::string extension = PlanVolumes(job.volumeSize(), state.source.sizeMB).archiveExtension(job.archiver());
    std::string longest;
    for (auto& name : PlannedVolumeNames(job.archiver(), job.archiveName(), extension, static_cast<int>(kMaxVolumes)))
        if (name.size() > longest.size())
            longest = std::move(name);
    if (const auto tooLong = VolumePathTooLong(job.archiver(), job.workDrive(), longest))
        return pathTooLong(state, Page::Source, *tooLong);
    return std::nullopt;
}

// ACE's folder separator is the backslash: a name holding one would be
// stored as folders, and "..\..\x" as a path that climbs out of the
// folder it is unpacked in. rar keeps such names.
std::optional<RunValidation> checkAceNames(const PackagingJob& job, const JobState& state,
                                           const std::optional<TreeTotals>& totals)
{
    if (job.archiver() != Archiver::Ace || job.sourcePath().empty())
        return std::nullopt;
    const std::string source = job.resolved(job.sourcePath());
    const bool ownName = fs::path(source).filename().string().find('\\') != std::string::npos;
    const std::string named = ownName ? source : totals ? totals->backslashName : std::string();
    if (named.empty())
        return std::nullopt;
    return missing(state, Page::Source, Focus::None,
                   "the ACE format cannot store " + oneLine(named) +
                       ": its name holds a backslash, which ACE takes for a folder separator",
                   errorMessage(std::string(kAceCannotStoreBackslash) + "\n" + named));
}

// Without its archiver no run can make a volume: it ends before a work
// folder is made, and says where to get the archiver or how to do without.
std::optional<RunValidation> checkArchiverFound(const PackagingJob& job, const JobState& state,
                                                const ProcessRunner& processes)
{
    if (processes.canStart(ArchiverProgram(job.archiver())))
        return std::nullopt;
    const std::string why = MissingArchiverHint(job.archiver(), isUnattended(state.session.launchMode));
    return missing(state, Page::Zip, Focus::None, why, errorMessage(why));
}

// A file of the zip's name that is not what the zip needs there.
struct NameClash {
    std::string file;  // "the nfo /home/u/demo.part1.rar"
    std::string taken; // "a volume of the set"
};

// The files of a zip besides its volume, each with its name in the zip
// and in words; the diz first: its name in the zips is fixed, whatever the
// file's.
struct ZipItems {
    std::vector<std::string> names;     // "demo.nfo"
    std::vector<std::string> described; // "the nfo /home/u/demo.nfo"
};

ZipItems zipItemsOf(const PackagingJob& job, const JobState& state, const ProgramPlaces& places)
{
    const ExtraFiles extra = job.extraPath().empty() ? ExtraFiles{} : ListExtraFiles(job);
    ZipItems items{{places.workingDiz().filename().string(), NfoFileName(job, state)},
                   {"the file_id.diz", "the nfo " + job.resolved(job.nfoPath())}};
    for (const auto& file : extra.files) {
        items.names.push_back(file.filename().string());
        items.described.push_back("the extra file " + file.string());
    }
    return items;
}

std::optional<NameClash> firstNameClash(const PackagingJob& job, const JobState& state, const ProgramPlaces& places)
{
    const ZipItems items = zipItemsOf(job, state, places);
    const auto& names = items.names;
    const auto& described = items.described;
    for (size_t i = 1; i < names.size(); ++i)
        if (IsVolumeName(names[i], job.archiveName(), job.archiver()))
            return NameClash{described[i], "a volume of the set"};
    if (const auto shared = FirstSharedEntryName(names))
        return NameClash{described[shared->second], described[shared->first]};
    return std::nullopt;
}

// No file may take another's place in a zip: an nfo or extra named like a
// volume, the diz or each other would replace it when the zip is unpacked.
// An extra folder that gives no file is the zip stage's to report.
std::optional<RunValidation> checkItemNames(const PackagingJob& job, const JobState& state, const ProgramPlaces& places)
{
    const auto clash = firstNameClash(job, state, places);
    if (!clash)
        return std::nullopt;
    const std::string why = clash->file + " has the name of " + clash->taken;
    return missing(state, Page::Nfo, Focus::None, why,
                   errorMessage("T" + why.substr(1) + "\n" + kItemNamesShared, Icon::Stop));
}

// Unzip programs (bsdtar, unar, yauzl) take a backslash in an entry's name
// for a folder separator: the nfo or extra would be unpacked into a folder.
std::optional<RunValidation> checkItemNamesHoldNoBackslash(const PackagingJob& job, const JobState& state,
                                                           const ProgramPlaces& places)
{
    const ZipItems items = zipItemsOf(job, state, places);
    for (size_t i = 1; i < items.names.size(); ++i) {
        if (items.names[i].find('\\') == std::string::npos)
            continue;
        const std::string why =
            items.described[i] + " holds a backslash in its name, which unzip programs take as a folder separator";
        return missing(state, Page::Nfo, Focus::None, oneLine(why),
                       errorMessage("T" + why.substr(1) + "\n" + kBackslashInZipItem, Icon::Stop));
    }
    return std::nullopt;
}

// A zip whose path the system does not open would fail after the whole
// archiver stage. The longest name: a "$" run's date of two-digit day and
// month, three-digit numbers.
std::optional<RunValidation> checkZipPathLength(const PackagingJob& job, const JobState& state)
{
    std::tm longestDay{};
    longestDay.tm_mday = 31;
    longestDay.tm_mon = 11;
    const std::string longestZip = ZipBaseName(job.archiveName(), DateStamp(state.session.launchMode, longestDay),
                                               ZipNumberText(static_cast<int>(kMaxVolumes),
                                                             static_cast<int>(kMaxVolumes), job.volumeSize(), true)) +
                                   ".zip";
    if (const auto tooLong = ZipPathTooLong(job.resolved(job.zipFolder()), longestZip))
        return pathTooLong(state, Page::Zip, *tooLong);
    return std::nullopt;
}

// Check 9: attended runs that make zips ask before writing into zips of
// the same names; the question is the caller's.
std::optional<RunValidation> checkDuplicateName(const PackagingJob& job, const JobState& state,
                                                const ZipsOfTheNameFound& found)
{
    if (!job.wrapInZips() || isUnattended(state.session.launchMode))
        return std::nullopt;
    const std::string zipFolder = job.resolved(job.zipFolder());
    const auto taken = ZipNameTaken(zipFolder, job.archiveName());
    if (!taken) {
        RunValidation v;
        v.result = RunValidation::Result::Failed;
        v.reason = "cannot list the zip folder " + zipFolder;
        return v;
    }
    if (!*taken)
        return std::nullopt;
    return found();
}

// Zips a stopped run left unfinished are better finished than made again.
std::optional<RunValidation> offerToFinish(const PackagingJob& job, Dialogs& dialogs)
{
    const auto release = UnfinishedReleaseOfJob(job, FinishableReleases(job.workDrive()));
    if (!release || dialogs.message(FinishInsteadQuestion(*release)) != Button::Yes)
        return std::nullopt;
    RunValidation v =
        stopped(Outcome::none(), "the release of " + release->workFolder.string() + " is finished instead");
    v.folderToFinish = release->workFolder;
    return v;
}

// The question names the zips it would write over.
std::optional<RunValidation> askBeforeOverwriting(const PackagingJob& job, Dialogs& dialogs)
{
    if (auto finish = offerToFinish(job, dialogs))
        return finish;
    const auto zips = ZipsOfSetInFolder(job.resolved(job.zipFolder()), job.archiveName());
    const Message question{kErrorTitle, OverwriteQuestionText(kDuplicateZipName, zips), Icon::Exclamation,
                           Buttons::OkCancel};
    if (dialogs.message(question) != Button::Cancel)
        return std::nullopt;
    return stopped(Outcome::showPage(Page::Zip, Focus::ArchiveName), "zips of the name exist; not overwritten");
}

// Check 10.
std::optional<RunValidation> checkDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                               Launcher& launcher, DizTestFiles files)
{
    auto failure = DizNumberingFailure(job, state, places, launcher, files);
    if (!failure)
        return std::nullopt;
    const std::string why = failure->reason;
    if (isUnattended(state.session.launchMode))
        return stopped(Outcome::end(why), why);
    return stopped(std::move(*failure), why);
}

// Check 11: attended, its box and the program stays open; unattended,
// nobody would answer the box, so the run ends.
std::optional<RunValidation> checkVolumeLimit(const PackagingJob& job, JobState& state)
{
    const VolumePlan volumes = DecideVolumePlan(job, state);
    if (volumes.oneArchive() || volumes.estimatedVolumes <= kMaxVolumes)
        return std::nullopt;
    const std::string why = "Can't have more than 999 files in the set (about " +
                            std::to_string(static_cast<long long>(std::ceil(volumes.estimatedVolumes))) +
                            " estimated): raise the archive size, or choose a source with a smaller size";
    if (isUnattended(state.session.launchMode))
        return stopped(Outcome::end(why), why);
    Outcome limit;
    limit.message = Message{kLimitTitle, kTooManyVolumes, Icon::Stop, Buttons::Ok};
    return stopped(std::move(limit), why);
}

} // namespace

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

std::optional<RunValidation> CheckZipFolderAndItems(const PackagingJob& job, const JobState& state,
                                                    const ProgramPlaces& places)
{
    if (auto stop = checkZipFolderWritable(job, state))
        return stop;
    if (auto stop = checkExtraIsNotZipFolder(job, state))
        return stop;
    if (auto stop = checkZipNamesOwned(job, state))
        return stop;
    if (auto stop = checkZipComment(state))
        return stop;
    if (auto stop = checkReleaseFiles(job, state))
        return stop;
    if (auto stop = checkItemNames(job, state, places))
        return stop;
    if (auto stop = checkItemNamesHoldNoBackslash(job, state, places))
        return stop;
    return checkZipPathLength(job, state);
}

RunValidation CheckRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                       const ProcessRunner& processes, Launcher& launcher, const ZipsOfTheNameFound& zipsFound,
                       DizTestFiles files)
{
    if (job.wrapInZips())
        if (auto stop = checkZipInputs(job, state))
            return *stop;
    if (auto stop = checkArchiveName(job, state))
        return *stop;
    if (auto stop = checkWorkDriveOwn(job, state))
        return *stop;
    if (job.wrapInZips())
        if (auto stop = CheckZipFolderAndItems(job, state, places))
            return *stop;
    if (auto stop = checkSourceFileSystem(job, state))
        return *stop;
    const auto measured = measureForRun(job);
    notePlannedVolumes(job, measured, state);
    if (auto stop = checkLeftOutLinks(measured, state))
        return *stop;
    if (auto stop = checkAceNames(job, state, measured))
        return *stop;
    if (auto stop = checkSourcePathLength(job, state, measured))
        return *stop;
    if (auto stop = checkVolumePathLength(job, state))
        return *stop;
    if (auto stop = checkArchiverFound(job, state, processes))
        return *stop;
    if (auto stop = checkDuplicateName(job, state, zipsFound))
        return *stop;
    if (auto stop = checkDizNumbering(job, state, places, launcher, files))
        return *stop;
    if (auto stop = checkVolumeLimit(job, state))
        return *stop;
    return {};
}

RunValidation ValidateRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                          const ProcessRunner& processes, Dialogs& dialogs, Launcher& launcher)
{
    return CheckRun(job, state, places, processes, launcher,
                    [&job, &dialogs] { return askBeforeOverwriting(job, dialogs); });
}

} // namespace zarvo
