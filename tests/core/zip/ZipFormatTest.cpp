/*
 * Checks the header bytes, flags and times of zip entries in memory, without writing a zip. Tests
 * fill a ZipEntryRecord, mostly through record(), pass it to LocalHeader or CentralHeader, and
 * read numbers back with field() at fixed offsets. EndRecords is checked the same way from plain
 * numbers. The expected offsets add up the fixed part of a header (30 bytes local, 46 central),
 * the name and then the extra fields, so a change to one length moves the later ones.
 */
#include "zip/ZipFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zarvo {
namespace {

// Reads a little-endian number of up to 8 bytes, starting from its highest byte: 50 4B 03 04 gives
// 0x04034b50. A header that is too short makes at() throw, which fails the test.
uint64_t field(const std::string& bytes, size_t at, int width)
{
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<size_t>(i)));
    return v;
}

// zip64 speaks for the sizes alone. A large offset is passed with zip64 false, and the header
// functions must notice it themselves.
ZipEntryRecord record(uint64_t size, uint64_t compressed, uint64_t offset, bool zip64)
{
    ZipEntryRecord r;
    r.name = "demo.rar";
    r.crc = 0x12345678;
    r.size = size;
    r.compressedSize = compressed;
    r.localHeaderOffset = offset;
    r.zip64 = zip64;
    return r;
}

TEST(ZipFormat, ClassicRecordsHoldSizesAndCrcInTheirFields)
{
    const ZipEntryRecord r = record(1440000, 1440500, 777, false);
    const std::string local = LocalHeader(r);
    ASSERT_EQ(local.size(), 30u + 8u);
    EXPECT_EQ(field(local, 0, 4), 0x04034b50u);
    EXPECT_EQ(field(local, 4, 2), 20u);
    EXPECT_EQ(field(local, 8, 2), 8u) << "deflate";
    EXPECT_EQ(field(local, 14, 4), 0x12345678u);
    EXPECT_EQ(field(local, 18, 4), 1440500u);
    EXPECT_EQ(field(local, 22, 4), 1440000u);
    EXPECT_EQ(field(local, 28, 2), 0u) << "no extra field";

    const std::string central = CentralHeader(r);
    ASSERT_EQ(central.size(), 46u + 8u);
    EXPECT_EQ(field(central, 20, 4), 1440500u);
    EXPECT_EQ(field(central, 24, 4), 1440000u);
    EXPECT_EQ(field(central, 42, 4), 777u);
    EXPECT_EQ(central.substr(46), "demo.rar");

    // The arguments are the entry count, the central directory's offset, its size and the zip's
    // comment, as the fields at 10, 16, 12 and 20 show.
    const std::string end = EndRecords(3, 5000, 200, "hi");
    ASSERT_EQ(end.size(), 22u + 2u) << "no Zip64 records";
    EXPECT_EQ(field(end, 0, 4), 0x06054b50u);
    EXPECT_EQ(field(end, 10, 2), 3u);
    EXPECT_EQ(field(end, 12, 4), 200u);
    EXPECT_EQ(field(end, 16, 4), 5000u);
    EXPECT_EQ(field(end, 20, 2), 2u);
    EXPECT_EQ(end.substr(22), "hi");
}

