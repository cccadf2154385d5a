// Whole runs through the window with the real rar and the real zip writer.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <sys/wait.h>

#include "MainWindowFixture.h"
#include "SmallDrive.h"
#include "SourceTree.h"
#include "ZipContents.h"
#include "extras/Nfo.h"
#include "job/Notation.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "shell/ListBar.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Runs a command with its output discarded and returns its exit status. A command ended by a
// signal has none and gives -1, so a comparison with 0 fails then as well.
int shellStatus(const std::string& command)
{
    const int st = std::system((command + " >/dev/null 2>&1").c_str());
    // system() returns a wait status, not the exit code itself, so the code has to be taken out
    // with these macros.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class RunWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A skip in SetUp() also keeps the test body from running, so no test meets the job half
        // set up.
        if (!PosixProcessRunner(places.programDir).findProgram("rar"))
            GTEST_SKIP() << "rar is not installed";
        drive = dir.folder("drive");
        zips = dir.folder("zips");
        PackagingJob& job = window->job();
        job.setSourcePath(dir.folder("source/demo").string());
        job.setDizPath(dir.file("user/file_id.diz", "DEMO RELEASE\r\nDisk [        ]\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "The demo nfo\r\n").string());
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setVolumeSize(3);
        job.setWorkDrive(drive.string());
    }

    // A source of incompressible files; its size as the measurement gives it.
    void source(size_t bytes)
    {
        // Noise does not compress, so the number of volumes follows from the byte count. The
        // second file takes what the halving leaves over, which keeps the sum exact for odd counts
        // too. The size is set by hand in millions of bytes: 6500000 gives 6.5.
        const fs::path src = window->job().sourcePath();
        writeNoiseFile(src / "data1.bin", bytes / 2, 11);
        writeNoiseFile(src / "sub/data2.bin", bytes - bytes / 2, 12);
        window->state().source.sizeMB = static_cast<float>(bytes) / 1000000.0f;
    }

    void clickZarvo() { QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton); }

    std::vector<std::string> zipNames() const { return FileNamesIn(zips); }
    // The drive list may have put the work drive back to the home folder.
    fs::path workFolder() const { return fs::path(window->job().workDrive()) / "Zarvo001"; }

    fs::path drive, zips;
};

TEST_F(RunWindow, NumberedDizNfoExtrasAndCommentFromTheListBar)
{
    source(5000000);
    PackagingJob& job = window->job();
    job.setDizAutoNumber(true);
    job.setDizLine("2");
    job.setDizColumn("7");
    // readme.txt is made first but expected after group.png in the zip: the order there is that of
    // the names, not of their making.
    dir.file("user/extras/readme.txt", "read me");
    dir.file("user/extras/group.png", "png");
    job.setExtraKind(ExtraKind::Directory);
    job.setExtraPath((dir.path() / "user/extras").string());
    job.setExtraFirstZipOnly(1);
    window->state().settings.zipCommentOn = true;
    window->state().settings.zipCommentPath = dir.file("user/comment.txt", "Zarvo release\r\n").string();

    clickZarvo();

    const auto names = zipNames();
    // How many volumes come out is up to rar, so the count is taken from the zips found, and the
    // numbers in the diz are checked against it.
    ASSERT_GE(names.size(), 3u);
    const int n = static_cast<int>(names.size());
    const std::string count = zeroPadded(n, 2);
    fs::path unpacked = dir.folder("unpacked");
    std::vector<std::string> volumes;
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        const std::string zipName = "demo" + zeroPadded(k, 2) + ".zip";
        EXPECT_EQ(names[k - 1], zipName);
        const auto z = ReadZip(zips / zipName);
        ASSERT_TRUE(z.has_value());
        EXPECT_EQ(z->comment, "Zarvo release\r\n");
        ASSERT_GE(z->entries.size(), 2u);
        EXPECT_EQ(z->entries[0].name, "demo.part" + std::to_string(k) + ".rar");
        EXPECT_EQ(z->entries[1].name, "file_id.diz");
        // For the first of four zips the line reads "Disk [01/04   ]". The five characters replace
        // five of the eight blanks, so three remain and the closing bracket keeps its column.
        EXPECT_EQ(z->entries[1].bytes, "DEMO RELEASE\r\nDisk [" + zeroPadded(k, 2) + "/" + count + "   ]\r\n");
        if (k == 1) {
            EXPECT_EQ(z->names(), (std::vector<std::string>{"demo.part1.rar", "file_id.diz", "demo.nfo", "group.png",
                                                            "readme.txt"}));
            // The nfo file of this test holds one short line; the tag line is added on its way
            // into the zip.
            EXPECT_NE(z->find("demo.nfo")->bytes.find(kNfoTagLine), std::string::npos);
        } else {
            EXPECT_EQ(z->entries.size(), 2u);
        }
        // The volumes are put side by side under their own names, because rar looks for the
        // following parts next to the first one.
        writeBytes(unpacked / z->entries[0].name, z->entries[0].bytes);
        volumes.push_back(z->entries[0].name);
    }
    EXPECT_FALSE(fs::exists(workFolder()));
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(part<QLabel>(progressPage(*window), "zipNameLabel")->text(), "");
    EXPECT_EQ(part<QProgressBar>(progressPage(*window), "progressBar")->value(), 100);
    EXPECT_EQ(window->sourcePanelText(), (dir.path() / "source/demo").string());
    EXPECT_TRUE(listBar(*window)->isEnabled());
    EXPECT_EQ(soundsPlayed().back(), "rip.wav");
    // Testing part 1 makes rar read through all the volumes, so status 0 shows that each came out
    // of its zip unchanged and that none is missing.
    EXPECT_EQ(shellStatus("cd '" + unpacked.string() + "' && rar t -idq demo.part1.rar"), 0);
}

