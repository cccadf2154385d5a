// A release the zip stage did not finish (a full zip folder, Abort) is
// finished from its work folder's record: the zips it makes are those an
// uninterrupted run makes of the same volumes, and what no longer matches
// the record refuses the finish.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "ForwardingZipWriter.h"
#include "ScriptedArchiver.h"
#include "SmallDrive.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "TreeCompare.h"
#include "WholeRun.h"
#include "ZipContents.h"
#include "job/ScriptFile.h"
#include "platform/FileCrc.h"
#include "platform/TextFile.h"
#include "run/ChecksumFile.h"
#include "run/FinishRelease.h"
#include "run/ReleaseRecord.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

constexpr size_t kZips = 12;
constexpr uint64_t kPage = 4096;

// The real writer, but the zip `abortAt` (1 first) is aborted as a click
// on Abort would stop it: nothing of it is written.
class AbortingWriter : public ForwardingZipWriter {
public:
    AbortingWriter(ZipWriter& real, std::function<void()> abort)
        : ForwardingZipWriter(real)
        , abort_(std::move(abort))
    {
    }
    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override
    {
        if (++zips_ == abortAt)
            return aborted();
        return real_.write(request, events);
    }
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override
    {
        if (++zips_ == abortAt) {
            real_.discard(zip);
            return aborted();
        }
        return real_.finish(zip, rest, events);
    }

    size_t abortAt = 4;

private:
    ZipWriteResult aborted()
    {
        abort_();
        return {ZipWriteResult::Status::Aborted, "Aborted"};
    }

    std::function<void()> abort_;
    size_t zips_ = 0;
};