TEST(ZipFormat, Zip64OnlyWhereAValueDoesNotFit)
{
    // Above 4294967295, the most that 32 bits hold.
    const uint64_t big = 5000000000ull;
    // Sizes decided before the data: the local header keeps its length.
    const ZipEntryRecord before = record(big, 0, 0, true);
    const ZipEntryRecord after = record(big, big + 1000, 0, true);
    // The compressed size is known only after the data is packed. If it changed the header's
    // length, a header filled in later would no longer fit in front of that data.
    EXPECT_EQ(LocalHeader(before).size(), LocalHeader(after).size());
    const std::string local = LocalHeader(after);
    EXPECT_EQ(field(local, 4, 2), 45u);
    EXPECT_EQ(field(local, 18, 4), 0xFFFFFFFFu);
    // The extra starts at 30 + 8 = 38 with a 2-byte id and a 2-byte length, so the size is at 42
    // and the compressed size at 50.
    EXPECT_EQ(field(local, 38, 2), 1u) << "Zip64 extra";
    EXPECT_EQ(field(local, 42, 8), big);
    EXPECT_EQ(field(local, 50, 8), big + 1000);

    // A small entry far into the zip: only its offset is 64-bit.
    const std::string central = CentralHeader(record(10, 12, big, false));
    EXPECT_EQ(field(central, 20, 4), 12u);
    EXPECT_EQ(field(central, 42, 4), 0xFFFFFFFFu);
    // A 4-byte extra header and the 8-byte offset. The sizes fit their classic fields and are left
    // out of the extra, so the offset comes first in it.
    EXPECT_EQ(field(central, 30, 2), 12u);
    EXPECT_EQ(field(central, 46 + 8 + 4, 8), big);

    const std::string end = EndRecords(2, big, 100, "");
    // The Zip64 end record (56 bytes), its locator (20) and the classic end record (22) follow
    // each other, so the locator starts at 56 and the classic record at 76.
    ASSERT_EQ(end.size(), 56u + 20u + 22u);
    EXPECT_EQ(field(end, 0, 4), 0x06064b50u);
    EXPECT_EQ(field(end, 48, 8), big);
    EXPECT_EQ(field(end, 56, 4), 0x07064b50u);
    // The directory starts at big and is 100 bytes long, and the Zip64 end record comes directly
    // after it.
    EXPECT_EQ(field(end, 64, 8), big + 100) << "where the Zip64 end record is";
    EXPECT_EQ(field(end, 76 + 16, 4), 0xFFFFFFFFu);
    // Only the value that does not fit is replaced by the mark; the count of 2 stays in the
    // classic record.
    EXPECT_EQ(field(end, 76 + 10, 2), 2u);

    // 0xFFFF in the 16-bit count is itself the mark for Zip64, so the classic record can hold
    // 65534 entries at most.
    EXPECT_EQ(EndRecords(0xFFFF, 10, 10, "").size(), 56u + 20u + 22u) << "65535 entries need Zip64";
    EXPECT_FALSE(NeedsZip64Sizes(99500000));
    EXPECT_FALSE(NeedsZip64Sizes(4290000000ull));
    EXPECT_FALSE(NeedsZip64Sizes(0xFFFFFFFEull)) << "the largest size the classic fields hold";
    EXPECT_TRUE(NeedsZip64Sizes(0xFFFFFFFFull)) << "the classic fields' mark for a Zip64 size";

    // Just below the limit: the classic records of version 2.0, no extra.
    const ZipEntryRecord nearly = record(4290000000ull, 4290000000ull, 0, false);
    EXPECT_EQ(field(LocalHeader(nearly), 4, 2), 20u);
    EXPECT_EQ(field(LocalHeader(nearly), 22, 4), 4290000000ull);
    EXPECT_EQ(field(LocalHeader(nearly), 28, 2), 0u);
    EXPECT_EQ(field(CentralHeader(nearly), 6, 2), 20u);
    EXPECT_EQ(field(CentralHeader(nearly), 24, 4), 4290000000ull);
    EXPECT_EQ(field(CentralHeader(nearly), 30, 2), 0u);
}

// The version needed to extract is the entry's, alike in both headers:
// 4.5 wherever either header has a Zip64 extra, even for the offset alone.
TEST(ZipFormat, BothHeadersOfAnEntrySayTheSameVersion)
{
    const uint64_t big = 5000000000ull;
    // Stored entries need version 1.0, deflated ones 2.0, and Zip64 raises either to 4.5. The last
    // two rows stand on both sides of the offset limit: 0xFFFFFFFE still fits, while 0xFFFFFFFF is
    // the mark.
    const struct {
        ZipEntryRecord record;
        bool stored;
        uint64_t version;
    } cases[] = {
        {record(10, 10, 0, false), true, 10},
        {record(100, 50, 777, false), false, 20},
        {record(big, big, 0, true), true, 45},
        {record(big, 1000, 0, true), false, 45},
        {record(10, 10, big, false), true, 45},
        {record(100, 50, big, false), false, 45},
        {record(100, 50, 0xFFFFFFFEull, false), false, 20},
        {record(100, 50, 0xFFFFFFFFull, false), false, 45},
    };
    for (const auto& [base, stored, version] : cases) {
        ZipEntryRecord r = base;
        r.stored = stored;
        SCOPED_TRACE(std::to_string(r.size) + " at " + std::to_string(r.localHeaderOffset));
        EXPECT_EQ(field(LocalHeader(r), 4, 2), version);
        EXPECT_EQ(field(CentralHeader(r), 6, 2), version);
        // Only the low byte is the version; the high byte of this field names the system that made
        // the entry.
        EXPECT_EQ(field(CentralHeader(r), 4, 1), version) << "made by the same version";
    }
}