TEST_F(RunWindow, AbortDuringZipTwoOfFive)
{
    // This much noise fills five volumes, which leaves parts 2 to 5 when the run stops in the
    // second zip.
    source(6500000);
    auto* bar = part<QProgressBar>(progressPage(*window), "progressBar");
    auto* zipLabel = part<QLabel>(progressPage(*window), "zipNameLabel");
    bool clicked = false;
    // The Status event moves the bar; the user clicks Abort while zip 2 is
    // being written.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        // This runs inside clickZarvo(), while the run is going on. The label picks the second zip
        // and a value of 10 or more means its writing is under way. The flag prevents a second
        // click and tells afterwards whether the moment came at all.
        if (!clicked && zipLabel->text() == "demo02.zip" && value >= 10) {
            clicked = true;
            QTest::mouseClick(part<QPushButton>(progressPage(*window), "abortButton"), Qt::LeftButton);
        }
    });

    clickZarvo();

    ASSERT_TRUE(clicked);
    // The first zip was complete before the click and stays; of the unfinished second one nothing
    // is left.
    EXPECT_EQ(zipNames(), std::vector<std::string>{"demo01.zip"});
    const auto z1 = ReadZip(zips / "demo01.zip");
    ASSERT_TRUE(z1.has_value());
    EXPECT_EQ(z1->names(), (std::vector<std::string>{"demo.part1.rar", "file_id.diz", "demo.nfo"}));
    // A volume is deleted only once its zip is complete: part 1 is gone, while part 2 is still
    // there although its zip had been begun.
    EXPECT_EQ(VolumesIn(workFolder()),
              (std::vector<std::string>{"demo.part2.rar", "demo.part3.rar", "demo.part4.rar", "demo.part5.rar"}));
    EXPECT_TRUE(listBar(*window)->isEnabled());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->sourcePanelText(), (dir.path() / "source/demo").string());
    EXPECT_EQ(window->state().run.zipCount, 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(endStatus, -1);
}

TEST_F(RunWindow, AZipFolderThatFillsUpSaysWhyAndGivesTheWindowBack)
{
    // The drive is smaller than the first volume, so the very first zip runs out of space. Only
    // the zip folder is moved there; the work folder stays elsewhere and rar has room for both
    // volumes.
    const SmallDrive small(dir.path() / "small", 1000000);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    source(2000000);
    window->job().setZipFolder(small.path().string());
    clickZarvo();

    EXPECT_EQ(VolumesIn(workFolder()), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
    EXPECT_TRUE(FileNamesIn(small.path()).empty()) << "no zip, no temporary file";
    const std::string hint = part<HintLabel>(progressPage(*window), "hintLabel")->text().toStdString();
    // rfind() with position 0 matches at the start of the text only, so the hint has to begin with
    // the volume and the zip concerned. The system's reason follows, then a second line telling
    // where the volumes are.
    EXPECT_EQ(hint.rfind("cannot add demo.part1.rar to demo01.zip: ", 0), 0u) << hint;
    EXPECT_NE(hint.find("No space left on device"), std::string::npos) << hint;
    EXPECT_NE(hint.find("\n2 volumes remain in " + workFolder().string()), std::string::npos) << hint;
    // A write error ends as "Failed", unlike a click on Abort, but the window is given back in the
    // same way.
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Failed");
    EXPECT_EQ(part<QLabel>(progressPage(*window), "zipNameLabel")->text(), "");
    EXPECT_EQ(part<QLabel>(progressPage(*window), "zipCountLabel")->text(), "");
    EXPECT_TRUE(listBar(*window)->isEnabled());
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(window->sourcePanelText(), (dir.path() / "source/demo").string());
}

} // namespace