class FinishRun : public testing::Test, protected WholeRun {
protected:
    FinishRun()
        : WholeRun("src/demo", Archiver::Ace)
    {
        writeNoiseFile(source / "a.bin", 9'300, 11);
        writeNoiseFile(source / "sub/b.bin", 900, 12);
        job.setDizPath(dir.file("user/file_id.diz", "Demo release\r\nDisk [          ]\r\n").string());
        job.setDizAutoNumber(true);
        job.setDizLine("2");
        job.setDizColumn("7");
        job.setExtraKind(ExtraKind::Directory);
        job.setExtraPath(dir.folder("user/extra").string());
        dir.file("user/extra/read.me", "read me\r\n");
        dir.file("user/extra/group.txt", "group\r\n");
        job.setVolumeSize(1);
        state.source.sizeMB = 1.0f; // no zip is begun while ace writes
        state.session.launchMode = LaunchMode::Unattended;
        state.settings.zipCommentOn = true;
        state.settings.zipCommentPath = dir.file("user/comment.txt", "a comment\r\n").string();
        state.settings.checksumFileOn = true;
        // ace's volumes of 1,000 bytes; each kept aside as it was made, so
        // that a second run can zip the very same volumes.
        archiver.action = [this](const std::string& cmdline) {
            std::string small = cmdline;
            const size_t at = small.find(" -v500 ");
            ASSERT_NE(at, std::string::npos) << cmdline;
            small.replace(at, 7, " -v1 ");
            ASSERT_EQ(processes.execCmd(small, {}).exitCode, 0) << small;
            for (const auto& volume : fs::directory_iterator(ArchiveFolderOf(cmdline)))
                fs::copy(volume.path(), dir.folder("volumes") / volume.path().filename(),
                         fs::copy_options::overwrite_existing);
        };
    }

    fs::path work() const { return dir.path() / "drive/Zarvo001"; }
    fs::path zips() const { return dir.path() / "zips"; }

    std::vector<std::string> zipNames(const fs::path& folder) const
    {
        std::vector<std::string> names;
        for (const auto& name : FileNamesIn(folder))
            if (name.ends_with(".zip"))
                names.push_back(name);
        return names;
    }
    std::vector<std::string> volumesLeft() const
    {
        std::vector<std::string> left;
        for (const auto& name : FileNamesIn(work()))
            if (name != kReleaseRecordName)
                left.push_back(name);
        return left;
    }

    // The run, stopped in the zip stage: three zips named, nine volumes left.
    void interruptedRun(ZipWriter& zipWriter)
    {
        RunContext context{job, state, places, view};
        RunPorts ports{dialogs, launcher, archiver, zipWriter, clock, sound};
        const RunResult stopped = RunPackaging(context, ports);
        ASSERT_FALSE(stopped.stoppedByCheck) << stopped.validation.reason;
        ASSERT_NE(stopped.end.exitStatus, kExitOk);
        ASSERT_EQ(zipNames(zips()).size(), 3u) << stopped.end.reason;
        ASSERT_EQ(volumesLeft().size(), kZips - 3) << stopped.end.reason;
        ASSERT_TRUE(HoldsReleaseRecord(work()));
    }
    void abortedRun()
    {
        AbortingWriter aborting(writer, [this] { AbortRun(view, state, writer); });
        interruptedRun(aborting);
    }

    RunResult finish(Clock& finishClock)
    {
        const FinishLoad load = LoadReleaseToFinish(work());
        EXPECT_TRUE(load.release) << load.refusal;
        if (!load.release)
            return {};
        RunContext context{load.release->job, state, places, view};
        RunPorts ports{dialogs, launcher, processes, writer, finishClock, sound};
        return FinishRelease(*load.release, context, ports);
    }
    RunResult finish() { return finish(clock); }

    // The same job run again, uninterrupted, on the volumes the first made,
    // into a zip folder of its own.
    fs::path wholeRun()
    {
        fs::path whole = dir.folder("whole");
        job.setZipFolder(whole.string());
        ScriptedArchiver same;
        same.action = [this](const std::string& cmdline) {
            for (const auto& volume : fs::directory_iterator(dir.path() / "volumes"))
                fs::copy(volume.path(), ArchiveFolderOf(cmdline) / volume.path().filename());
        };
        state.session.launchMode = LaunchMode::Unattended;
        RunContext context{job, state, places, view};
        RunPorts ports{dialogs, launcher, same, writer, clock, sound};
        const RunResult r = RunPackaging(context, ports);
        EXPECT_EQ(r.end.exitStatus, kExitOk) << r.end.reason;
        return whole;
    }

    // Zip by zip and entry by entry: names, order, bytes, modes, methods
    // and the comment.
    void expectSameRelease(const fs::path& finished, const fs::path& whole)
    {
        const auto names = zipNames(finished);
        ASSERT_EQ(names, zipNames(whole));
        ASSERT_EQ(names.size(), kZips);
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            const auto a = ReadZip(finished / name);
            const auto b = ReadZip(whole / name);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->comment, b->comment);
            ASSERT_EQ(a->names(), b->names());
            for (size_t e = 0; e < a->entries.size(); ++e) {
                EXPECT_EQ(a->entries[e].bytes, b->entries[e].bytes) << a->entries[e].name;
                EXPECT_EQ(a->entries[e].mode, b->entries[e].mode) << a->entries[e].name;
                EXPECT_EQ(a->entries[e].method, b->entries[e].method) << a->entries[e].name;
            }
        }
    }

    // The zips the finish made carry the working copies' times of the
    // last zip the run named.
    void expectWorkingCopyTimesOfTheRun(const std::vector<std::string>& names)
    {
        const auto third = ReadZip(zips() / names[2]);
        ASSERT_TRUE(third);
        for (size_t k = 3; k < names.size(); ++k)
            for (const char* copy : {"file_id.diz", "demo.nfo"}) {
                const auto zip = ReadZip(zips() / names[k]);
                ASSERT_TRUE(zip && zip->find(copy) && third->find(copy));
                EXPECT_EQ(zip->find(copy)->unixTime, third->find(copy)->unixTime) << names[k] << " " << copy;
            }
    }

    // The checksum file names every zip of the release with its CRC.
    void expectChecksumsOfEveryZip(const std::string& setName)
    {
        const std::string sfv = readBytes(zips() / (setName + ".sfv")).value_or("");
        for (const auto& name : zipNames(zips())) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08X", Crc32OfFile(zips() / name).crc);
            EXPECT_NE(sfv.find(name + " " + crc + "\r\n"), std::string::npos) << name << " in\n" << sfv;
        }
    }

    void expectUnpacksToTheSource()
    {
        if (std::system("command -v unace >/dev/null 2>&1") != 0)
            return; // the zips' volumes are compared with a run's above
        const fs::path only = dir.folder("zips-only");
        for (const auto& name : zipNames(zips()))
            fs::copy_file(zips() / name, only / name);
        const fs::path out = dir.folder("out");
        UnpackRelease(only, out, "unace x -y");
        EXPECT_EQ(acetest::treeDifference(source, out / "demo"), "");
    }

    void expectFinishedLikeAWholeRun(const RunResult& finished)
    {
        EXPECT_FALSE(finished.stoppedByCheck);
        EXPECT_EQ(finished.end, (EndDecision{EndDecision::Kind::CloseWindow, kExitOk, {}, {}}));
        EXPECT_EQ(view.fileLabel, "Ripping complete");
        EXPECT_FALSE(fs::exists(work())) << "the work folder goes with its record";
        const auto names = zipNames(zips());
        ASSERT_EQ(names.size(), kZips);
        expectWorkingCopyTimesOfTheRun(names);
        expectChecksumsOfEveryZip("demo");
        expectUnpacksToTheSource();
        expectSameRelease(zips(), wholeRun());
    }

    ScriptedArchiver archiver;
};