// Bit 11 marks a UTF-8 name and is set only when the name has bytes beyond ASCII and all of it is
// well-formed.
TEST(ZipFormat, FlagsForTheLevelAndAUtf8Name)
{
    EXPECT_EQ(ZipEntryFlags(6, "demo.rar"), 0);
    EXPECT_EQ(ZipEntryFlags(9, "demo.rar"), 2);
    EXPECT_EQ(ZipEntryFlags(6, "d\xC3\xA9mo.nfo"), 1 << 11);
    EXPECT_EQ(ZipEntryFlags(6, "d\xE9mo.nfo"), 0) << "8-bit, not UTF-8: no flag";

    // Well-formed at the edges of the table, and what only looks like UTF-8.
    const std::pair<const char*, bool> names[] = {
        {"\xC2\x80", true},          {"\xDF\xBF", true},          {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},      {"\xEE\x80\x80", true},      {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},  {"\xC0\xAF", false},         {"\xC1\xBF", false},
        {"\xE0\x80\xAF", false},     {"\xED\xA0\x80", false},     {"\xED\xBF\xBF", false},
        {"\xF0\x80\x80\xAF", false}, {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false},
        {"\xE2\x82", false},         {"\xE2\x28\xA1", false},     {"\x80", false},
    };
    // The refused names hold overlong forms (C0 AF), surrogates (ED A0 80), values above U+10FFFF
    // (F4 90 80 80), a stray continuation byte and cut sequences. The ".txt" behind E2 82 puts a
    // dot where its third byte should be.
    for (const auto& [name, utf8] : names)
        EXPECT_EQ(ZipEntryFlags(6, std::string("a") + name + ".txt"), utf8 ? 1 << 11 : 0) << name;
}

