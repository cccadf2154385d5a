#include "zip/RepeatedEntries.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace zarvo {
namespace {

// An entry is written again only where its local header, read back from
// the earlier zip, still holds: on the same side of the 4 GiB offset, past
// which its headers say the Zip64 version.
TEST(RepeatedEntries, AnEntryIsWrittenAgainOnlyWhereItsLocalHeaderHolds)
{
    TempDir tmp;
    const ZipItem nfo{tmp.file("prog/demo.nfo", "nfo\r\n").string(), "demo.nfo"};
    const auto identity = IdentityOf(nfo.path);
    ASSERT_TRUE(identity.has_value());
    const uint64_t far = 5000000000ull;
    const struct {
        uint64_t madeAt, writtenAt;
        bool again;
    } cases[] = {
        {100, 1000000, true}, {100, 0xFFFFFFFEull, true}, {100, far, false}, {far, 100, false}, {far, far + 1000, true},
    };
    for (const auto& c : cases) {
        RepeatedEntries repeats;
        ZipEntryRecord record;
        record.name = nfo.entryName;
        record.size = 5;
        record.compressedSize = 5;
        record.stored = true;
        record.localHeaderOffset = c.madeAt;
        repeats.remember(nfo, 6, *identity, {record, LocalHeader(record) + "nfo\r\n"});
        EXPECT_EQ(repeats.find(nfo, 6, c.writtenAt) != nullptr, c.again) << c.madeAt << " to " << c.writtenAt;
        EXPECT_EQ(repeats.find(nfo, 9, c.madeAt), nullptr) << "another level";
    }
}

} // namespace
} // namespace zarvo
