#include "zip/NamingBatch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZipContents.h"
#include "platform/TextFile.h"
#include "zip/OneZipWrite.h"
#include "zip/ZipWriteContext.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class NamingBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zips = tmp.folder("zips");
        vol = tmp.file("work/demo.rar", "a volume");
    }

    // Zips written and checked under their temporary names, closed, as the
    // writer keeps them until they are named; each may delete a file of its
    // own name.
    std::vector<std::unique_ptr<OneZipWrite>> waiting(std::initializer_list<fs::path> paths)
    {
        std::vector<std::unique_ptr<OneZipWrite>> written;
        for (const fs::path& path : paths) {
            ZipRequest request{path.string(), {{vol.string(), "demo.rar"}}, {}};
            request.nameLater = true;
            request.deleteOnceNamed = {{vol.string() + "." + path.filename().string(), {}}};
            auto zip = std::make_unique<OneZipWrite>(request, quiet, context);
            EXPECT_TRUE(zip->run().written()) << path;
            zip->setEvents({});
            zip->park();
            written.push_back(std::move(zip));
        }
        return written;
    }

    TempDir tmp;
    fs::path zips;
    fs::path vol;
    ZipWriteContext context;
    ZipEvents quiet;
};

// Every zip takes its name in order, and each folder reaches the disk
// once, after the last rename into it; the named zips come back with the
// files they may delete.
TEST_F(NamingBatchTest, NamesTheZipsInOrderAndSyncsEachFolderOnce)
{
    const fs::path other = tmp.folder("other");
    std::vector<fs::path> synced;
    NamingBatch batch(waiting({zips / "demo01.zip", other / "demo02.zip", zips / "demo03.zip"}), context.pool(),
                      [&](const fs::path& folder) {
                          synced.push_back(folder);
                          return 0;
                      });
    const ZipNamingResult r = batch.name();
    ASSERT_TRUE(r.result.written()) << r.result.reason;
    EXPECT_EQ(synced, (std::vector<fs::path>{zips, other}));
    ASSERT_EQ(r.named.size(), 3u);
    EXPECT_EQ(r.named[1].zipPath, (other / "demo02.zip").string());
    EXPECT_EQ(r.named[1].deleteOnceNamed.at(0).path, vol.string() + ".demo02.zip");
    EXPECT_TRUE(r.named[2].file.sameFile(StampOf(zips / "demo03.zip").value_or(FileStamp{})));
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo03.zip"}));
}

// A folder whose entries cannot be brought to the disk leaves every zip of
// the batch uncounted, though renamed: none of their files may go.
TEST_F(NamingBatchTest, AFailedFolderSyncCountsNoZipAsNamed)
{
    NamingBatch batch(waiting({zips / "demo01.zip", zips / "demo02.zip"}), context.pool(),
                      [](const fs::path&) { return EIO; });
    const ZipNamingResult r = batch.name();
    EXPECT_EQ(r.result.status, ZipWriteResult::Status::Failed);
    EXPECT_EQ(r.result.reason, "cannot name the finished zip demo01.zip: Input/output error");
    EXPECT_TRUE(r.named.empty());
}

// A zip that cannot be brought to the disk (its file was replaced while it
// waited, closed) stops the naming there: the zips before it have their
// names, it and those after it are removed.
TEST_F(NamingBatchTest, AZipThatCannotBeSyncedStopsTheNamingThere)
{
    auto written = waiting({zips / "demo01.zip", zips / "demo02.zip", zips / "demo03.zip"});
    const fs::path replaced = written[1]->unfinishedPath();
    const fs::path third = written[2]->unfinishedPath();
    const fs::path stranger = tmp.file("zips/stranger", "another file");
    fs::rename(stranger, replaced);
    NamingBatch batch(std::move(written), context.pool());
    const ZipNamingResult r = batch.name();
    EXPECT_EQ(r.result.status, ZipWriteResult::Status::Failed);
    EXPECT_EQ(r.result.reason,
              "cannot name the finished zip demo02.zip: it is not the file that was written and checked");
    ASSERT_EQ(r.named.size(), 1u);
    EXPECT_EQ(r.named[0].zipPath, (zips / "demo01.zip").string());
    EXPECT_TRUE(ReadZip(zips / "demo01.zip"));
    EXPECT_FALSE(fs::exists(zips / "demo02.zip"));
    EXPECT_FALSE(fs::exists(zips / "demo03.zip"));
    EXPECT_FALSE(fs::exists(third));
}

} // namespace
} // namespace zarvo
