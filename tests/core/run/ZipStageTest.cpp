#include "run/ZipStage.h"

#include <gtest/gtest.h>

#include <map>
#include <zip.h>
#include <zlib.h>

#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <regex>
#include <system_error>

#include "Fakes.h"
#include "GapWriter.h"
#include "NamingHookWriter.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "TightAddressSpace.h"
#include "ZipContents.h"
#include "extras/Nfo.h"
#include "job/ProgramVersion.h"
#include "job/ScriptFile.h"
#include "platform/FileStamp.h"
#include "platform/TextFile.h"
#include "run/ChecksumFile.h"
#include "run/PackagingRun.h"
#include "run/ReleaseRecord.h"
#include "run/RunAbort.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> contentsOf(const fs::path& folder)
{
    // The map is sorted by name, so two snapshots compare equal whatever order the folder was
    // listed in. A file that cannot be read counts as empty.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            files[e.path().filename().string()] = readBytes(e.path()).value_or("");
    return files;
}

// Remembers every value the bar and the file label were given.
// The zip folder's checksum file as `cksfv -f` checks it: 0 when every
// file it names is there with its CRC.
int cksfvStatus(const fs::path& folder, const std::string& sfvName)
{
    // The checksum file names the zips without a folder, so the check has to run inside it. The cd
    // affects the shell that system starts, not the test process.
    const std::string cmd = "cd '" + folder.string() + "' && cksfv -q -f '" + sfvName + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

bool cksfvInstalled()
{
    // The shell's own lookup answers whether the program can be found, so the test that needs it
    // can skip instead of failing.
    return std::system("command -v cksfv > /dev/null 2>&1") == 0;
}

uint32_t crcOf(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string crcLine(const fs::path& zip)
{
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(crcOf(readBytes(zip).value_or(""))));
    return zip.filename().string() + " " + hex + "\r\n";
}

// Keeps the whole history of values, so a test can check the order of updates and find repeats.
// Each override stores the value and then calls the base, whose own recording goes on as before.
struct BarRecordingView : RecordingRunView {
    void setProgressValue(int v) override
    {
        barValues.push_back(v);
        RecordingRunView::setProgressValue(v);
    }
    void setFileLabel(const std::string& t) override
    {
        fileLabels.push_back(t);
        RecordingRunView::setFileLabel(t);
    }
    std::vector<int> barValues;
    std::vector<std::string> fileLabels;
};

class ZipStageTest : public testing::Test {
protected:
    ZipStageTest()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        work = dir.folder("work");
        zips = dir.folder("zips");
        job.setArchiveName("demo");
        job.setZipFolder(zips.string());
        // The second line has blank fields on both sides of the slash, which automatic numbering
        // fills in.
        job.setDizPath(dir.file("user/file_id.diz", "Demo release\r\nDisk [  /  ]\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "The demo\r\n").string());
        job.setVolumeSize(3);
        state.session.savedSourcePath = "/src/demo";
        writer.setCompressionLevel(6);
    }

    // n volumes of the given size in the work folder, in the archiver's order.
    void volumes(int n, size_t size = 20000)
    {
        // The names are replaced, so a test can call this again for its next run. Each file's
        // noise is seeded with its volume number, so a test can compute the expected bytes again
        // and would notice two volumes swapped.
        names.clear();
        for (int i = 1; i <= n; ++i) {
            names.push_back("demo.part" + std::to_string(i) + ".rar");
            writeNoiseFile(work / names.back(), size, static_cast<uint32_t>(i));
        }
        // The stage numbers its zips from this count, so it has to agree with the names made
        // above.
        state.run.zipCount = static_cast<int16_t>(n);
    }

    ZipStageResult runStage() { return ZipStage(run, writer, clock).run(work, names); }

    // The set of the work folder as a finish takes it up: its record, and
    // which volumes went once their zips were named.
    ZipStageResume resumeOfWork() const
    {
        const ReleaseRecordRead read = ReadReleaseRecord(work);
        EXPECT_TRUE(read.record) << read.reason;
        ZipStageResume resume{read.record.value_or(ReleaseRecord{}), {}};
        for (const RecordedVolume& volume : resume.record.volumes)
            resume.zipped.push_back(!fs::exists(work / volume.name));
        return resume;
    }

    // A zip that cannot be read is reported here and stands as an empty one, so the checks after
    // it still run.
    ZipContents zip(const std::string& name) const
    {
        auto z = ReadZip(zips / name);
        EXPECT_TRUE(z.has_value()) << name;
        return z.value_or(ZipContents{});
    }

    // The path is set with or without a slash at its end; both spellings have to put the same two
    // files into the zips.
    void extraFolder(bool trailingSlash)
    {
        dir.file("user/extras/a.txt", "a");
        dir.file("user/extras/b.txt", "b");
        job.setExtraKind(ExtraKind::Directory);
        job.setExtraPath((dir.path() / "user/extras").string() + (trailingSlash ? "/" : ""));
    }

    // Declared first and so destroyed last: the folders are still there while the writer and the
    // other members go.
    TempDir dir;
    ProgramPlaces places;
    fs::path work, zips;
    PackagingJob job;
    JobState state;
    BarRecordingView view;
    // Built from the four members above, which therefore have to be declared before it.
    RunContext run{job, state, places, view};
    ParallelZipWriter writer;
    // 5 September 1998 gives the stamp 09598 in zip names and the date 1998-09-05 in checksum
    // files.
    FixedClock clock{1998, 9, 5};
    std::vector<std::string> names;
};

TEST_F(ZipStageTest, EveryZipHoldsVolumeDizNfoAndExtraInThatOrder)
{
    for (bool trailingSlash : {false, true}) {
        SCOPED_TRACE(trailingSlash ? "extra folder with /" : "extra folder without /");
        extraFolder(trailingSlash);
        volumes(3);
        ASSERT_EQ(runStage(), ZipStageResult{});
        for (int k = 1; k <= 3; ++k) {
            const auto z = zip("demo0" + std::to_string(k) + ".zip");
            EXPECT_EQ(z.names(), (std::vector<std::string>{names[k - 1], "file_id.diz", "demo.nfo", "a.txt", "b.txt"}));
            EXPECT_EQ(z.entries[0].bytes, noiseBytes(20000, static_cast<uint32_t>(k)));
            EXPECT_EQ(z.find("file_id.diz")->bytes, "Demo release\r\nDisk [  /  ]\r\n");
            EXPECT_NE(z.find("demo.nfo")->bytes.find(kNfoTagLine), std::string::npos);
            for (const auto& e : z.entries)
                EXPECT_EQ(e.method, e.name == "demo.nfo" ? ZIP_CM_DEFLATE : ZIP_CM_STORE)
                    << e.name << ": only the nfo's tag line shrinks";
        }
        EXPECT_TRUE(VolumesIn(work).empty());
        EXPECT_EQ(view.progress, 0);
        fs::remove_all(zips);
        fs::create_directories(zips);
    }
}

TEST_F(ZipStageTest, FirstZipOnlyKeepsNfoAndExtraForZipOneAndNumbersTheDiz)
{
    extraFolder(false);
    job.setExtraFirstZipOnly(1);
    job.setDizAutoNumber(true);
    job.setDizLine("2");
    // Counted from 1, column 7 of "Disk [  /  ]" is the first blank after the bracket, so zip 1 of
    // 3 reads "Disk [01/03]".
    job.setDizColumn("7");
    volumes(3);
    ASSERT_EQ(runStage(), ZipStageResult{});

    EXPECT_EQ(zip("demo01.zip").names(),
              (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo", "a.txt", "b.txt"}));
    // The limit to the first zip covers the nfo and the extra files; the diz still goes into each
    // zip.
    EXPECT_EQ(zip("demo02.zip").names(), (std::vector<std::string>{names[1], "file_id.diz"}));
    EXPECT_EQ(zip("demo03.zip").names(), (std::vector<std::string>{names[2], "file_id.diz"}));
    EXPECT_NE(zip("demo01.zip").find("file_id.diz")->bytes.find("01/03"), std::string::npos);
    EXPECT_NE(zip("demo03.zip").find("file_id.diz")->bytes.find("03/03"), std::string::npos);
}

// The diz and nfo copies carry the user's files' modes; the time of the
// user's file when the copy holds its bytes, else the time it was made.
TEST_F(ZipStageTest, DizAndNfoTakeTheModeOfTheUsersFileAndATimeByWhetherTheyWereChanged)
{
    // Far enough in the past that a time kept from the user's file cannot be taken for one given
    // during the test.
    const std::time_t old = 1000000000;
    const auto setModeAndTime = [&](const std::string& file, fs::perms mode) {
        fs::permissions(file, mode);
        // The two entries are the access time and the modification time, both set to the same
        // second.
        const timespec times[2] = {{old, 0}, {old, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // Serves twice: as the input of the round where the nfo is already tagged, and as the expected
    // bytes of both rounds.
    const std::string taggedNfo = "The demo\r\n\r\n" + kNfoTagLine + "\r\n";
    for (const bool numbered : {false, true}) {
        SCOPED_TRACE(numbered ? "numbered diz, nfo tagged by the run" : "diz and already tagged nfo copied");
        job.setDizAutoNumber(numbered);
        job.setDizLine("2");
        job.setDizColumn("7");
        job.setNfoPath(dir.file("user/demo.nfo", numbered ? "The demo\r\n" : taggedNfo).string());
        setModeAndTime(job.dizPath(), fs::perms(0640));
        // The two files get different modes, so a mix-up between them would show.
        setModeAndTime(job.nfoPath(), fs::perms(0604));
        volumes(1);
        // Read before the stage starts, so a file made during the run cannot have an earlier time.
        const std::time_t before = std::time(nullptr);
        ASSERT_EQ(runStage(), ZipStageResult{});
        const auto z = zip("demo.zip");
        ASSERT_EQ(z.names(), (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo"}));
        // The value is the regular file type, 0100000, plus the permission bits 0640.
        EXPECT_EQ(z.find("file_id.diz")->mode, 0100640u);
        EXPECT_EQ(z.find("demo.nfo")->mode, 0100604u);
        EXPECT_EQ(z.find("demo.nfo")->bytes, taggedNfo) << "an nfo already tagged is copied as it is";
        for (const char* name : {"file_id.diz", "demo.nfo"}) {
            // An entry without a Unix time reads as 0, which fails either check below.
            const uint32_t time = z.find(name)->unixTime.value_or(0);
            if (numbered)
                EXPECT_GE(time, static_cast<uint32_t>(before)) << name;
            else
                EXPECT_EQ(time, static_cast<uint32_t>(old)) << name;
        }
        fs::remove(zips / "demo.zip");
    }
}

TEST_F(ZipStageTest, ExtraFileIsAddedByItself)
{
    job.setExtraKind(ExtraKind::File);
    // The entry has to appear under the file's bare name, in its own upper case and without the
    // user's folder.
    job.setExtraPath(dir.file("user/READ.ME", "read me").string());
    volumes(1);
    ASSERT_EQ(runStage(), ZipStageResult{});
    EXPECT_EQ(zip("demo.zip").names(), (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo", "READ.ME"}));
}

TEST_F(ZipStageTest, LevelNineWithZipExtraAndTheCommentsBytesOnEveryZip)
{
    writer.setCompressionLevel(9);
    // Block art in code page 437 with colour escapes, as comment files hold.
    const std::string comment =
        "\xDB\xDB\xB2\xB1\xB0 \x1B[1;33mZarvo\x1B[0m \xB0\xB1\xB2\xDB\xDB\r\n\xC8\xCD\xBC\x80\xFF\r\n";
    state.settings.zipCommentOn = true;
    state.settings.zipCommentPath = dir.file("user/comment.txt", comment).string();
    volumes(3);
    ASSERT_EQ(runStage(), ZipStageResult{});
    // The comment is compared byte for byte, so a conversion to another character set or a change
    // of its line ends would fail here.
    for (const char* name : {"demo01.zip", "demo02.zip", "demo03.zip"}) {
        const auto z = zip(name);
        EXPECT_EQ(z.comment, comment) << name;
        EXPECT_EQ(z.find("demo.nfo")->method, ZIP_CM_DEFLATE) << name;
        // In the zip format two flag bits of a deflated entry tell the level used; the value 2
        // means maximum compression. Stored entries leave them at 0.
        for (const auto& e : z.entries)
            EXPECT_EQ(e.levelFlags, e.method == ZIP_CM_DEFLATE ? 2 : 0) << name << " " << e.name;
        // An outside program reads each zip too and checks the CRC of every entry, so the test
        // does not rest on one reader alone.
        const std::string test = "unzip -tqq '" + (zips / name).string() + "' > /dev/null";
        EXPECT_EQ(std::system(test.c_str()), 0) << name;
    }
}

TEST_F(ZipStageTest, ACommentThatCannotBeWrittenAsItIsFailsBeforeAnyZip)
{
    state.settings.zipCommentOn = true;
    const struct {
        const char* what;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", (dir.path() / "user/gone.txt").string(), "No such file or directory"},
        {"a folder", dir.folder("user/folder.txt").string(), "Is a directory"},
        {"over the limit", dir.file("user/long.txt", std::string(32001, 'c')).string(), "32000"},
        {"the end signature", dir.file("user/sig.txt", std::string("art PK\x05\x06 art", 12)).string(), "PK 05 06"},
    };
    volumes(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state.settings.zipCommentPath = c.path;
        const auto result = runStage();
        EXPECT_EQ(result.end, ZipStageEnd::ZipFailure);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        EXPECT_TRUE(FileNamesIn(zips).empty());
        EXPECT_EQ(VolumesIn(work), names);
    }
    state.settings.zipCommentPath = dir.file("user/limit.txt", std::string(32000, '\xB0')).string();
    ASSERT_EQ(runStage(), ZipStageResult{});
    EXPECT_EQ(zip("demo02.zip").comment, std::string(32000, '\xB0'));
}

TEST_F(ZipStageTest, ZipNames)
{
    struct Case {
        const char* what;
        int volumeSize;
        int count;
        bool three;
        LaunchMode mode;
        std::vector<std::string> zipNames;
    } cases[] = {
        {"two digits", 3, 3, false, LaunchMode::Interactive, {"demo01.zip", "demo02.zip", "demo03.zip"}},
        {"three digits", 3, 2, true, LaunchMode::Interactive, {"demo001.zip", "demo002.zip"}},
        {"single volume", 3, 1, false, LaunchMode::Interactive, {"demo.zip"}},
        {"dated", 3, 2, false, LaunchMode::UnattendedDated, {"demo0959801.zip", "demo0959802.zip"}},
        {"dated single", 3, 1, false, LaunchMode::UnattendedDated, {"demo09598.zip"}},
        {"volume size 0", 0, 2, false, LaunchMode::Interactive, {"demo.zip"}},
    };
    const int lastZipIndex[] = {3, 2, 1, 2, 1, 1};
    size_t row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(zips);
        fs::create_directories(zips);
        job.setVolumeSize(c.volumeSize);
        state.run.threeDigitNumbers = c.three;
        state.session.launchMode = c.mode;
        volumes(c.count);
        const ZipStageResult result = runStage();
        ASSERT_EQ(result.end, ZipStageEnd::Complete) << result.reason;
        EXPECT_EQ(result.dateStamp, c.mode == LaunchMode::UnattendedDated ? "09598" : "");
        EXPECT_EQ(FileNamesIn(zips), c.zipNames);
        EXPECT_EQ(view.zipNameLabel, c.zipNames.back());
        EXPECT_EQ(view.zipCountLabel, " " + std::to_string(lastZipIndex[row++]) + " of " + std::to_string(c.count));
        EXPECT_TRUE(VolumesIn(work).empty());
    }
    // Size 0: every file the archiver wrote went into the one zip, written once.
    EXPECT_EQ(zip("demo.zip").names(), (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo", names[1]}));
    EXPECT_EQ(zip("demo.zip").entries[3].bytes, noiseBytes(20000, 2));
}

TEST_F(ZipStageTest, AZipOfTheSameNameIsReplacedWhole)
{
    const auto old = dir.file("old/demo.part1.rar", "the volume of an earlier set");
    // The older zip holds a volume under another name, demo.part01.rar. Had the stage added to the
    // zip instead of replacing it, that entry would still be listed.
    ASSERT_TRUE(writer.write({(zips / "demo01.zip").string(), {{old.string(), "demo.part01.rar"}}, {}}, {}).written());
    volumes(2);
    ASSERT_EQ(runStage(), ZipStageResult{});
    EXPECT_EQ(zip("demo01.zip").names(), (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo"}));
}

// An item of another item's name would take its place on unpacking: the
// zip fails before it is begun, and the volume stays.
TEST_F(ZipStageTest, TwoItemsOfOneNameFailTheZipAndKeepTheVolume)
{
    const struct {
        const char* what;
        const char* extra;  // in the extra folder
        const char* nfo;    // the nfo's name
        const char* shared; // the volume or working file it meets
    } cases[] = {
        {"an extra of the volume's name in other case", "DEMO.Part1.RAR", "demo.nfo", "demo.part1.rar"},
        {"an extra named like the diz", "File_Id.diz", "demo.nfo", "file_id.diz"},
        {"an nfo of the volume's name", "a.txt", "demo.part1.rar", "demo.part1.rar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir user;
        user.file(std::string("extras/") + c.extra, "extra");
        job.setExtraKind(ExtraKind::Directory);
        job.setExtraPath((user.path() / "extras").string());
        job.setNfoPath(user.file(c.nfo, "nfo\r\n").string());
        volumes(2);
        const auto result = runStage();
        EXPECT_EQ(result.end, ZipStageEnd::ZipFailure);
        EXPECT_NE(result.reason.find("two files of demo01.zip have one name"), std::string::npos) << result.reason;
        EXPECT_NE(result.reason.find(c.shared), std::string::npos) << result.reason;
        EXPECT_EQ(VolumesIn(work), names);
        EXPECT_EQ(readBytes(work / names[0]), noiseBytes(20000, 1));
        EXPECT_TRUE(FileNamesIn(zips).empty());
    }
}

TEST_F(ZipStageTest, AbortDuringZipTwoOfFiveKeepsZipOneAndTheRemainingVolumes)
{
    volumes(5, 3000000);
    // The click comes as zip 2 is written.
    writer.setWriteObserver([&](uint64_t) {
        if (state.run.zipIndex == 2 && !state.run.abortRequested)
            AbortRun(view, state, writer);
    });
    const auto result = runStage();
    ASSERT_EQ(result.end, ZipStageEnd::ZipFailure);
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);

    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo01.zip"});
    const auto z1 = zip("demo01.zip");
    EXPECT_EQ(z1.names(), (std::vector<std::string>{names[0], "file_id.diz", "demo.nfo"}));
    EXPECT_EQ(z1.entries[0].bytes, noiseBytes(3000000, 1));
    EXPECT_EQ(VolumesIn(work), (std::vector<std::string>(names.begin() + 1, names.end())));

    const EndDecision end = ZipFailureExit(run, result.reason);
    EXPECT_EQ(end, EndDecision{});
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(state.run.zipIndex, 0);
    EXPECT_EQ(state.run.zipCount, 0);
    EXPECT_EQ(view.sourcePanel, "/src/demo");

    // The next run forgets the request as it starts and zips at once.
    writer.setWriteObserver(nullptr);
    ForgetAbort(state);
    state.run.zipCount = 5;
    names.erase(names.begin());
    ASSERT_EQ(runStage(), ZipStageResult{});
}

// The last look before a volume is deleted: a volume changed after its
// zip was checked, or a zip that is no longer the file written at its
// name, keeps the volume and fails the run with the file named.
TEST_F(ZipStageTest, AVolumeOrZipChangedBeforeTheDeleteKeepsTheVolumeAndFailsTheRun)
{
    const auto unfinishedZip = [this] {
        for (const auto& name : FileNamesIn(zips))
            if (name.starts_with("demo01.zip.") && name.ends_with(".partial"))
                return zips / name;
        return fs::path();
    };
    const fs::path volume = work / "demo.part1.rar";
    const struct {
        const char* what;
        bool afterNaming;
        std::function<void()> change;
        ZipStageEnd end;
        std::string reason;
        size_t volumesLeft;
    } cases[] = {
        {"a volume appended to", false,
         [&] { ASSERT_TRUE(writeBytes(volume, readBytes(volume).value_or("") + "more")); }, ZipStageEnd::RunFailure,
         "the volume " + volume.string() + " was kept: it changed after its zip was checked", 1},
        {"a volume truncated", false, [&] { fs::resize_file(volume, 100); }, ZipStageEnd::RunFailure,
         "the volume " + volume.string() + " was kept: it changed after its zip was checked", 1},
        {"a volume written over in place", false,
         [&] {
             const int fd = ::open(volume.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "changed", 7, 10), 7);
             ::close(fd);
         },
         ZipStageEnd::RunFailure, "the volume " + volume.string() + " was kept: it changed after its zip was checked",
         1},
        {"the unfinished zip put aside and another file at its name", false,
         [&] {
             const fs::path unfinished = unfinishedZip();
             ASSERT_FALSE(unfinished.empty());
             fs::rename(unfinished, zips / "aside");
             ASSERT_TRUE(writeBytes(unfinished, "not the zip"));
         },
         ZipStageEnd::ZipFailure,
         "cannot name the finished zip demo01.zip: it is not the file that was written and checked", 2},
        {"another file renamed over the zip after its name", true,
         [&] {
             ASSERT_TRUE(writeBytes(zips / "other", "not the zip"));
             fs::rename(zips / "other", zips / "demo01.zip");
         },
         ZipStageEnd::RunFailure,
         "the volume " + volume.string() + " was kept: " + (zips / "demo01.zip").string() +
             " is not the zip that was written and checked",
         1},
    };
    NamingHookWriter hooks(writer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(zips);
        fs::create_directories(zips);
        volumes(2);
        const std::vector<std::string> all = names;
        hooks.beforeNaming = c.afterNaming ? std::function<void()>() : c.change;
        hooks.afterNaming = c.afterNaming ? c.change : std::function<void()>();
        const ZipStageResult result = ZipStage(run, hooks, clock).run(work, names);
        EXPECT_EQ(result.end, c.end);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(VolumesIn(work), std::vector<std::string>(all.begin(), all.begin() + c.volumesLeft));
    }
}

// A batch whose names are slow to come (a slow disk) holds the stage up:
// the zips waiting are never more than the batch being named and the next.
TEST_F(ZipStageTest, AtMostTwoBatchesOfZipsWaitForTheirNames)
{
    const size_t zipCount = 2 * kZipsNamedTogether + 8;
    volumes(static_cast<int>(zipCount), 100);
    NamingHookWriter hooks(writer);
    std::mutex mutex;
    std::condition_variable opened;
    size_t batchesHeld = 0, batchesLetGo = 0, written = 0, mostUnfinished = 0;
    const auto letGo = [&](size_t upTo) {
        const std::lock_guard lock(mutex);
        batchesLetGo = std::max(batchesLetGo, upTo);
        opened.notify_all();
    };
    // Each batch waits until the stage waits for it (it handles the window's
    // events outside a write), or until the last zip is written.
    hooks.beforeNaming = [&] {
        std::unique_lock lock(mutex);
        const size_t mine = batchesHeld++;
        opened.wait(lock, [&] { return batchesLetGo > mine || written == zipCount; });
    };
    view.onProcessEvents = [&] {
        if (!hooks.writing)
            letGo(batchesHeld);
    };
    hooks.afterWrite = [&] {
        size_t unfinished = 0;
        for (const auto& name : FileNamesIn(zips))
            unfinished += name.ends_with(".partial") ? 1 : 0;
        {
            const std::lock_guard lock(mutex);
            ++written;
            mostUnfinished = std::max(mostUnfinished, unfinished);
        }
        // Beyond the bound: every batch may go, so that the stage ends.
        if (unfinished > 2 * kZipsNamedTogether)
            letGo(zipCount);
        opened.notify_all();
    };
    ASSERT_EQ(ZipStage(run, hooks, clock).run(work, names).end, ZipStageEnd::Complete);
    EXPECT_LE(mostUnfinished, 2 * kZipsNamedTogether);
    EXPECT_GT(mostUnfinished, kZipsNamedTogether) << "the batch being named and the next";
    EXPECT_EQ(FileNamesIn(zips).size(), zipCount);
    EXPECT_TRUE(VolumesIn(work).empty());
}

// No thread to be had for the writer's workers (a tight limit on the
// address space): the run fails with the reason, the volumes stay.
TEST_F(ZipStageTest, AThreadThatCannotBeHadFailsTheRunWithItsReasonAndKeepsTheVolumes)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory does not fit a tight address space";
#else
    volumes(2);
    ZipStageResult result;
    {
        // Room for a little more memory, none for a thread's stack.
        const TightAddressSpace tight(2 * 1024 * 1024);
        ASSERT_TRUE(tight.set());
        result = runStage();
    }
    EXPECT_EQ(result, (ZipStageResult{ZipStageEnd::ZipFailure,
                                      "cannot write demo01.zip: " + std::generic_category().message(EAGAIN)}));
    EXPECT_EQ(VolumesIn(work), names);
    EXPECT_TRUE(FileNamesIn(zips).empty());
#endif
}

TEST_F(ZipStageTest, UnwritableZipFolderKeepsTheVolumeAndLeavesNoTemporaryFile)
{
    // A plain file where the zip folder's parent should be: no one, not even
    // root, can create a zip under it.
    const auto plain = dir.file("plainfile", "x");
    job.setZipFolder((plain / "zips").string());
    state.session.launchMode = LaunchMode::Unattended;
    volumes(2);
    const auto result = runStage();
    ASSERT_EQ(result.end, ZipStageEnd::ZipFailure);
    EXPECT_EQ(VolumesIn(work), names);
    EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"home", "plainfile", "prog", "user", "work", "zips"}));
    EXPECT_TRUE(FileNamesIn(zips).empty());

    const EndDecision end = ZipFailureExit(run, result.reason);
    EXPECT_EQ(end.kind, EndDecision::Kind::EndNow);
    EXPECT_EQ(end.exitStatus, kExitRunFailed);
    EXPECT_NE(end.reason.find("demo01.zip: Not a directory"), std::string::npos) << end.reason;
}

TEST_F(ZipStageTest, AWorkingFileThatCannotBeMadeIsARunFailure)
{
    job.setDizPath((dir.path() / "user/missing.diz").string());
    volumes(1);
    EXPECT_EQ(runStage().end, ZipStageEnd::RunFailure);
    EXPECT_EQ(VolumesIn(work), names);

    job.setDizPath(dir.file("user/file_id.diz", "diz").string());
    job.setNfoPath((dir.path() / "user/missing.nfo").string());
    EXPECT_EQ(runStage().end, ZipStageEnd::RunFailure);
    EXPECT_EQ(VolumesIn(work), names);
}

TEST_F(ZipStageTest, ProgressShowsTheFileInLowerCaseAndMovesTheBarOnlyOnChange)
{
    // Made by hand instead of through volumes(), because the test needs an upper case name to see
    // it shown in lower case.
    names = {"DEMO.PART1.RAR"};
    writeNoiseFile(work / names[0], 2000000, 3);
    state.run.zipCount = 1;
    int pumps = 0;
    view.onProcessEvents = [&] { ++pumps; };
    ASSERT_EQ(runStage(), ZipStageResult{});
    // Each file's label is set once, in the order the files go into the zip.
    EXPECT_EQ(view.fileLabels, (std::vector<std::string>{"demo.part1.rar", "file_id.diz", "demo.nfo"}));
    EXPECT_GE(pumps, 2) << "the window's events are handled while the zip is written";
    // Makes sure there are enough values for the comparison below to mean something.
    ASSERT_GT(view.barValues.size(), 10u);
    // The bar is back at 0 when the stage ends.
    EXPECT_EQ(view.barValues.back(), 0);
    for (size_t i = 1; i < view.barValues.size(); ++i)
        EXPECT_NE(view.barValues[i], view.barValues[i - 1]) << "set again to the same value at " << i;
}

// The program killed in the middle of zip 2: no zip of that name, only
// the writer's unfinished files (zip 1, written whole, still waited for
// its name with zip 2, so its volume stays too), which the next run
// removes before its first zip, and nothing else.
TEST_F(ZipStageTest, AKillDuringAZipLeavesNoZipOfThatNameAndTheNextRunCleansUp)
{
    volumes(3, 600000);
    for (const char* other : {"demox01.zip.partial", "notes.partial", "demo01.zip.txt"})
        dir.file("zips/" + std::string(other), "not ours");

    // A writer of the child's own: the test's writer has no threads yet.
    EXPECT_EXIT(
        {
            ParallelZipWriter killed;
            killed.setWriteObserver([&](uint64_t written) {
                if (state.run.zipIndex == 2 && written >= 300000)
                    std::raise(SIGKILL);
            });
            ZipStage(run, killed, clock).run(work, names);
            std::exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");

    std::vector<std::string> left, unfinished, unfinishedZips;
    const std::regex unfinishedName(R"((demo0[12]\.zip)\.[A-Za-z0-9]{6}\.partial)");
    for (const auto& name : FileNamesIn(zips)) {
        std::smatch m;
        if (std::regex_match(name, m, unfinishedName)) {
            unfinished.push_back(name);
            unfinishedZips.push_back(m[1]);
        } else {
            left.push_back(name);
        }
    }
    std::sort(unfinishedZips.begin(), unfinishedZips.end());
    ASSERT_EQ(unfinishedZips, (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    EXPECT_EQ(left, (std::vector<std::string>{"demo01.zip.txt", "demox01.zip.partial", "notes.partial"}));
    EXPECT_EQ(VolumesIn(work), names);

    // The next run: the archiver wrote the set again.
    volumes(3, 600000);
    bool leftoverAtFirstWrite = true;
    writer.setWriteObserver([&](uint64_t) {
        if (state.run.zipIndex == 1)
            leftoverAtFirstWrite = fs::exists(zips / unfinished[0]) || fs::exists(zips / unfinished[1]);
    });
    ASSERT_EQ(runStage(), ZipStageResult{});
    EXPECT_FALSE(leftoverAtFirstWrite);
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo01.zip.txt", "demo02.zip", "demo03.zip",
                                                           "demox01.zip.partial", "notes.partial"}));
    EXPECT_EQ(zip("demo02.zip").entries[0].bytes, noiseBytes(600000, 2));
}

// Abort clicked in every gap of the stage: before the first zip, before
// and after each zip's write. Nothing of the run goes on after it: no
// further zip operation, no work file written again, no volume deleted.
// The zips written whole stay; the volumes not yet deleted stay.
TEST_F(ZipStageTest, AbortInEveryGapStopsTheRunThere)
{
    job.setDizAutoNumber(true); // each zip's diz differs: a rewrite would show
    job.setDizLine("2");
    job.setDizColumn("7");
    extraFolder(false);
    state.settings.zipCommentOn = true;
    state.settings.zipCommentPath = dir.file("user/comment.txt", "Zarvo release").string();
    GapWriter gaps(writer);

    int calls = 0;
    view.onProcessEvents = [&] { ++calls; };
    volumes(3);
    ASSERT_EQ(ZipStage(run, gaps, clock).run(work, names), ZipStageResult{});
    const int gapCount = calls;
    // The stage's own before the first zip; per zip one before and one after
    // its write.
    ASSERT_EQ(gapCount, 1 + 3 * 2);

    for (int target = 1; target <= gapCount; ++target) {
        SCOPED_TRACE("abort in gap " + std::to_string(target));
        fs::remove_all(zips);
        fs::create_directories(zips);
        fs::remove_all(places.programDir);
        fs::create_directories(places.programDir);
        volumes(3);
        ForgetAbort(state);
        state.run.zipIndex = 0; // as the ending of the run before left it
        gaps.operations.clear();

        size_t operationsAtAbort = 0;
        int zipAtAbort = 0;
        const bool afterAWrite = target > 1 && target % 2 == 1;
        std::map<std::string, std::string> workFilesAtAbort;
        calls = 0;
        view.onProcessEvents = [&] {
            if (++calls != target)
                return;
            AbortRun(view, state, gaps);
            operationsAtAbort = gaps.operations.size();
            zipAtAbort = state.run.zipIndex;
            workFilesAtAbort = contentsOf(places.programDir);
        };
        const auto result = ZipStage(run, gaps, clock).run(work, names);

        EXPECT_EQ(result, (ZipStageResult{ZipStageEnd::ZipFailure, "the run was aborted"}));
        EXPECT_EQ(gaps.operations.size(), operationsAtAbort) << "a step ran after the abort";
        EXPECT_EQ(contentsOf(places.programDir), workFilesAtAbort) << "a work file was written again";
        const int volumesDeleted = std::max(zipAtAbort - 1, 0);
        std::vector<std::string> finishedZips;
        for (int k = 1; k <= volumesDeleted + (afterAWrite ? 1 : 0); ++k)
            finishedZips.push_back("demo0" + std::to_string(k) + ".zip");
        EXPECT_EQ(FileNamesIn(zips), finishedZips);
        for (const auto& name : finishedZips)
            EXPECT_EQ(zip(name).names().size(), 5u) << name;
        EXPECT_EQ(VolumesIn(work), (std::vector<std::string>(names.begin() + volumesDeleted, names.end())));
    }
}

TEST_F(ZipStageTest, TheChecksumFileFollowsTheLastZipAndCksfvPassesIt)
{
    if (!cksfvInstalled())
        GTEST_SKIP() << "cksfv is not installed";
    // The checksum file covers the whole set, so its name has the date stamp of a dated run but no
    // zip number.
    const struct {
        const char* what;
        LaunchMode mode;
        int count;
        const char* sfvName;
        std::vector<std::string> zipNames;
    } cases[] = {
        {"two digits", LaunchMode::Interactive, 3, "demo.sfv", {"demo01.zip", "demo02.zip", "demo03.zip"}},
        {"dated", LaunchMode::UnattendedDated, 2, "demo09598.sfv", {"demo0959801.zip", "demo0959802.zip"}},
        {"single zip", LaunchMode::Interactive, 1, "demo.sfv", {"demo.zip"}},
    };
    state.settings.checksumFileOn = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(zips);
        fs::create_directories(zips);
        state.session.launchMode = c.mode;
        volumes(c.count);
        const ZipStageResult result = runStage();
        ASSERT_EQ(result.end, ZipStageEnd::Complete) << result.reason;

        std::vector<std::string> files = c.zipNames;
        files.push_back(c.sfvName);
        std::sort(files.begin(), files.end());
        EXPECT_EQ(FileNamesIn(zips), files) << "no temporary file is left";
        // A comment line with the date of the fixed clock comes first, then one line for each zip
        // in the order of the set.
        std::string expected = "; Zarvo32 v3.15 1998-09-05\r\n";
        for (const auto& name : c.zipNames)
            expected += crcLine(zips / name);
        EXPECT_EQ(readBytes(zips / c.sfvName), expected);
        EXPECT_EQ(cksfvStatus(zips, c.sfvName), 0);
    }
    // The check is real: a zip changed by one byte fails it.
    std::string bytes = readBytes(zips / "demo.zip").value();
    // The last case left the single demo.zip in the folder. Flipping one bit in its middle keeps
    // the size, so the CRC is what gives the change away.
    bytes[bytes.size() / 2] ^= 0x01;
    ASSERT_TRUE(writeBytes(zips / "demo.zip", bytes));
    EXPECT_NE(cksfvStatus(zips, "demo.sfv"), 0);
}

// 72 MB of floppies: the zips are named a batch at a time while the next
// are written, every one in its place in the checksum file. A name that
// cannot be taken in the first batch ends the stage with its reason once
// it is known: the zips before it stay with their volumes gone, no zip
// after it is left, whole or unfinished, and their volumes stay.
TEST_F(ZipStageTest, ZipsNamedABatchAtATimeWhileTheNextAreWritten)
{
    state.settings.checksumFileOn = true;
    volumes(50, 1440000);
    const ZipStageResult done = runStage();
    ASSERT_EQ(done.end, ZipStageEnd::Complete) << done.reason;
    std::vector<std::string> expected;
    std::string sfv = "; Zarvo32 v3.15 1998-09-05\r\n";
    for (int i = 1; i <= 50; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "demo%02d.zip", i);
        expected.emplace_back(name);
        sfv += crcLine(zips / name);
    }
    EXPECT_EQ(readBytes(zips / "demo.sfv"), sfv);
    expected.emplace_back("demo.sfv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNamesIn(zips), expected);
    EXPECT_TRUE(VolumesIn(work).empty());
    // The count an unattended run shows grows batch by batch to the last zip.
    ASSERT_GT(view.zipsNamed.size(), 1u);
    EXPECT_TRUE(std::is_sorted(view.zipsNamed.begin(), view.zipsNamed.end()));
    EXPECT_EQ(view.zipsNamed.back(), 50);

    fs::remove_all(zips);
    fs::create_directories(zips);
    view.zipsNamed.clear();
    state.settings.checksumFileOn = false;
    volumes(50, 1440000);
    dir.folder("zips/demo10.zip");
    const ZipStageResult failed = runStage();
    ASSERT_EQ(failed.end, ZipStageEnd::ZipFailure);
    EXPECT_NE(failed.reason.find("cannot name the finished zip demo10.zip: Is a directory"), std::string::npos)
        << failed.reason;
    std::vector<std::string> named{"demo10.zip"};
    for (int i = 1; i <= 9; ++i)
        named.push_back("demo0" + std::to_string(i) + ".zip");
    std::sort(named.begin(), named.end());
    EXPECT_EQ(FileNamesIn(zips), named);
    EXPECT_EQ(VolumesIn(work), std::vector<std::string>(names.begin() + 9, names.end()));
    for (const int count : view.zipsNamed)
        EXPECT_LE(count, 9) << "a zip not named was counted";
}

// Abort in every gap of a run with the item on: no checksum file is
// written; an older one goes exactly when a zip of its set was renamed
// over an older zip before the abort.
TEST_F(ZipStageTest, AnAbortedRunWritesNoChecksumFileAndRemovesAnOlderOneOnlyOverAReplacedZip)
{
    state.settings.checksumFileOn = true;
    GapWriter gaps(writer);
    for (const bool olderZip : {false, true}) {
        // Gap 1 is the stage's own; then each zip has one before and one after its write.
        for (int target = 1; target <= 7; ++target) {
            SCOPED_TRACE(std::string(olderZip ? "over an older zip" : "no older zip") + ", abort in gap " +
                         std::to_string(target));
            fs::remove_all(zips);
            fs::create_directories(zips);
            dir.file("zips/demo.sfv", "; an older set\r\ndemo01.zip 00000000\r\n");
            if (olderZip)
                dir.file("zips/demo01.zip", "an older zip");
            volumes(3);
            ForgetAbort(state);
            int calls = 0;
            view.onProcessEvents = [&] {
                if (++calls == target)
                    AbortRun(view, state, gaps);
            };
            EXPECT_EQ(ZipStage(run, gaps, clock).run(work, names).end, ZipStageEnd::ZipFailure);
            const bool zipOneReplaced = olderZip && target >= 3;
            EXPECT_EQ(fs::exists(zips / "demo.sfv"), !zipOneReplaced);
            if (!zipOneReplaced) {
                EXPECT_EQ(readBytes(zips / "demo.sfv"), "; an older set\r\ndemo01.zip 00000000\r\n");
            }
        }
    }
    view.onProcessEvents = nullptr;
}

// With the item off no checksum file is written, and an older one that a
// replaced zip made untrue goes all the same.
TEST_F(ZipStageTest, WithTheItemOffAnOlderChecksumFileStaysUnlessAZipOfItsSetIsReplaced)
{
    for (const bool olderZip : {false, true}) {
        SCOPED_TRACE(olderZip ? "over an older zip" : "no older zip");
        fs::remove_all(zips);
        fs::create_directories(zips);
        dir.file("zips/demo.sfv", "; older\r\n");
        // Belongs to another set, so it has to stay whichever zips are replaced.
        dir.file("zips/other.sfv", "; another set\r\n");
        if (olderZip)
            dir.file("zips/demo02.zip", "an older zip");
        volumes(2);
        ASSERT_EQ(runStage(), ZipStageResult{});
        std::vector<std::string> expected{"demo01.zip", "demo02.zip", "other.sfv"};
        // The older checksum file stays when no zip was replaced, and its name sorts before those
        // of the zips.
        if (!olderZip)
            expected.insert(expected.begin(), "demo.sfv");
        EXPECT_EQ(FileNamesIn(zips), expected);
    }
}

// In a folder others write to, another user's checksum file of the set
// can be neither replaced nor trusted: the run stops before its first zip.
TEST_F(ZipStageTest, AnotherUsersChecksumFileStopsTheStageBeforeAnyZip)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    state.settings.checksumFileOn = true;
    const auto theirs = dir.file("zips/demo.sfv", "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), 12345, 12345), 0);
    volumes(2);
    const auto result = runStage();
    EXPECT_EQ(result.end, ZipStageEnd::ZipFailure);
    EXPECT_EQ(result.reason, "the zip folder holds demo.sfv of another user: " + theirs.string());
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.sfv"});
    EXPECT_EQ(VolumesIn(work), names);
    EXPECT_EQ(readBytes(theirs), "theirs");
}

// The record of the set is written once the release files are read and
// before the first zip, and gains a line for every zip that takes its name.
TEST_F(ZipStageTest, TheRecordOfTheSetIsWrittenBeforeTheFirstZipAndGainsEveryNamedZip)
{
    extraFolder(false);
    job.setZipExtra(true);
    writer.setCompressionLevel(9);
    state.settings.zipCommentOn = true;
    state.settings.zipCommentPath = dir.file("user/comment.txt", "Zarvo release").string();
    state.settings.checksumFileOn = true;
    volumes(3);
    std::vector<RecordedVolume> before;
    for (const std::string& name : names) {
        const FileStamp stamp = StampOf(work / name).value();
        before.push_back({name, stamp.size, stamp.modifiedNs, stamp.inode});
    }
    NamingHookWriter hooks(writer);
    std::optional<ReleaseRecordRead> atFirstZip;
    hooks.afterWrite = [&] {
        if (!atFirstZip)
            atFirstZip = ReadReleaseRecord(work);
    };
    ASSERT_EQ(ZipStage(run, hooks, clock).run(work, names), ZipStageResult{});

    ASSERT_TRUE(atFirstZip && atFirstZip->record) << (atFirstZip ? atFirstZip->reason : "no zip was written");
    EXPECT_TRUE(atFirstZip->record->named.empty());
    const ReleaseRecordRead read = ReadReleaseRecord(work);
    ASSERT_TRUE(read.record) << read.reason;
    const ReleaseRecord& r = *read.record;
    EXPECT_EQ(FileMode(ReleaseRecordPath(work)), 0600u);
    EXPECT_EQ(r.programVersion, kVersionNumber);
    EXPECT_EQ(r.scriptLines, ScriptLines(job, clock.now()));
    EXPECT_EQ(r.archiver, job.archiver());
    EXPECT_EQ(std::vector<int>({r.year, r.month, r.day, r.hour}), std::vector<int>({1998, 9, 5, 12}));
    EXPECT_EQ(r.zipFolder, zips.string());
    EXPECT_EQ(r.compressionLevel, 9);
    EXPECT_TRUE(r.zipCommentOn && r.checksumFileOn);
    EXPECT_EQ(r.zipCommentPath, state.settings.zipCommentPath);
    EXPECT_EQ(r.zipCount, 3);
    EXPECT_EQ(r.nfoFileName, state.run.nfoFileName);
    EXPECT_EQ(r.volumes, before);

    const std::vector<std::pair<std::string, fs::path>> userFiles{{"diz", job.dizPath()},
                                                                  {"nfo", job.nfoPath()},
                                                                  {"extra", dir.path() / "user/extras/a.txt"},
                                                                  {"extra", dir.path() / "user/extras/b.txt"},
                                                                  {"comment", state.settings.zipCommentPath}};
    ASSERT_EQ(r.releaseFiles.size(), userFiles.size());
    for (size_t i = 0; i < userFiles.size(); ++i) {
        const RecordedFile& f = r.releaseFiles[i];
        const std::string bytes = readBytes(userFiles[i].second).value();
        EXPECT_EQ(f.kind, userFiles[i].first);
        EXPECT_EQ(f.path, userFiles[i].second.string());
        EXPECT_EQ(f.size, bytes.size());
        EXPECT_EQ(f.crc, crcOf(bytes)) << f.path;
        EXPECT_EQ(f.modifiedNs, StampOf(userFiles[i].second)->modifiedNs);
    }

    ASSERT_EQ(r.named.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const RecordedZip& named = r.named[k - 1];
        const fs::path path = zips / ("demo0" + std::to_string(k) + ".zip");
        const ZipContents z = zip(path.filename().string());
        EXPECT_EQ(named.index, k);
        EXPECT_EQ(named.path, path.string());
        EXPECT_EQ(named.size, fs::file_size(path));
        EXPECT_EQ(named.inode, StampOf(path)->inode);
        EXPECT_EQ(named.volumeCrc, crcOf(noiseBytes(20000, static_cast<uint32_t>(k))));
        EXPECT_EQ(named.dizTimeNs / 1000000000, z.find("file_id.diz")->unixTime.value_or(0));
        EXPECT_EQ(named.nfoTimeNs / 1000000000, z.find("demo.nfo")->unixTime.value_or(0));
    }
    EXPECT_TRUE(VolumesIn(work).empty());
}

// A record that cannot be written fails the run before any zip; a batch
// whose lines cannot be added to it keeps its volumes. Either way the
// reason names the work folder.
TEST_F(ZipStageTest, ARecordThatCannotBeWrittenOrAddedToFailsTheRunAndKeepsTheVolumes)
{
    const fs::path record = work / ".zarvo32-release";
    const auto folderAtTheRecord = [&] {
        fs::remove_all(record);
        fs::create_directory(record);
    };
    const struct {
        const char* what;
        bool atNaming;
        std::string reason;
        std::vector<std::string> zipsLeft;
    } cases[] = {
        {"written", false, "cannot write the record of the set in " + work.string() + ": Is a directory", {}},
        {"added to",
         true,
         "cannot add the named zips to the record of the set in " + work.string() + ": Is a directory",
         {"demo01.zip", "demo02.zip"}},
    };
    NamingHookWriter hooks(writer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(zips);
        fs::create_directories(zips);
        fs::remove_all(record);
        volumes(2);
        if (!c.atNaming)
            folderAtTheRecord();
        hooks.afterNaming = c.atNaming ? std::function<void()>(folderAtTheRecord) : std::function<void()>();
        const ZipStageResult result = ZipStage(run, hooks, clock).run(work, names);
        EXPECT_EQ(result.end, ZipStageEnd::RunFailure);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(FileNamesIn(zips), c.zipsLeft);
        EXPECT_EQ(VolumesIn(work), names);
    }
}

// A stage stopped as zip 5 of 12 is written, then resumed on a later day
// from its record: the release is the one an uninterrupted stage makes,
// zip by zip and entry by entry, under the run's date.
TEST_F(ZipStageTest, AStageStoppedAfterZipFourOfTwelveAndResumedMakesTheSameRelease)
{
    job.setDizAutoNumber(true);
    job.setDizLine("2");
    job.setDizColumn("7");
    extraFolder(false);
    state.settings.zipCommentOn = true;
    state.settings.zipCommentPath = dir.file("user/comment.txt", "Zarvo release").string();
    state.settings.checksumFileOn = true;
    state.session.launchMode = LaunchMode::UnattendedDated;

    volumes(12);
    ASSERT_EQ(runStage().end, ZipStageEnd::Complete);
    const fs::path whole = dir.path() / "whole";
    fs::rename(zips, whole);
    fs::create_directories(zips);

    fs::remove_all(work);
    fs::create_directories(work);
    volumes(12);
    writer.setWriteObserver([&](uint64_t) {
        if (state.run.zipIndex == 5 && !state.run.abortRequested)
            AbortRun(view, state, writer);
    });
    ASSERT_EQ(runStage().end, ZipStageEnd::ZipFailure);
    writer.setWriteObserver(nullptr);
    std::vector<std::string> left(names.begin() + 4, names.end());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(VolumesIn(work), left);
    ForgetAbort(state);

    FixedClock later{2001, 2, 3};
    ZipStageResume resume = resumeOfWork();
    ASSERT_EQ(std::count(resume.zipped.begin(), resume.zipped.end(), true), 4);
    // The counts must be the record's.
    state.run.zipCount = 11;
    EXPECT_EQ(ZipStage(run, writer, later).run(work, names, &resume),
              (ZipStageResult{ZipStageEnd::RunFailure, "the zip count to finish with is not the record's"}));
    state.run.zipCount = 12;
    // Times of the last zip made before that no zip written now could carry.
    const int64_t dizTime = 1000000000, nfoTime = 999999998;
    resume.record.named.back().dizTimeNs = dizTime * 1000000000 + 5;
    resume.record.named.back().nfoTimeNs = nfoTime * 1000000000;
    ASSERT_EQ(ZipStage(run, writer, later).run(work, names, &resume),
              (ZipStageResult{ZipStageEnd::Complete, {}, "09598"}));

    const std::vector<std::string> zipNames = FileNamesIn(whole);
    ASSERT_EQ(zipNames.size(), 13u);
    EXPECT_EQ(FileNamesIn(zips), zipNames);
    for (const std::string& name : zipNames) {
        if (!name.ends_with(".zip"))
            continue;
        SCOPED_TRACE(name);
        const ZipContents made = zip(name);
        const ZipContents expected = ReadZip(whole / name).value();
        EXPECT_EQ(made.names(), expected.names());
        EXPECT_EQ(made.comment, expected.comment);
        for (size_t i = 0; i < std::min(made.entries.size(), expected.entries.size()); ++i) {
            EXPECT_EQ(made.entries[i].bytes, expected.entries[i].bytes) << made.entries[i].name;
            EXPECT_EQ(made.entries[i].mode, expected.entries[i].mode) << made.entries[i].name;
        }
    }
    EXPECT_NE(zip("demo0959805.zip").find("file_id.diz")->bytes.find("05/12"), std::string::npos);
    // The zips made on resume carry the times recorded for the last zip made before.
    for (const char* name : {"demo0959805.zip", "demo0959812.zip"}) {
        EXPECT_EQ(zip(name).find("file_id.diz")->unixTime, dizTime) << name;
        EXPECT_EQ(zip(name).find("demo.nfo")->unixTime, nfoTime) << name;
    }

    std::string sfv = "; Zarvo32 v3.15 1998-09-05\r\n";
    for (const std::string& name : zipNames)
        if (name.ends_with(".zip"))
            sfv += crcLine(zips / name);
    EXPECT_EQ(readBytes(zips / "demo09598.sfv"), sfv);
    const ReleaseRecordRead record = ReadReleaseRecord(work);
    ASSERT_TRUE(record.record) << record.reason;
    std::vector<int> indexes;
    for (const RecordedZip& named : record.record->named)
        indexes.push_back(named.index);
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(VolumesIn(work).empty());
}

} // namespace