// Goes through the machine's own time zone, as DOS times are local, so the expected dates hold
// wherever the test runs. An isdst of -1 lets mktime work out daylight saving time.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// Seven bits of years since 1980, four of month, five of day: 1998-09-05 is 18 << 9 | 9 << 5 | 5 =
// 0x2525. Seven bits end at 1980 + 127 = 2107.
uint16_t dosDate(int year, int month, int day)
{
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}
// Seconds are kept in steps of two and the division drops an odd one, so callers pass the second
// already rounded up.
uint16_t dosTime(int hour, int minute, int second)
{
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

// Info-ZIP's DOS time: the local time rounded up to an even second, within
// 1980 to 2107; the extended timestamp only where a signed 32-bit number
// holds the time (1970 to 2038-01-19T03:14:07Z), else the DOS time alone.
TEST(ZipFormat, EntryTimesAsInfoZipStoresThem)
{
    constexpr std::time_t lastSigned = 2147483647; // 2038-01-19T03:14:07Z
    // Rounding up can carry through the whole date: 1999-12-31 23:59:59 becomes midnight of
    // 2000-01-01. The two fields have separate limits, so 1975 gets the earliest DOS time but
    // keeps its exact timestamp.
    const struct {
        std::time_t modified;
        uint16_t date, time;
        bool withField; // the extended timestamp, holding the time itself
    } cases[] = {
        {localTime(1998, 9, 5, 7, 8, 9), dosDate(1998, 9, 5), dosTime(7, 8, 10), true},
        {localTime(2001, 9, 9, 1, 46, 40), dosDate(2001, 9, 9), dosTime(1, 46, 40), true},
        {localTime(1999, 12, 31, 23, 59, 59), dosDate(2000, 1, 1), dosTime(0, 0, 0), true},
        {localTime(1975, 6, 1, 12, 0, 0), dosDate(1980, 1, 1), dosTime(0, 0, 0), true},
        {localTime(2100, 1, 1, 0, 0, 1), dosDate(2100, 1, 1), dosTime(0, 0, 2), false},
        {localTime(2200, 1, 1, 0, 0, 0), dosDate(2107, 12, 31), dosTime(23, 59, 58), false},
        {localTime(2040, 6, 1, 12, 0, 0), dosDate(2040, 6, 1), dosTime(12, 0, 0), false},
        {-86400, dosDate(1980, 1, 1), dosTime(0, 0, 0), false},
        {-1, dosDate(1980, 1, 1), dosTime(0, 0, 0), false},
        {0, dosDate(1980, 1, 1), dosTime(0, 0, 0), true},
        {lastSigned, 0, 0, true},
        {lastSigned + 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        ZipEntryRecord r;
        SetEntryTime(r, c.modified);
        // A date of 0 marks a row that checks the timestamp alone, since the local time at that
        // limit depends on the time zone. No real DOS date is 0, as months and days count from 1.
        if (c.date != 0) {
            EXPECT_EQ(r.dosDate, c.date) << c.modified;
            EXPECT_EQ(r.dosTime, c.time) << c.modified;
        }
        if (c.withField)
            EXPECT_EQ(r.unixTime, static_cast<uint32_t>(c.modified)) << c.modified;
        else
            EXPECT_EQ(r.unixTime, std::nullopt) << c.modified;
        // Without the field neither header has it, and their lengths agree.
        const std::string local = LocalHeader(r);
        const std::string central = CentralHeader(r);
        // Four bytes of id and length, one of flags and four of time.
        const uint64_t extra = r.unixTime ? 9 : 0;
        EXPECT_EQ(field(local, 28, 2), extra) << c.modified;
        EXPECT_EQ(local.size(), 30 + r.name.size() + extra) << c.modified;
        EXPECT_EQ(field(central, 30, 2), extra) << c.modified;
        EXPECT_EQ(central.size(), 46 + r.name.size() + extra) << c.modified;
    }
}

// The mode goes into the central header's external attributes, made on
// Unix; the timestamp into both headers.
TEST(ZipFormat, ModeAndTimestampInBothHeaders)
{
    for (const uint32_t mode : {0100755u, 0100600u, 0100444u}) {
        ZipEntryRecord r = record(100, 50, 0, false);
        r.mode = mode;
        r.unixTime = 1000000001u;
        const std::string local = LocalHeader(r);
        ASSERT_EQ(field(local, 28, 2), 9u) << "the extended timestamp only";
        const size_t localExtra = 30 + r.name.size();
        EXPECT_EQ(field(local, localExtra, 2), 0x5455u);
        EXPECT_EQ(field(local, localExtra + 2, 2), 5u);
        EXPECT_EQ(field(local, localExtra + 4, 1), 1u) << "the modification time";
        EXPECT_EQ(field(local, localExtra + 5, 4), 1000000001u);

        const std::string central = CentralHeader(r);
        EXPECT_EQ(field(central, 4, 2) >> 8, 3u) << "made by Unix";
        // The DOS read-only bit is set when the owner may not write: 0100444 gives 0x81240001,
        // with the Unix mode in the upper 16 bits.
        const uint32_t readOnly = (mode & 0200) != 0 ? 0 : 1;
        EXPECT_EQ(field(central, 38, 4), uint64_t{mode} << 16 | readOnly);
        ASSERT_EQ(field(central, 30, 2), 9u);
        // Nothing follows the extra in either header, so comparing the two tails compares the
        // whole field.
        EXPECT_EQ(central.substr(46 + r.name.size()), local.substr(localExtra));
    }
    // With Zip64 sizes as well: both extras, the lengths add up.
    ZipEntryRecord big = record(5000000000ull, 5000000000ull, 0, true);
    big.unixTime = 7;
    // The Zip64 extra takes 4 + 8 + 8 = 20 bytes for the two sizes, and the timestamp 9. The
    // offset of 0 fits its classic field, so the central header's extras are just as long.
    EXPECT_EQ(field(LocalHeader(big), 28, 2), 20u + 9u);
    EXPECT_EQ(LocalHeader(big).size(), 30u + 8u + 29u);
    EXPECT_EQ(field(CentralHeader(big), 30, 2), 20u + 9u);
}

} // namespace
} // namespace zarvo