// Fills the drive but for `pages` of room.
fs::path fillAllBut(const fs::path& drive, uint64_t pages)
{
    struct statvfs info {};
    EXPECT_EQ(::statvfs(drive.c_str(), &info), 0);
    const uint64_t free = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    fs::path filler = drive / "filler";
    EXPECT_TRUE(writeBytes(filler, std::string(free - pages * kPage, 'x')));
    return filler;
}

} // namespace

TEST_F(FinishRun, AZipFolderThatFilledAtZipFourIsFinishedOnceItHasRoom)
{
    const SmallDrive small(zips(), 1 << 20);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    const fs::path filler = fillAllBut(small.path(), 3);
    interruptedRun(writer);
    EXPECT_EQ(zipNames(zips()), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));

    // Still full: the finish is refused before it writes anything.
    const RunResult full = finish();
    EXPECT_EQ(full.end.exitStatus, kExitJobIncomplete);
    EXPECT_TRUE(full.end.reason.starts_with("the zip folder " + zips().string() + " has room for ")) << full.end.reason;
    EXPECT_EQ(volumesLeft().size(), kZips - 3);

    fs::remove(filler);
    expectFinishedLikeAWholeRun(finish());
}

TEST_F(FinishRun, AReleaseAbortedAtZipFourIsFinished)
{
    abortedRun();
    expectFinishedLikeAWholeRun(finish());
}

// The names carry the date of the run, not of the finish; the comment
// and the checksum file are the run's too, whatever the window has chosen
// since, and the window's choices come back after.
TEST_F(FinishRun, ADatedRunFinishedOnALaterDayKeepsItsDateAndSettings)
{
    state.session.launchMode = LaunchMode::UnattendedDated;
    abortedRun();
    state.settings.zipCommentOn = false;
    state.settings.checksumFileOn = false;
    FixedClock nextYear(2027, 1, 4);
    const RunResult finished = finish(nextYear);
    EXPECT_FALSE(state.settings.zipCommentOn);
    EXPECT_FALSE(state.settings.checksumFileOn);
    const auto last = ReadZip(zips() / "demo12212612.zip");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->comment, "a comment\r\n");
    EXPECT_EQ(finished.end.exitStatus, kExitOk) << finished.end.reason;
    std::vector<std::string> expected;
    for (size_t k = 1; k <= kZips; ++k)
        expected.push_back("demo122126" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".zip");
    EXPECT_EQ(zipNames(zips()), expected);
    EXPECT_TRUE(fs::exists(zips() / "demo122126.sfv"));
    expectChecksumsOfEveryZip("demo122126");
}

