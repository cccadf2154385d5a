#include "analysis/SourceMeasure.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "Fakes.h"
#include "TempDir.h"
#include "WithoutReadOverride.h"
#include "analysis/DriveSpace.h"
#include "analysis/SizeReport.h"
#include "job/Notation.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class CountingView : public MeasureView {
public:
    explicit CountingView(const JobState& state)
        : state_(state)
    {
    }
    void beginMeasuring() override
    {
        ++begun;
        shown = state_.source.sizeText;
        measuring = true;
    }
    void endMeasuring() override
    {
        ++ended;
        measuring = false;
    }
    int begun = 0, ended = 0;
    bool measuring = false;
    std::string shown;

private:
    const JobState& state_;
};

class SourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        drives.driveList = {places.homeDir.string(), "/"};
        drives.setFree("/", 5000000000ULL);
        job.setWorkDrive(places.homeDir.string());
        drives.setFree(places.homeDir.string(), 5000000000ULL);
    }

    // A folder of `files` files of `size` bytes each.
    std::string sourceFolder(int files, size_t size)
    {
        for (int i = 0; i < files; ++i)
            dir.file("Src/sub/f" + std::to_string(i), std::string(size, 'x'));
        return (dir.path() / "Src").string();
    }

    TempDir dir;
    ProgramPlaces places;
    FixedDriveInfo drives;
    ScriptedDialogs dialogs;
    PackagingJob job;
    JobState state;
    CountingView view{state};
};

TEST(ByteCount, TakenFromTheStartOfTheSizeLabel)
{
    const std::vector<std::pair<std::string, float>> cases{
        {"1,234,567 bytes in 12 files", 1234567.0f},
        {"1,234,567 bytes in 12 files, 3 folders unreadable", 1234567.0f},
        {"700,000,000 Total bytes", 700000000.0f},
        {"Error", 0.0f},
        {"", 0.0f},
        {"12abc def", 12.0f}};
    for (const auto& [text, bytes] : cases)
        EXPECT_FLOAT_EQ(ByteCountOf(text), bytes) << text;
    EXPECT_FLOAT_EQ(SourceSizeMBOf(1234567.0f), 1.234567f);
    EXPECT_FLOAT_EQ(SourceSizeMBOf(1000000.0f), 0.0f);
    EXPECT_FLOAT_EQ(SourceSizeMBOf(700000000.0f), 700.0f);
}

TEST_F(SourceTest, FolderIsMeasuredAndTheSkipListEmptied)
{
    const std::string src = sourceFolder(12, 102881); // 1,234,572 bytes
    job.setSkipList(src + "/sub/*.*\r\n");
    job.setWrapInZips(false);
    dialogs.answerFolder(src);
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);

    EXPECT_TRUE(job.wrapInZips());
    EXPECT_EQ(job.sourcePath(), src) << "kept as chosen";
    EXPECT_EQ(job.skipList(), "");
    EXPECT_TRUE(state.session.skipDriveCheck);
    EXPECT_EQ(view.shown, kCalculatingText);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(state.source.sizeText, "1,234,572 bytes in 12 files");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 1.234572f);
    EXPECT_EQ(state.session.savedSourcePath, src);
    EXPECT_EQ(choice.estimate, " 1.00 file") << "as the Zip page writes one volume";
    EXPECT_FALSE(choice.outcome.message);
    EXPECT_TRUE(fs::exists(places.sizeReport()));
    EXPECT_EQ(dialogs.folderRequests.at(0).prompt, "Source directory");
}

TEST_F(SourceTest, UnreadableFoldersAreSaidAfterTheByteCount)
{
    const std::string src = sourceFolder(3, 1000000);
    for (const char* locked : {"Src/locked", "Src/sub/also locked"}) {
        dir.file(std::string(locked) + "/inside", std::string(5000000, 'l'));
        fs::permissions(dir.path() / locked, fs::perms::none);
    }
    dialogs.answerFolder(src);
    WithoutReadOverride asAUser;
    ASSERT_TRUE(asAUser.active());
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);

    EXPECT_EQ(state.source.sizeText, "3,000,000 bytes in 3 files, 2 folders unreadable");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 3.0f);
    EXPECT_EQ(choice.estimate, "2.00 files");
    EXPECT_FALSE(choice.outcome.message);
}

TEST_F(SourceTest, SmallSourceHasNoSizeAndEmptiesTheEstimate)
{
    dialogs.answerFolder(sourceFolder(2, 500000)); // exactly 1,000,000 bytes
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_EQ(state.source.sizeText, "1,000,000 bytes in 2 files");
    EXPECT_EQ(state.source.sizeMB, 0.0f);
    EXPECT_EQ(choice.estimate, "") << "no figure of an earlier source stays";
    EXPECT_FALSE(choice.outcome.message);
}

