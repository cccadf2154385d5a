// The zips begun while the archiver writes, through whole runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Fakes.h"
#include "PackagingRunFixture.h"
#include "ZipContents.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Zips begun while the archiver writes. The archiver here leaves its
// volumes at once; the wait that follows finds every volume but the last
// complete, and begins its zip before the archiver has ended.
class EarlyZipsRunTest : public PackagingRunTest {
protected:
    EarlyZipsRunTest()
    {
        volumes = 4;
        // Counted at each write into a zip: the writer handles the window's
        // events only now and then.
        writer.setWriteObserver([this](uint64_t) {
            if (view.minimized) // the archiver runs
                unfinishedWhileArchiving = std::max(unfinishedWhileArchiving, unfinishedZips());
        });
    }

    size_t unfinishedZips() const
    {
        size_t n = 0;
        for (const auto& name : FileNamesIn(zips))
            n += name.ends_with(".partial") ? 1 : 0;
        return n;
    }

    std::map<std::string, ZipContents> readZips() const
    {
        std::map<std::string, ZipContents> all;
        for (const auto& name : FileNamesIn(zips))
            all[name] = ReadZip(zips / name).value_or(ZipContents{});
        return all;
    }

    size_t unfinishedWhileArchiving = 0;
};

TEST_F(EarlyZipsRunTest, ZipsBegunWhileTheArchiverRunsAreTheZipsOfARunWithout)
{
    dir.file("user/extras/extra.txt", "extra\r\n");
    job.setExtraPath((dir.path() / "user/extras").string());
    job.setExtraFirstZipOnly(0);
    state.source.sizeMB = 0; // no estimate: no room known, no overlap
    ASSERT_EQ(start().end, EndDecision{});
    ASSERT_EQ(view.fileLabel, "Ripping complete") << view.hintLine;
    EXPECT_EQ(unfinishedWhileArchiving, 0u);
    const auto without = readZips();
    ASSERT_EQ(without.size(), 4u);
    for (const auto& name : FileNamesIn(zips))
        fs::remove(zips / name);

    state.source.sizeMB = 4;
    ASSERT_EQ(start().end, EndDecision{});
    EXPECT_EQ(unfinishedWhileArchiving, 3u) << "zips 1 to 3 begun while the archiver ran";
    const auto with = readZips();
    ASSERT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip", "demo04.zip"}));
    for (const auto& [name, zip] : without) {
        SCOPED_TRACE(name);
        const ZipContents& other = with.at(name);
        EXPECT_EQ(other.names(), zip.names());
        EXPECT_EQ(other.comment, zip.comment);
        for (size_t i = 0; i < zip.entries.size() && i < other.entries.size(); ++i) {
            const ZipEntryInfo &a = zip.entries[i], &b = other.entries[i];
            EXPECT_EQ(b.bytes, a.bytes) << a.name;
            EXPECT_EQ(b.compressedSize, a.compressedSize) << a.name;
            EXPECT_EQ(b.method, a.method) << a.name;
            EXPECT_EQ(b.levelFlags, a.levelFlags) << a.name;
            EXPECT_EQ(b.mode, a.mode) << a.name;
        }
    }
    EXPECT_FALSE(fs::exists(workFolder));
}

// A set of one volume, begun as zip 1 of an estimated two or more, gets
// the single zip's name; a volume changed after its zip was begun is
// written again whole.
TEST_F(EarlyZipsRunTest, TheNameWaitsForTheCountAndAChangedVolumeIsWrittenAgain)
{
    volumes = 3;
    bool changed = false;
    writer.setWriteObserver([&](uint64_t) {
        // While zip 2 is begun, zip 1 is begun and checked already.
        if (view.minimized && unfinishedZips() == 2 && !changed) {
            writeNoiseFile(workFolder / "demo.part1.rar", 30001, 7);
            changed = true;
        }
    });
    ASSERT_EQ(start().end, EndDecision{});
    ASSERT_TRUE(changed);
    const auto zip = ReadZip(zips / "demo01.zip");
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->find("demo.part1.rar")->size, 30001u);
    EXPECT_EQ(unfinishedZips(), 0u);

    for (const auto& name : FileNamesIn(zips))
        fs::remove(zips / name);
    volumes = 1;
    archiver.action = [this](const std::string& cmdline) {
        workFolder = ArchiveFolderOf(cmdline);
        writeNoiseFile(workFolder / "demo.rar", 30000, 1);
    };
    ASSERT_EQ(start().end, EndDecision{});
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});
}

// An archiver that fails after three volumes, or an Abort while zips are
// begun: the volumes stay, no zip and no unfinished zip.
TEST_F(EarlyZipsRunTest, AFailedArchiverOrAnAbortLeavesTheVolumesAndNoZip)
{
    volumes = 3;
    archiver.exitCode = 5;
    archiver.errorOutput = "\nWrite error in the file /w/demo.part4.rar\n";
    start();
    EXPECT_EQ(unfinishedWhileArchiving, 2u);
    EXPECT_TRUE(FileNamesIn(zips).empty());
    EXPECT_EQ(FileNamesIn(workFolder),
              (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar", "demo.part3.rar"}));
    fs::remove_all(workFolder);

    archiver.exitCode = 0;
    archiver.errorOutput.clear();
    unfinishedWhileArchiving = 0;
    writer.setWriteObserver([&](uint64_t) {
        const size_t unfinished = unfinishedZips();
        unfinishedWhileArchiving = std::max(unfinishedWhileArchiving, unfinished);
        if (view.minimized && unfinished == 1 && !state.run.abortRequested)
            AbortRun(view, state, writer);
    });
    start();
    EXPECT_EQ(unfinishedWhileArchiving, 1u) << "the Abort stopped the next zip";
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_TRUE(FileNamesIn(zips).empty());
    // The one the archiver was writing goes, as after any Abort.
    EXPECT_EQ(FileNamesIn(workFolder), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
}
} // namespace