namespace {

// A change to the interrupted run's files that refuses its finish, and
// its undoing; made on a copy of the work folder whose files are links to
// the run's (the same inodes and times).
struct Refusal {
    const char* name;
    std::function<void(const fs::path& work, const fs::path& zips, const fs::path& user)> change;
    std::function<void(const fs::path& zips, const fs::path& user)> undo;
    // The reason, its paths relative to the test folder, "@" standing for it.
    std::string reason;
    bool needsRoot = false;
};

std::string withFolder(std::string text, const fs::path& folder)
{
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, folder.string());
    return text;
}

void replaceFile(const fs::path& file, const std::string& bytes)
{
    fs::remove(file);
    ASSERT_TRUE(writeBytes(file, bytes));
}

const Refusal kRefusals[] = {
    {"AChangedVolume",
     [](const fs::path& work, const fs::path&, const fs::path&) { replaceFile(work / "demo.c05", "x"); }, nullptr,
     "the volume @/copy/demo.c05 changed since the run: run the job again"},
    {"AChangedNfo",
     [](const fs::path&, const fs::path&, const fs::path& user) {
         ASSERT_TRUE(writeBytes(user / "demo.nfo", "another nfo\r\n"));
     },
     [](const fs::path&, const fs::path& user) { ASSERT_TRUE(writeBytes(user / "demo.nfo", "nfo\r\n")); },
     "the nfo changed since the run: the zips would differ from those already made"},
    {"AMissingZipWhoseVolumeIsGone",
     [](const fs::path&, const fs::path& zips, const fs::path&) { fs::rename(zips / "demo02.zip", zips / "aside"); },
     [](const fs::path& zips, const fs::path&) { fs::rename(zips / "aside", zips / "demo02.zip"); },
     "demo02.zip is missing from the zip folder and its volume was deleted: run the job again"},
    {"ANamedZipReplacedByAnother",
     [](const fs::path&, const fs::path& zips, const fs::path&) {
         fs::rename(zips / "demo03.zip", zips / "aside");
         fs::copy_file(zips / "aside", zips / "demo03.zip");
     },
     [](const fs::path& zips, const fs::path&) { fs::rename(zips / "aside", zips / "demo03.zip"); },
     "@/zips/demo03.zip is not the zip the run made of a volume it deleted: run the job again"},
    {"ARecordOfAnotherUser",
     [](const fs::path& work, const fs::path&, const fs::path&) {
         const fs::path record = ReleaseRecordPath(work);
         const auto bytes = readBytes(record);
         ASSERT_TRUE(bytes);
         replaceFile(record, *bytes);
         ASSERT_EQ(::chown(record.c_str(), 12345, 12345), 0);
     },
     nullptr, "the record @/copy/.zarvo32-release belongs to another user", true},
    {"AFolderWithoutARecord",
     [](const fs::path& work, const fs::path&, const fs::path&) { fs::remove(ReleaseRecordPath(work)); }, nullptr,
     "@/copy holds no record of a set: run the job again"},
};

} // namespace

// One interrupted run; each row changes a copy of it and is refused with
// its reason, unattended with status 1, and nothing of the release moves.
TEST_F(FinishRun, WhatNoLongerMatchesTheRecordRefusesTheFinish)
{
    abortedRun();
    const auto zipsBefore = FileNamesIn(zips());
    for (const Refusal& row : kRefusals) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && ::geteuid() != 0)
            continue; // only root can give a file to another user
        const fs::path copy = dir.path() / "copy";
        fs::remove_all(copy);
        fs::create_directory(copy);
        fs::permissions(copy, fs::perms::owner_all);
        for (const auto& file : fs::directory_iterator(work()))
            fs::create_hard_link(file.path(), copy / file.path().filename());
        row.change(copy, zips(), dir.path() / "user");

        const std::string reason = withFolder(row.reason, dir.path());
        const FinishLoad load = LoadReleaseToFinish(copy);
        if (!load.release) {
            EXPECT_EQ(load.refusal, reason);
        } else {
            RunContext context{load.release->job, state, places, view};
            RunPorts ports{dialogs, launcher, processes, writer, clock, sound};
            const RunResult refused = FinishRelease(*load.release, context, ports);
            EXPECT_EQ(refused.end.exitStatus, kExitJobIncomplete);
            EXPECT_EQ(refused.end.kind, EndDecision::Kind::EndNow);
            EXPECT_TRUE(refused.end.reason.starts_with(reason + "; ")) << refused.end.reason;
        }
        if (row.undo)
            row.undo(zips(), dir.path() / "user");
        EXPECT_EQ(FileNamesIn(zips()), zipsBefore);
        EXPECT_EQ(volumesLeft().size(), kZips - 3);
    }
    // The run's own folder, untouched by every row, still finishes.
    EXPECT_EQ(finish().end.exitStatus, kExitOk);
}