TEST_F(SourceTest, WorkDriveTooSmallWarns)
{
    drives.setFree(places.homeDir.string(), 1000000);
    dialogs.answerFolder(sourceFolder(3, 1000000));
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    ASSERT_TRUE(choice.outcome.message);
    EXPECT_EQ(choice.outcome.message->icon, Icon::Exclamation);
    EXPECT_EQ(choice.estimate, "2.00 files");
}

TEST_F(SourceTest, CancelChangesNothing)
{
    job.setSourcePath("/old");
    job.setSkipList("/old/x\r\n");
    dialogs.answerFolder(std::nullopt);
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_EQ(job.sourcePath(), "/old");
    EXPECT_EQ(job.skipList(), "/old/x\r\n");
    EXPECT_EQ(view.begun, 0);
    EXPECT_TRUE(choice.outcome.isNone());
}

TEST_F(SourceTest, FolderThatCannotBeMeasuredIsAnError)
{
    state.source.sizeMB = 3.0f;
    dir.file("program/size.txt", "  Total of all files found\r\n 9 bytes\r\n"); // an old report
    dialogs.answerFolder((dir.path() / "gone").string());
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_EQ(state.source.sizeText, "Error");
    EXPECT_EQ(state.session.savedSourcePath, (dir.path() / "gone").string());
    EXPECT_EQ(state.source.sizeMB, 3.0f);
    ASSERT_TRUE(choice.outcome.message);
    EXPECT_EQ(*choice.outcome.message, errorMessage("Error calculating source bytes"));
    EXPECT_EQ(choice.estimate, "");
    EXPECT_EQ(view.ended, 1);
    EXPECT_FALSE(fs::exists(places.sizeReport())) << "an old report must not pass for this source";
}

class ImageTest : public SourceTest {
protected:
    void SetUp() override
    {
        SourceTest::SetUp();
        job.setSourceIsIso(true);
        job.setVolumeSize(10);
        job.setSkipList("/s/a\r\n");
        job.setDizPath("/d.diz");
        job.setDizAutoNumber(true);
        job.setNfoPath("/n.nfo");
        job.setExtraPath("/e");
        job.setZipFolder("/z");
        job.setExtraFirstZipOnly(1);
        image = dir.path() / "Disc.iso";
        // 700,000,000 bytes without writing them.
        std::FILE* f = std::fopen(image.c_str(), "wb");
        fclose(f);
        fs::resize_file(image, 700000000);
    }
    fs::path image;
};

TEST_F(ImageTest, LengthQuestionAndYesKeepsTheZips)
{
    dialogs.answerFile(image.string());
    dialogs.answerMessage(Button::Yes);
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    const FileDialogRequest& r = dialogs.fileRequests.at(0);
    EXPECT_EQ(r.fileName, "*.iso");
    EXPECT_EQ(r.filter, "ISO files (*.iso)|*.iso");
    EXPECT_EQ(r.title, "CD image file");
    EXPECT_EQ(job.sourcePath(), image.string());
    EXPECT_EQ(state.source.sizeText, "700,000,000 Total bytes");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 700.0f);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Save as Zip's or Rar's/Ace's");
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, Icon::Question);
    EXPECT_EQ(dialogs.messages[0].text.rfind("Save as Zip's?", 0), 0u);
    EXPECT_TRUE(job.wrapInZips());
    EXPECT_EQ(choice.zipControlsEnabled, true);
    EXPECT_EQ(job.zipFolder(), "/z");
    EXPECT_EQ(choice.estimate, "140.00 files");
    EXPECT_EQ(view.begun, 0) << "an image is not measured with the hourglass";
    EXPECT_FALSE(state.session.skipDriveCheck);
}

TEST_F(ImageTest, NoSwitchesOffAndEmptiesWhatOnlyServesTheZips)
{
    dialogs.answerFile(image.string());
    dialogs.answerMessage(Button::No);
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_FALSE(job.wrapInZips());
    EXPECT_EQ(choice.zipControlsEnabled, false);
    EXPECT_EQ(job.skipList(), "");
    EXPECT_EQ(job.dizPath(), "");
    EXPECT_FALSE(job.dizAutoNumber());
    EXPECT_EQ(job.nfoPath(), "");
    EXPECT_EQ(job.extraPath(), "");
    EXPECT_EQ(job.zipFolder(), "");
    EXPECT_EQ(job.extraFirstZipOnly(), 0);

    // Clearing the image box turns them on again, still empty.
    job.setSourceIsIso(false);
    const IsoSwitch change = SwitchIsoMode(job, state);
    EXPECT_TRUE(job.wrapInZips());
    EXPECT_EQ(change.zipControlsEnabled, true);
    EXPECT_EQ(change.volumeSize, 3);
    EXPECT_EQ(job.sourcePath(), "");
    EXPECT_EQ(state.source.sizeText, "");
    EXPECT_EQ(state.source.sizeMB, 0.0f);
    EXPECT_EQ(job.dizPath(), "");
}

