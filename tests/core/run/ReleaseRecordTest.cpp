/*
 * Checks the text record of a set, in memory first and then as a file in a folder.
 * ReleaseRecordText turns a record into lines, and ParseReleaseRecord gives back either an equal
 * record or a reason that names the record, mostly with the line number and key at fault. The
 * later tests use a real temporary folder, where the record is written under one fixed name,
 * extended with finished zips, read back and removed. Many expectations rest on sampleRecord: how
 * many script lines, volumes, files and zips it holds decides the line numbers in the expected
 * reasons.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TempDir.h"
#include "platform/TextFile.h"
#include "run/ReleaseRecord.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

ReleaseRecord sampleRecord()
{
    ReleaseRecord r;
    r.programVersion = "1.4.0";
    r.scriptLines = {"[Zarvo32]", "ArchiveName=demo", "Source=/home/me/My Music"};
    r.resolveFrom = "/home/me/scripts";
    r.archiver = Archiver::Ace;
    r.dated = true;
    r.year = 2027;
    r.month = 1;
    r.day = 3;
    r.hour = 9;
    r.minute = 5;
    r.second = 7;
    r.dateStamp = "0103";
    r.zipFolder = "/home/me/zips";
    r.compressionLevel = 9;
    r.zipCommentOn = true;
    r.zipCommentPath = "/home/me/comment.txt";
    r.checksumFileOn = true;
    r.threeDigitNumbers = true;
    r.zipCount = 12;
    r.nfoFileName = "demo.nfo";
    // The second volume has a negative time, so times must be kept as signed numbers.
    r.volumes = {{"demo.ace", 1457664, 1767430000123456789, 4242}, {"demo.c00", 1000, -5, 4243}};
    // The checksums include 0, 1 and 0xFFFFFFFF: small ones must be padded to eight digits,
    // because the reader refuses a shorter checksum (see ShortCrc).
    r.releaseFiles = {{"diz", "/home/me/file_id.diz", 120, 1767430000000000001, 0xDEADBEEF},
                      {"nfo", "/home/me/demo.nfo", 4000, 2, 0x00000001},
                      {"extra", "/home/me/extra.txt", 0, 3, 0},
                      {"comment", "/home/me/comment.txt", 10, 4, 0xFFFFFFFF}};
    // The second zip has the different times 5 and 6, so two swapped time fields would show; with
    // the equal times of the first zip they would not.
    r.named = {{1, "/home/me/zips/demo01.zip", 1458000, 99, 0x12345678, 1767430000000000000, 1767430000000000000},
               {2, "/home/me/zips/demo02.zip", 1300, 100, 0xABCDEF01, 5, 6}};
    return r;
}

// The change is applied to a fresh sample for each case. The name becomes part of the GoogleTest
// test name, so it must be unique and hold no spaces or punctuation.
struct RoundTripCase {
    const char* name;
    std::function<void(ReleaseRecord&)> change;
};

class ReleaseRecordRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(ReleaseRecordRoundTrip, TextParsesBackToTheSameRecord)
{
    ReleaseRecord record = sampleRecord();
    GetParam().change(record);
    const std::string text = ReleaseRecordText(record);
    const ReleaseRecordRead read = ParseReleaseRecord(text, "work/.zarvo32-release");
    // The record is optional and is dereferenced on the next line, so the test has to stop here
    // when the text was refused.
    ASSERT_TRUE(read.record) << read.reason << "\n" << text;
    EXPECT_EQ(*read.record, record) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseRecordRoundTrip,
                         testing::Values(RoundTripCase{"AsItIs", [](ReleaseRecord&) {}},
                                         RoundTripCase{"SpacesTabsAndEquals",
                                                       [](ReleaseRecord& r) {
                                                           // The space at the end of this folder and the one
                                                           // before the volume name below must survive, so the
                                                           // reader may not trim a value or split it at tabs or
                                                           // equals signs.
                                                           r.zipFolder = "/home/me/my zips\twith=tabs ";
                                                           r.volumes[0].name = " demo = 1.ace";
                                                           r.named[1].path = "/a b/c\t=d.zip";
                                                           r.scriptLines.push_back("Nfo=  two  spaces  ");
                                                       }},
                                         RoundTripCase{"LineBreaksAndControlBytes",
                                                       [](ReleaseRecord& r) {
                                                           // A line break inside a value has to be written
                                                           // escaped; written raw, the rest of the path would
                                                           // be read as a line of its own.
                                                           r.releaseFiles[1].path = "/home/me/two\nlines\r\n.nfo";
                                                           // The length 7 is given because the last byte is a
                                                           // NUL: '/', 'x', 0x01, 'y', 0x7F, 'z', 0x00. Without
                                                           // it the string would end before that NUL.
                                                           r.resolveFrom = std::string("/x\x01y\x7fz\0", 7);
                                                           r.named[0].path = "/zips/\ndemo01.zip";
                                                       }},
                                         RoundTripCase{"EscapeByteAndNonAscii",
                                                       [](ReleaseRecord& r) {
                                                           // The value already looks escaped. Its own percent
                                                           // signs must be escaped in turn, or %25 would come
                                                           // back as a single percent sign and %zz would be
                                                           // refused as a bad escape.
                                                           r.zipCommentPath = "/home/me/100%25 %zz%";
                                                           // C3 A9 is a valid UTF-8 pair while FF can never
                                                           // occur in UTF-8, so names have to be kept as bytes
                                                           // and not as checked text.
                                                           r.nfoFileName = "d\xC3\xA9mo\xFF.nfo";
                                                           r.volumes[1].name = "\xE2\x82\xAC.c00";
                                                       }},
                                         RoundTripCase{"EmptyFieldsUndatedAndNothingNamed",
                                                       [](ReleaseRecord& r) {
                                                           // With no script lines, release files or zips, the
                                                           // reader must go straight on to the next key. The
                                                           // volumes stay, so an empty list stands next to a
                                                           // filled one.
                                                           r.dated = false;
                                                           r.year = r.month = r.day = r.hour = r.minute = r.second = 0;
                                                           r.dateStamp.clear();
                                                           r.zipCommentOn = false;
                                                           r.zipCommentPath.clear();
                                                           r.checksumFileOn = false;
                                                           r.threeDigitNumbers = false;
                                                           r.archiver = Archiver::Rar;
                                                           r.releaseFiles.clear();
                                                           r.named.clear();
                                                           r.scriptLines.clear();
                                                       }},
                                         RoundTripCase{"LargestNumbers",
                                                       [](ReleaseRecord& r) {
                                                           r.volumes[0].size = UINT64_MAX;
                                                           r.volumes[0].inode = UINT64_MAX;
                                                           // INT64_MIN has no positive counterpart in 64 bits:
                                                           // a reader that parses the digits first and negates
                                                           // them afterwards would lose it.
                                                           r.volumes[0].modifiedNs = INT64_MIN;
                                                           r.named[0].volumeCrc = 0;
                                                           r.named[0].dizTimeNs = INT64_MAX;
                                                           // Level 0 is kept here and 9 in the sample, while 10
                                                           // is refused below.
                                                           r.compressionLevel = 0;
                                                       }}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ReleaseRecord, TextIsReadableKeyValueLinesWithTheZipsLast)
{
    ReleaseRecord record = sampleRecord();
    record.zipFolder = "/home/me/my zips";
    const std::string text = ReleaseRecordText(record);
    EXPECT_TRUE(text.starts_with("zarvo32 release record 1\n")) << text;
    EXPECT_NE(text.find("\nzip-folder /home/me/my zips\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ndate 2027-01-03 09:05:07\n"), std::string::npos) << text;
    // The zip lines close the text, which lets AppendNamedZips add further zips behind the first
    // part and still leave a record that can be read.
    EXPECT_TRUE(text.ends_with(NamedZipLine(record.named[0]) + NamedZipLine(record.named[1]))) << text;
    // The path comes last, so it can hold spaces without quoting. The checksum is written as eight
    // upper case hex digits.
    EXPECT_EQ(NamedZipLine(record.named[1]), "zip 2 1300 100 ABCDEF01 5 6 /home/me/zips/demo02.zip\n");
}

// The sample's text with one line changed (or removed when `with` is null).
std::string withLine(const std::string& key, const char* with)
{
    const std::string text = ReleaseRecordText(sampleRecord());
    // The space after the key keeps "volume" from matching the "volumes" line and "zip" from
    // matching "zip-folder". The key must be one the sample writes: for an unknown one npos + 1
    // wraps to 0, and the first line would be edited instead.
    const size_t at = text.starts_with(key + " ") ? 0 : text.find("\n" + key + " ") + 1;
    // The end lies behind the line feed, so with a null `with` the whole line goes and the lines
    // below move up by one.
    const size_t end = text.find('\n', at) + 1;
    return text.substr(0, at) + (with ? std::string(with) + "\n" : "") + text.substr(end);
}

// The reason is compared in full, so the wording, the line number and the key are all fixed by
// these cases.
struct RefusalCase {
    const char* name;
    std::string text;
    std::string reason;
};

class ReleaseRecordRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(ReleaseRecordRefusal, IsRefusedWithItsReasonNamingTheRecord)
{
    // Only the path's text matters here: nothing needs to exist there, since the parser takes it
    // just for its reasons.
    const ReleaseRecordRead read = ParseReleaseRecord(GetParam().text, "/w/.zarvo32-release");
    EXPECT_FALSE(read.record);
    EXPECT_EQ(read.reason, GetParam().reason);
}

// Holds the same path as the call in the test above; the two must be changed together.
const std::string kName = "the record of the set /w/.zarvo32-release";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseRecordRefusal,
    testing::Values(
        RefusalCase{"Empty", "", kName + " is not a record of a set"},
        RefusalCase{"OtherFile", "[Zarvo32]\nArchiveName=demo\n", kName + " is not a record of a set"},
        RefusalCase{"UnknownFormat", withLine("zarvo32", "zarvo32 release record 2"),
                    kName + " is of format 2, which this version cannot read"},
        RefusalCase{"FormatNotANumber", withLine("zarvo32", "zarvo32 release record 1x"),
                    kName + " is not a record of a set"},
        RefusalCase{"MissingLine", withLine("level", nullptr),
                    kName + " has \"zip-comment\" at line 12 where its line \"level\" belongs"},
        RefusalCase{"MissingVolumeLine", withLine("volume", nullptr),
                    kName + " has \"files\" at line 21 where its line \"volume\" belongs"},
        RefusalCase{"EndsEarly", "zarvo32 release record 1\nprogram 1.4.0\n",
                    kName + " lacks its line \"script-lines\""},
        RefusalCase{"MalformedNumber", withLine("level", "level six"), kName + " has a malformed line 12 (\"level\")"},
        RefusalCase{"LevelOutOfRange", withLine("level", "level 10"), kName + " has a malformed line 12 (\"level\")"},
        RefusalCase{"MalformedFlag", withLine("checksum-file", "checksum-file yes"),
                    kName + " has a malformed line 15 (\"checksum-file\")"},
        RefusalCase{"UnknownArchiver", withLine("archiver", "archiver zip"),
                    kName + " has a malformed line 8 (\"archiver\")"},
        RefusalCase{"MalformedDate", withLine("date", "date 2027-13-03 09:05:07"),
                    kName + " has a malformed line 9 (\"date\")"},
        RefusalCase{"BadEscape", withLine("zip-folder", "zip-folder /home/%G1"),
                    kName + " has a malformed line 11 (\"zip-folder\")"},
        RefusalCase{"CutEscape", withLine("zip-folder", "zip-folder /home/%4"),
                    kName + " has a malformed line 11 (\"zip-folder\")"},
        RefusalCase{"VolumeWithoutName", withLine("volume", "volume 1 2 3"),
                    kName + " has a malformed line 20 (\"volume\")"},
        RefusalCase{"UnknownFileKind", withLine("file", "file sfv 1 2 00000000 /x"),
                    kName + " has a malformed line 23 (\"file\")"},
        RefusalCase{"ShortCrc", withLine("file", "file diz 1 2 0 /x"), kName + " has a malformed line 23 (\"file\")"},
        RefusalCase{"ZipNumberZero", withLine("zip", "zip 0 1 2 00000000 3 4 /z.zip"),
                    kName + " has a malformed line 27 (\"zip\")"},
        RefusalCase{"LineAfterTheZips", ReleaseRecordText(sampleRecord()) + "volume 1 2 3 x\n",
                    kName + " has \"volume\" at line 29 where its line \"zip\" belongs"},
        RefusalCase{"CutLastLine",
                    [] {
                        std::string text = ReleaseRecordText(sampleRecord());
                        // Takes off just the final line feed. The zip line still has all its
                        // fields, but without its end the reader cannot know that the path is
                        // complete, so the record is refused.
                        text.pop_back();
                        return text;
                    }(),
                    kName + " ends in a cut line"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(ReleaseRecord, WrittenPrivateAndReadBack)
{
    TempDir dir;
    const ReleaseRecord record = sampleRecord();
    // Private whatever the umask would let others do.
    const mode_t umaskBefore = ::umask(0);
    const int written = WriteReleaseRecord(dir.path(), record);
    ::umask(umaskBefore);
    // Checked only after the umask is back: a failed ASSERT leaves the test at once, and the umask
    // belongs to the whole process.
    ASSERT_EQ(written, 0);
    EXPECT_EQ(ReleaseRecordPath(dir.path()), dir.path() / ".zarvo32-release");
    EXPECT_EQ(FileMode(ReleaseRecordPath(dir.path())), 0600u);
    EXPECT_TRUE(HoldsReleaseRecord(dir.path()));
    // Nothing but the record: the temporary name took its place.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    const ReleaseRecordRead read = ReadReleaseRecord(dir.path());
    ASSERT_TRUE(read.record) << read.reason;
    EXPECT_EQ(*read.record, record);
}

TEST(ReleaseRecord, WritingReplacesALinkAtItsNameNotItsTarget)
{
    TempDir dir;
    const fs::path target = dir.file("elsewhere.txt", "keep");
    fs::create_directory(dir.path() / "work");
    fs::create_symlink(target, ReleaseRecordPath(dir.path() / "work"));
    ASSERT_EQ(WriteReleaseRecord(dir.path() / "work", sampleRecord()), 0);
    EXPECT_EQ(readBytes(target), "keep");
    // A link at this name does not count as a record (see ReadsOnlyARegularFileOfBoundedSize), so
    // this also shows that a regular file has taken the link's place.
    EXPECT_TRUE(HoldsReleaseRecord(dir.path() / "work"));
}

TEST(ReleaseRecord, AppendedZipsAreReadAfterTheFirstPart)
{
    TempDir dir;
    ReleaseRecord record = sampleRecord();
    const std::vector<RecordedZip> later = record.named;
    // The first part is written without zips, as at a time when none is finished; each zip is then
    // appended by a call of its own and must be read in that order.
    record.named.clear();
    ASSERT_EQ(WriteReleaseRecord(dir.path(), record), 0);
    ASSERT_EQ(AppendNamedZips(dir.path(), {later[0]}), 0);
    ASSERT_EQ(AppendNamedZips(dir.path(), {later[1]}), 0);
    const ReleaseRecordRead read = ReadReleaseRecord(dir.path());
    ASSERT_TRUE(read.record) << read.reason;
    EXPECT_EQ(read.record->named, later);
    EXPECT_EQ(FileMode(ReleaseRecordPath(dir.path())), 0600u);
}

TEST(ReleaseRecord, AppendingNeedsTheRecordItself)
{
    TempDir dir;
    // Appending never creates the file: zip lines without the part before them would not be a
    // record. The result is an errno value, 0 for success.
    EXPECT_EQ(AppendNamedZips(dir.path(), sampleRecord().named), ENOENT);
    EXPECT_FALSE(fs::exists(ReleaseRecordPath(dir.path())));

    const fs::path target = dir.file("elsewhere.txt", "keep");
    fs::create_symlink(target, ReleaseRecordPath(dir.path()));
    // Only some failure is asked for, not a certain errno; what counts is that nothing is written
    // through the link.
    EXPECT_NE(AppendNamedZips(dir.path(), sampleRecord().named), 0);
    EXPECT_EQ(readBytes(target), "keep");
}

TEST(ReleaseRecord, ReadsOnlyARegularFileOfBoundedSize)
{
    TempDir dir;
    const std::string name = "the record of the set " + ReleaseRecordPath(dir.path()).string();
    EXPECT_EQ(ReadReleaseRecord(dir.path()).reason, "cannot read " + name + ": No such file or directory");

    // The link leads to a complete record, so the refusal can only come from the link itself.
    const fs::path real = dir.file("real", ReleaseRecordText(sampleRecord()));
    fs::create_symlink(real, ReleaseRecordPath(dir.path()));
    EXPECT_FALSE(HoldsReleaseRecord(dir.path()));
    EXPECT_EQ(ReadReleaseRecord(dir.path()).reason, name + " is a symbolic link");
    fs::remove(ReleaseRecordPath(dir.path()));

    // A pipe would block a plain read.
    ASSERT_EQ(::mkfifo(ReleaseRecordPath(dir.path()).c_str(), 0600), 0);
    EXPECT_FALSE(HoldsReleaseRecord(dir.path()));
    EXPECT_EQ(ReadReleaseRecord(dir.path()).reason, name + " is not a regular file");
    fs::remove(ReleaseRecordPath(dir.path()));

    {
        // The inner block closes the stream, so that its text is in the file before the file is
        // resized.
        std::ofstream large(ReleaseRecordPath(dir.path()), std::ios::binary);
        large << ReleaseRecordText(sampleRecord());
    }
    // 64 MiB, filled up with zero bytes. The start is still a valid record, and the reason must be
    // the size and not a malformed line.
    fs::resize_file(ReleaseRecordPath(dir.path()), 64ull << 20);
    EXPECT_EQ(ReadReleaseRecord(dir.path()).reason, name + " is larger than a record can be");
}

TEST(ReleaseRecord, RemovedSoThatTheFolderCanGo)
{
    TempDir dir;
    ASSERT_EQ(WriteReleaseRecord(dir.path(), sampleRecord()), 0);
    EXPECT_TRUE(RemoveReleaseRecord(dir.path()));
    EXPECT_FALSE(fs::exists(ReleaseRecordPath(dir.path())));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // Removing is a success when nothing is there, so it can be repeated.
    EXPECT_TRUE(RemoveReleaseRecord(dir.path())); // nothing left to stay

    // A folder at the record's name is not a record and must stay although it is empty;
    // std::filesystem::remove would delete it.
    fs::create_directory(ReleaseRecordPath(dir.path()));
    EXPECT_FALSE(RemoveReleaseRecord(dir.path()));
    EXPECT_TRUE(fs::is_directory(ReleaseRecordPath(dir.path())));
}

} // namespace