// Attended, a name the finish writes held by a file the run did not make
// is the run's own question: Cancel refuses, OK writes over it.
TEST_F(FinishRun, AnAttendedFinishAsksBeforeWritingOverAFileItDidNotMake)
{
    abortedRun();
    state.session.launchMode = LaunchMode::Interactive;
    dir.file("zips/demo05.zip", "not a zip of the run");
    dialogs.answerMessage(Button::Cancel);
    const RunResult cancelled = finish();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, std::string(kDuplicateZipName) + "\n\ndemo05.zip");
    EXPECT_EQ(view.fileLabel, "Failed");
    EXPECT_EQ(view.hintLine, "zips of the name exist; not overwritten\n9 volumes remain in " + work().string());
    EXPECT_EQ(readBytes(zips() / "demo05.zip"), "not a zip of the run");
    EXPECT_EQ(cancelled.end, EndDecision{});

    dialogs.answerMessage(Button::Ok);
    finish();
    EXPECT_EQ(view.fileLabel, "Ripping complete");
    EXPECT_EQ(zipNames(zips()).size(), kZips);
    EXPECT_TRUE(ReadZip(zips() / "demo05.zip"));
    EXPECT_FALSE(fs::exists(work()));
}

// A zip named by the run whose line never reached the record (the run
// ended between the two) begins with its volume, which is still there:
// it is made again. One that begins with another volume is not the run's.
TEST_F(FinishRun, AZipNamedBeforeItsLineReachedTheRecordIsMadeAgain)
{
    abortedRun();
    const auto zipOf = [&](const std::string& zip, const std::string& volume) {
        const ZipRequest request{(zips() / zip).string(), {{(work() / volume).string(), volume}}, "", {}, false};
        ASSERT_TRUE(writer.write(request, {}).written());
    };
    zipOf("demo04.zip", "demo.c02");
    zipOf("demo05.zip", "demo.c02");
    const RunResult refused = finish();
    EXPECT_TRUE(refused.end.reason.starts_with("the zip folder " + zips().string() +
                                               " holds demo05.zip, which the run did not make"))
        << refused.end.reason;

    zipOf("demo05.zip", "demo.c03");
    EXPECT_EQ(finish().end.exitStatus, kExitOk);
    expectSameRelease(zips(), wholeRun());
}

// The list of the File menu, and "Delete volumes": that folder goes, and
// nothing beside it.
TEST_F(FinishRun, DeleteVolumesRemovesOnlyThatFolder)
{
    abortedRun();
    const fs::path other = dir.folder("drive/Zarvo002");
    dir.file("drive/Zarvo002/demo.ace", "another run's volume");
    dir.file("drive/notes.txt", "mine");

    const auto releases = FinishableReleases((dir.path() / "drive").string());
    ASSERT_EQ(releases.size(), 1u) << "Zarvo002 holds no record";
    EXPECT_EQ(releases[0].workFolder, work());
    EXPECT_EQ(releases[0].archiveName, "demo");
    EXPECT_EQ(releases[0].zipFolder, zips().string());
    EXPECT_EQ(releases[0].volumesLeft, static_cast<int>(kZips - 3));
    uint64_t bytes = 0;
    for (const auto& volume : volumesLeft())
        bytes += fs::file_size(work() / volume);
    EXPECT_EQ(releases[0].bytesLeft, bytes);
    EXPECT_EQ(releases[0].zipsInPlace, 3);
    // A zip of the name that the run did not make no longer counts.
    // Made beside it before it goes, so that it cannot get its inode back.
    const fs::path first = zips() / zipNames(zips()).front();
    const fs::path copy = dir.path() / "drive/copy.zip";
    fs::copy_file(first, copy);
    fs::rename(copy, first);
    EXPECT_EQ(FinishableReleases((dir.path() / "drive").string()).at(0).zipsInPlace, 2);

    EXPECT_EQ(DeleteWorkVolumes(work()), std::nullopt);
    EXPECT_FALSE(fs::exists(work()));
    EXPECT_EQ(FileNamesIn(other), std::vector<std::string>{"demo.ace"});
    EXPECT_EQ(readBytes(dir.path() / "drive/notes.txt"), "mine");
    EXPECT_EQ(zipNames(zips()).size(), 3u);
    EXPECT_TRUE(FinishableReleases((dir.path() / "drive").string()).empty());
}

