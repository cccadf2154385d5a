#include <gtest/gtest.h>

#include "Fakes.h"
#include "TempDir.h"
#include "run/ArchiverProgress.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

TEST(ArchiverProgress, CountAgainstTheEstimateOfTheZipPage)
{
    struct Case {
        int written, estimate, volumeSize;
        const char* text;
        int completion;
    };
    const Case cases[] = {
        {14, 208, 3, "14 of ~208", 6},
        {208, 208, 3, "208 of ~208", 100},
        {209, 208, 3, "209", 100}, // past the estimate: the count alone
        {3, 0, 3, "3", 0},         // no estimate (source not measured)
        {1, 0, 0, "", 0},          // one archive: no count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ArchiverCountText(c.written, c.estimate, c.volumeSize), c.text);
        EXPECT_EQ(ArchiverCompletion(c.written, c.estimate), c.completion);
    }
}

class ArchiverProgressWatch : public testing::Test {
protected:
    TempDir dir;
    fs::path work = dir.folder("Zarvo001");
    RecordingRunView view;
};

// The newest volume in the archiver's order (part10 after part9), not the
// listing's; ace's volume in writing by the name it will have.
TEST_F(ArchiverProgressWatch, ShowsTheNewestVolumeAndTheCountOnPageBarAndTitle)
{
    ArchiverProgress rar(view, work, "demo.rar", 3, 20, 1000);
    rar.update();
    EXPECT_EQ(view.fileLabel, "") << "nothing written yet, nothing shown";
    for (int i = 1; i <= 10; ++i)
        dir.file("Zarvo001/demo.part" + std::to_string(i) + ".rar", "v");
    rar.update();
    EXPECT_EQ(view.fileLabel, "demo.part10.rar");
    EXPECT_EQ(view.zipCountLabel, " 10 of ~20");
    EXPECT_EQ(view.titleCount, "10 of ~20");
    EXPECT_EQ(view.progress, 50);
    EXPECT_EQ(view.volumesWritten, (std::vector<RecordingRunView::VolumesWritten>{{10, 20, 3}}));
    EXPECT_EQ(view.archivedBytes.back(), (std::pair<uint64_t, uint64_t>{10, 1000})) << "every volume's bytes";

    const fs::path aceWork = dir.folder("Zarvo002");
    dir.file("Zarvo002/demo.ace", "v");
    dir.file("Zarvo002/demo.c00", "v");
    dir.file("Zarvo002/demo.c01.partial", "v");
    ArchiverProgress ace(view, aceWork, "demo.ace", 3, 0, 1000);
    ace.update();
    EXPECT_EQ(view.fileLabel, "demo.c01");
    EXPECT_EQ(view.titleCount, "3");
    EXPECT_EQ(view.volumesWritten.back(), (RecordingRunView::VolumesWritten{3, 0, 3}));
    EXPECT_EQ(view.archivedBytes.back(), (std::pair<uint64_t, uint64_t>{3, 1000})) << "the volume in writing too";
}

// The folder is looked at a few times a second, not on every call of the
// wait loop.
TEST_F(ArchiverProgressWatch, PollLooksAtTheFolderAtMostOncePerInterval)
{
    FixedClock clock(2024, 1, 1);
    clock.advance(std::chrono::hours(1)); // a steady clock starts long before the first look
    ArchiverProgress progress(view, work, "demo.rar", 3, 9, 0, [&] { return clock.steadyNow(); });
    dir.file("Zarvo001/demo.part1.rar", "v");
    progress.poll();
    EXPECT_EQ(view.titleCount, "1 of ~9");
    dir.file("Zarvo001/demo.part2.rar", "v");
    clock.advance(ArchiverProgress::kInterval - std::chrono::milliseconds(1));
    progress.poll();
    EXPECT_EQ(view.titleCount, "1 of ~9") << "too soon";
    clock.advance(std::chrono::milliseconds(1));
    progress.poll();
    EXPECT_EQ(view.titleCount, "2 of ~9");
}

} // namespace