TEST_F(ImageTest, BiggerThanTwoGigabytesByItsRealLength)
{
    fs::resize_file(image, 4700000000ULL);
    dialogs.answerFile(image.string());
    ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_EQ(state.source.sizeText, "4,700,000,000 Total bytes");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 4700.0f);
}

TEST_F(ImageTest, CancelOrUnreadableEndsSilently)
{
    dialogs.answerFile(std::nullopt);
    dialogs.answerFile("");
    EXPECT_TRUE(ChooseSource(job, state, places, dialogs, drives, view).outcome.isNone());
    EXPECT_TRUE(ChooseSource(job, state, places, dialogs, drives, view).outcome.isNone());
    EXPECT_EQ(job.sourcePath(), "");

    dialogs.answerFile((dir.path() / "missing.iso").string());
    const SourceChoice choice = ChooseSource(job, state, places, dialogs, drives, view);
    EXPECT_TRUE(choice.outcome.isNone());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(state.source.sizeText, "- Source size -");
}

TEST_F(ImageTest, TickingTheBoxDropsTheSourceAndAsksForTen)
{
    job.setSourcePath("/x.iso");
    state.source.sizeText = "5 Total bytes";
    state.source.sizeMB = 9.0f;
    const IsoSwitch change = SwitchIsoMode(job, state);
    EXPECT_EQ(change.volumeSize, 10);
    EXPECT_FALSE(change.zipControlsEnabled);
    EXPECT_EQ(job.sourcePath(), "");
    EXPECT_EQ(state.source.sizeMB, 0.0f);
}

TEST_F(SourceTest, RemeasureSetsTheSizeOrFails)
{
    job.setSourcePath(sourceFolder(4, 500000));
    EXPECT_EQ(RemeasureSource(job, state, places), "1.33 files") << "of this source at the job's size";
    EXPECT_EQ(state.source.sizeText, "2,000,000 bytes in 4 files");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 2.0f);
    EXPECT_EQ(state.session.savedSourcePath, "") << "not set by a remeasurement";

    job.setSourcePath((dir.path() / "gone").string());
    EXPECT_EQ(RemeasureSource(job, state, places), "");
    EXPECT_EQ(state.source.sizeText, "Error");
    EXPECT_FLOAT_EQ(state.source.sizeMB, 2.0f);
    EXPECT_EQ(job.sourcePath(), (dir.path() / "gone").string());
}

struct RemeasureCase {
    const char* name;
    std::string report; // "" for none
    std::string sizeText;
    float sourceSizeMB;
    bool sourceKept;
};

class RemeasureReport : public SourceTest, public ::testing::WithParamInterface<RemeasureCase> {};

TEST_P(RemeasureReport, ReadingStepsOfAReport)
{
    const auto& c = GetParam();
    const std::string src = dir.folder("Src").string();
    job.setSourcePath(src);
    state.source.sizeMB = 9.0f;
    std::string report = c.report;
    if (const size_t at = report.find("{SRC}"); at != std::string::npos)
        report.replace(at, 5, upperAscii(src));
    if (!report.empty())
        writeBytes(places.sizeReport(), report);
    TakeRemeasuredReport(job, state, places);
    EXPECT_EQ(state.source.sizeText, c.sizeText);
    EXPECT_FLOAT_EQ(state.source.sizeMB, c.sourceSizeMB);
    EXPECT_EQ(job.sourcePath(), c.sourceKept ? src : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemeasureReport,
    ::testing::Values(RemeasureCase{"Marker", "  Total of all files found\r\n   1,234,567 bytes in 12 files\r\n",
                                    "1,234,567 bytes in 12 files", 1.234567f, true},
                      RemeasureCase{"FolderLine", "x\r\n  {SRC}\r\n 2,500,000 bytes in 3 files\r\n",
                                    "2,500,000 bytes in 3 files", 2.5f, true},
                      RemeasureCase{"Neither", "nothing\r\n", "", 0.0f, false},
                      RemeasureCase{"MarkerInOtherCase", "  TOTAL OF ALL FILES FOUND\r\n 5,000,000 bytes\r\n", "", 0.0f,
                                    false},
                      RemeasureCase{"OneMegabyteOrLess", "  Total of all files found\r\n 1,000,000 bytes in 1 file\r\n",
                                    "1,000,000 bytes in 1 file", 0.0f, true},
                      RemeasureCase{"MarkerLast", "  Total of all files found\r\n", "Error", 9.0f, true},
                      RemeasureCase{"Missing", "", "Error", 9.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SourceTest, SingleFileSourceFromAScriptIsMeasuredByItsLength)
{
    job.setSourcePath(dir.file("disc.iso", std::string(3000, 'i')).string());
    RemeasureSource(job, state, places);
    EXPECT_EQ(state.source.sizeText, "3,000 bytes in 1 file");
}

} // namespace
} // namespace zarvo