// A file the run did not make stays, and so does its folder.
TEST_F(FinishRun, DeleteVolumesLeavesWhatTheRunDidNotMake)
{
    abortedRun();
    fs::create_directory_symlink(dir.path() / "user", work() / "link");
    EXPECT_EQ(DeleteWorkVolumes(work()), (work() / "link").string() + " stays: it is not a file the run made");
    EXPECT_EQ(FileNamesIn(work()), std::vector<std::string>{"link"});
    EXPECT_TRUE(fs::exists(dir.path() / "user/demo.nfo"));
}

namespace {

// A record of a job whose nfo is relative to the job's folder.
ReleaseRecord recordOfJob()
{
    PackagingJob job;
    job.setSourcePath("/data/src");
    job.setNfoPath("rel.nfo");
    job.setArchiveName("demo");
    ReleaseRecord record;
    record.scriptLines = ScriptLines(job, std::tm{});
    record.resolveFrom = "/jobs";
    record.archiver = Archiver::Ace;
    record.zipFolder = "/zips";
    record.zipCount = 1;
    record.volumes = {{"demo.ace", 1000, 1, 1}};
    return record;
}

struct LoadCase {
    const char* name;
    std::function<void(const fs::path& work)> change;
    std::string refusal; // "@" for the work folder; empty: the load passes
};

const LoadCase kLoads[] = {
    {"AsTheRunLeftIt", [](const fs::path&) {}, ""},
    {"AFolderOthersCanWrite", [](const fs::path& work) { ::chmod(work.c_str(), 0770); },
     "the work folder @ can be written by other users"},
    {"ARecordThatIsALink",
     [](const fs::path& work) {
         fs::rename(ReleaseRecordPath(work), work / "elsewhere");
         fs::create_symlink(work / "elsewhere", ReleaseRecordPath(work));
     },
     "the record @/.zarvo32-release is not a regular file"},
    {"AJobCutShort",
     [](const fs::path& work) {
         ReleaseRecord record = recordOfJob();
         record.scriptLines.resize(2);
         ASSERT_EQ(WriteReleaseRecord(work, record), 0);
     },
     "the job in the record @/.zarvo32-release cannot be read: line 3: the script ends early"},
};

} // namespace

// The record is read only as the run left it, and gives back the job the
// run started with.
TEST(FinishLoad, TakesTheRecordOnlyAsTheRunLeftIt)
{
    for (const LoadCase& row : kLoads) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const fs::path work = dir.folder("Zarvo001");
        ::chmod(work.c_str(), 0700);
        ASSERT_EQ(WriteReleaseRecord(work, recordOfJob()), 0);
        row.change(work);
        const FinishLoad load = LoadReleaseToFinish(work);
        EXPECT_EQ(load.refusal, withFolder(row.refusal, work));
        ASSERT_EQ(load.release.has_value(), row.refusal.empty());
        if (!load.release)
            continue;
        EXPECT_EQ(load.release->workFolder, work);
        EXPECT_EQ(load.release->job.archiver(), Archiver::Ace);
        EXPECT_EQ(load.release->job.archiveName(), "demo");
        EXPECT_EQ(load.release->job.resolved(load.release->job.nfoPath()), "/jobs/rel.nfo");
        EXPECT_EQ(load.release->record, ReadReleaseRecord(work).record);
    }
}
