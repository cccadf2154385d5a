#include "zip/ParallelZipWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <stdexcept>

#include "SourceTree.h"
#include "TempDir.h"
#include "WriterTest.h"
#include "ZipContents.h"
#include "platform/TextFile.h"
#include "zip/ParallelDeflate.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// Block art in code page 437, colour escapes and every other 8-bit byte:
// what comment files hold.
std::string blockArtComment()
{
    std::string art = "\xDB\xDB\xB2\xB1\xB0 Zarvo \xB0\xB1\xB2\xDB\xDB\r\n\x1B[1;31mred\x1B[0m \xC9\xCD\xBB\r\n";
    for (int c = 1; c < 256; ++c)
        art.push_back(static_cast<char>(c));
    return art;
}

// The comment as the end record at the end of the file gives it.
std::string endRecordComment(const fs::path& zip)
{
    const auto bytes = readBytes(zip);
    if (!bytes)
        return "(unreadable)";
    for (size_t at = bytes->size() >= 22 ? bytes->size() - 22 : 0;; --at) {
        if (bytes->compare(at, 4, "PK\x05\x06") == 0) {
            const size_t len =
                static_cast<unsigned char>((*bytes)[at + 20]) | static_cast<unsigned char>((*bytes)[at + 21]) << 8;
            if (at + 22 + len == bytes->size())
                return bytes->substr(at + 22);
        }
        if (at == 0)
            return "(no end record)";
    }
}

bool unzipTestPasses(const fs::path& zip)
{
    const std::string cmd = "unzip -tqq '" + zip.string() + "' > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

class ParallelZipWriterTest : public WriterTest {};

TEST_F(ParallelZipWriterTest, WritesTheItemsInOrderWithTheCommentInOnePass)
{
    const auto vol = tmp.file("work/demo.part1.rar", noiseBytes(3000000, 1));
    const auto diz = tmp.file("prog/file_id.diz", "diz text\r\n");
    const auto nfo = tmp.file("prog/demo.nfo", "");
    const std::string comment = blockArtComment();
    const auto r = write({item(vol), item(diz), item(nfo)}, comment);
    ASSERT_TRUE(r.written()) << r.reason;

    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});
    const auto z = read();
    EXPECT_EQ(z.names(), (std::vector<std::string>{"demo.part1.rar", "file_id.diz", "demo.nfo"}));
    EXPECT_EQ(z.entries[0].bytes, noiseBytes(3000000, 1));
    EXPECT_EQ(z.entries[1].bytes, "diz text\r\n");
    EXPECT_EQ(z.entries[2].bytes, "");
    for (const auto& e : z.entries)
        EXPECT_EQ(e.method, ZIP_CM_STORE) << e.name << ": deflate does not make it smaller";
    EXPECT_EQ(z.comment, comment);
    EXPECT_EQ(endRecordComment(zips / "demo.zip"), comment);
    EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
}

TEST_F(ParallelZipWriterTest, CommentsOfEveryKindAndLengthReachTheEndRecordExactly)
{
    const auto vol = tmp.file("work/demo.rar", "volume");
    const std::string comments[] = {
        "", "Zarvo release\r\n", "\x1B[0m", blockArtComment(), std::string(32000, '\xDB'), std::string(65535, '\xB1')};
    for (const auto& comment : comments) {
        SCOPED_TRACE(comment.size());
        ASSERT_TRUE(write({item(vol)}, comment).written());
        EXPECT_EQ(read().comment, comment);
        EXPECT_EQ(endRecordComment(zips / "demo.zip"), comment);
        EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
    }
}

TEST_F(ParallelZipWriterTest, ACommentLongerThanAZipHoldsIsAFailure)
{
    const auto vol = tmp.file("work/demo.rar", "volume");
    const auto r = write({item(vol)}, std::string(65536, 'c'));
    EXPECT_EQ(r.status, ZipWriteResult::Status::Failed);
    EXPECT_NE(r.reason.find("comment"), std::string::npos) << r.reason;
    EXPECT_TRUE(FileNamesIn(zips).empty());
}

TEST_F(ParallelZipWriterTest, DeflatesAtTheChosenLevelNoLargerThanInfoZip)
{
    std::string text;
    for (int i = 0; text.size() < 3000000; ++i)
        text += "Disk " + std::to_string(i % 1013) + " of the demo release, packed " + std::to_string(i * 7 % 89) +
                " times\r\n";
    const auto f = tmp.file("work/demo.txt", text);
    struct Case {
        int level;
        uint16_t flags;
    } cases[] = {{6, 0}, {9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        writer.setCompressionLevel(c.level);
        const std::string name = "level" + std::to_string(c.level) + ".zip";
        ASSERT_TRUE(write({item(f)}, {}, name).written());
        const auto z = read(name);
        ASSERT_EQ(z.entries.size(), 1u);
        EXPECT_EQ(z.entries[0].levelFlags, c.flags);
        EXPECT_EQ(z.entries[0].bytes, text);

        const fs::path infoZip = tmp.path() / ("info" + std::to_string(c.level) + ".zip");
        const std::string cmd =
            "zip -qj -" + std::to_string(c.level) + " '" + infoZip.string() + "' '" + f.string() + "'";
        if (std::system(cmd.c_str()) != 0)
            GTEST_SKIP() << "Info-ZIP's zip is not installed";
        EXPECT_LE(fs::file_size(zips / name), fs::file_size(infoZip) * 101 / 100);
    }
}

// An entry of many blocks, small ones for a floppy and large ones for a
// large volume, with noise between the text (blocks stored at once inside
// the deflated entry), is one stream that zlib (libzip) and unzip read.
TEST_F(ParallelZipWriterTest, AnEntryOfManyBlocksIsOneStreamThatToolsRead)
{
    const auto mixed = [](size_t size) {
        std::string s;
        for (int i = 0; s.size() < size; ++i)
            s += i % 4 == 1 ? noiseBytes(ParallelDeflate::kSmallBlockSize + 4000, i)
                            : std::string(ParallelDeflate::kSmallBlockSize / 3, static_cast<char>('a' + i % 26)) +
                                  "Disk " + std::to_string(i) + " of 12\r\n";
        s.resize(size);
        return s;
    };
    const struct {
        size_t size;
        size_t blockSize;
    } cases[] = {
        {1457664, ParallelDeflate::kSmallBlockSize},
        {ParallelDeflate::kLargeFileSize + 3 * ParallelDeflate::kLargeBlockSize + 17, ParallelDeflate::kLargeBlockSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ASSERT_EQ(ParallelDeflate::BlockSizeFor(c.size), c.blockSize);
        const std::string bytes = mixed(c.size);
        const auto r = write({item(tmp.file("work/demo.rar", bytes))});
        ASSERT_TRUE(r.written()) << r.reason;
        const auto z = read();
        ASSERT_EQ(z.entries.size(), 1u);
        EXPECT_EQ(z.entries[0].method, ZIP_CM_DEFLATE);
        EXPECT_LT(z.entries[0].compressedSize, c.size * 3 / 4);
        EXPECT_TRUE(z.entries[0].bytes == bytes);
        EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
    }
}

void setModeAndTime(const fs::path& file, fs::perms mode, std::time_t modified)
{
    fs::permissions(file, mode);
    const timespec times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Each entry as its file was; a working copy as the user's file it was made
// from, with the time it was made once it was changed.
TEST_F(ParallelZipWriterTest, EntriesKeepTheModeAndTimeOfTheirFiles)
{
    const auto tool = tmp.file("extra/tool.sh", "#!/bin/sh\n");
    setModeAndTime(tool, fs::perms(0755), 1000000001);
    const auto secret = tmp.file("extra/secret.txt", "key\n");
    setModeAndTime(secret, fs::perms(0600), 170000000);
    const auto userDiz = tmp.file("user/file_id.diz", "diz\r\n");
    setModeAndTime(userDiz, fs::perms(0640), 1200000000);
    const auto dizCopy = tmp.file("prog/temp/file_id.diz", "diz\r\n");
    setModeAndTime(dizCopy, fs::perms(0600), 1300000000);
    const auto userNfo = tmp.file("user/demo.nfo", "nfo\r\n");
    setModeAndTime(userNfo, fs::perms(0444), 1200000000);
    const auto tagged = tmp.file("prog/temp/demo.nfo", "nfo\r\n\r\ntag\r\n");
    setModeAndTime(tagged, fs::perms(0600), 1300000002);

    const auto r = write({item(tool),
                          item(secret),
                          {dizCopy.string(), "file_id.diz", userDiz.string(), false},
                          {tagged.string(), "demo.nfo", userNfo.string(), true}});
    ASSERT_TRUE(r.written()) << r.reason;
    const auto z = read();
    const struct {
        uint32_t mode;
        uint32_t time;
    } expected[] = {{0100755, 1000000001}, {0100600, 170000000}, {0100640, 1200000000}, {0100444, 1300000002}};
    ASSERT_EQ(z.entries.size(), std::size(expected));
    for (size_t i = 0; i < z.entries.size(); ++i) {
        EXPECT_EQ(z.entries[i].madeBy, 3) << z.entries[i].name;
        EXPECT_EQ(z.entries[i].mode, expected[i].mode) << z.entries[i].name;
        EXPECT_EQ(z.entries[i].unixTime, expected[i].time) << z.entries[i].name;
    }
}

// The extended timestamp only for a time a signed 32-bit number holds, in
// both headers alike; other times keep the DOS time alone.
TEST_F(ParallelZipWriterTest, TimesBefore1970OrAfter2038KeepTheDosTimeAlone)
{
    const struct {
        const char* name;
        std::time_t modified;
        bool withField;
    } cases[] = {
        {"1969.txt", -15000000, false},  {"last.txt", 2147483647, true}, {"after.txt", 2147483648, false},
        {"2040.txt", 2221171200, false}, {"2001.txt", 1000000001, true},
    };
    std::vector<ZipItem> items;
    for (const auto& c : cases) {
        const auto f = tmp.file(std::string("extra/") + c.name, "text\n");
        setModeAndTime(f, fs::perms(0644), c.modified);
        items.push_back(item(f));
    }
    const auto r = write(items);
    ASSERT_TRUE(r.written()) << r.reason;
    const auto z = read();
    ASSERT_EQ(z.entries.size(), std::size(cases));
    for (size_t i = 0; i < z.entries.size(); ++i) {
        const auto expected =
            cases[i].withField ? std::optional<uint32_t>(static_cast<uint32_t>(cases[i].modified)) : std::nullopt;
        EXPECT_EQ(z.entries[i].unixTime, expected) << cases[i].name;
        EXPECT_EQ(z.entries[i].localUnixTime, expected) << cases[i].name;
    }
    EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
}

// Stored only when deflate at the zip's level does not make the file
// smaller, whatever its size: the quick level of the samples does not
// decide for a small file.
TEST_F(ParallelZipWriterTest, ASmallFileIsStoredOnlyWhenDeflateAtTheLevelDoesNotShrinkIt)
{
    std::vector<std::string> files;
    for (const size_t size : {1, 2, 10, 19, 20, 31, 32, 51, 52, 100, 1000, 16384}) {
        files.push_back(std::string(size, 'a'));
        files.push_back(noiseBytes(size, static_cast<uint32_t>(size)));
    }
    // The quick level saves less than 1 in 100 of it, the zip's level some bytes.
    files.push_back(noiseBytes(10000, 7) + std::string(100, 'a'));
    for (const int level : {6, 9}) {
        writer.setCompressionLevel(level);
        std::vector<ZipItem> items;
        for (size_t i = 0; i < files.size(); ++i)
            items.push_back(item(tmp.file("work/f" + std::to_string(i) + ".bin", files[i])));
        const auto r = write(items);
        ASSERT_TRUE(r.written()) << r.reason;
        const auto z = read();
        ASSERT_EQ(z.entries.size(), files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            const auto& e = z.entries[i];
            SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(files[i].size()) + " bytes of " +
                         e.name);
            const bool shrinks = ZlibDeflatedSize(files[i], level) < files[i].size();
            EXPECT_EQ(e.method, shrinks ? ZIP_CM_DEFLATE : ZIP_CM_STORE);
            EXPECT_EQ(e.bytes, files[i]);
            if (e.method == ZIP_CM_DEFLATE) {
                EXPECT_LT(e.compressedSize, e.size);
            }
        }
        EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
    }
}

// What deflate does not shrink is stored: a file of one block decided in
// memory, a larger one stored from its first block on or rewritten in place
// (deflated again when the rest shrank). Text is marked as text.
TEST_F(ParallelZipWriterTest, StoresWhatDeflateDoesNotShrinkAndMarksText)
{
    std::string text;
    for (int i = 0; text.size() < 500000; ++i)
        text += "Disk " + std::to_string(i % 1013) + " of the demo release\r\n";
    std::string binary(300000, '\0');
    for (size_t i = 0; i < binary.size(); i += 7)
        binary[i] = static_cast<char>(i % 5);
    // Compressible at first, then noise: deflated, since the whole shrinks.
    const std::string mixed = std::string(400000, '\0') + noiseBytes(300000, 9);
    // A first block that does not shrink, then one that does: deflated.
    const std::string late = noiseBytes(ParallelDeflate::kSmallBlockSize, 10) + std::string(2000000, '\0');
    // A first block that shrinks a little, then noise that costs more.
    const std::string early = std::string(400, '\0') + noiseBytes(6000000, 11);
    const struct {
        const char* name;
        std::string bytes;
        uint16_t method;
        bool text;
    } cases[] = {
        {"empty.txt", "", ZIP_CM_STORE, false},
        {"tiny.txt", "hi\n", ZIP_CM_STORE, true},
        {"block.rar", noiseBytes(100000, 1), ZIP_CM_STORE, false},
        {"exact.rar", noiseBytes(ParallelDeflate::kSmallBlockSize, 2), ZIP_CM_STORE, false},
        {"volume.rar", noiseBytes(3000000, 3), ZIP_CM_STORE, false},
        {"demo.nfo", text, ZIP_CM_DEFLATE, true},
        {"small.diz", "Demo release\r\nDisk 01/03 of the demo release, packed\r\nDisk 01/03\r\n", ZIP_CM_DEFLATE, true},
        {"data.bin", binary, ZIP_CM_DEFLATE, false},
        {"mixed.bin", mixed, ZIP_CM_DEFLATE, false},
        {"late.bin", late, ZIP_CM_DEFLATE, false},
        {"early.bin", early, ZIP_CM_STORE, false},
    };
    std::vector<ZipItem> items;
    for (const auto& c : cases)
        items.push_back(item(tmp.file(std::string("work/") + c.name, c.bytes)));
    const auto r = write(items);
    ASSERT_TRUE(r.written()) << r.reason;
    const auto z = read();
    ASSERT_EQ(z.entries.size(), std::size(cases));
    uint64_t stored = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = z.entries[i];
        EXPECT_EQ(e.name, cases[i].name);
        EXPECT_EQ(e.bytes, cases[i].bytes) << e.name;
        EXPECT_EQ(e.method, cases[i].method) << e.name;
        EXPECT_EQ(e.text, cases[i].text) << e.name;
        if (e.method == ZIP_CM_STORE) {
            EXPECT_EQ(e.compressedSize, e.size) << e.name;
            EXPECT_EQ(e.levelFlags, 0) << e.name;
            stored += e.size;
        } else {
            EXPECT_LT(e.compressedSize, e.size) << e.name;
        }
    }
    // Nothing of a deflated form is left behind a stored entry.
    uint64_t headers = 0;
    for (const auto& e : z.entries)
        headers += 2 * (e.name.size() + 9) + 30 + 46 + (e.method == ZIP_CM_DEFLATE ? e.compressedSize : 0);
    EXPECT_EQ(fs::file_size(zipPath()), headers + stored + 22);
    EXPECT_TRUE(unzipTestPasses(zips / "demo.zip"));
}

TEST_F(ParallelZipWriterTest, ReplacesAnyFileOfItsNameWhole)
{
    const auto old = tmp.file("old/old.txt", "old entry");
    ASSERT_TRUE(write({item(old)}).written());
    const auto vol = tmp.file("work/demo.rar", noiseBytes(200000, 3));
    ASSERT_TRUE(write({item(vol)}).written());
    EXPECT_EQ(read().names(), std::vector<std::string>{"demo.rar"});

    tmp.file("zips/demo.zip", "not a zip");
    ASSERT_TRUE(write({item(vol)}).written());
    EXPECT_EQ(read().names(), std::vector<std::string>{"demo.rar"});
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});
}

TEST_F(ParallelZipWriterTest, FailuresGiveTheSystemsReasonAndLeaveNothingOfTheZip)
{
    const auto vol = tmp.file("work/demo.rar", "volume");
    tmp.file("zips/demo.zip", "the older zip");
    const auto plain = tmp.file("plain", "x");
    struct Case {
        const char* what;
        std::vector<ZipItem> items;
        std::string zip;
        std::string reason;
    } cases[] = {
        {"missing item", {item(vol), item(tmp.path() / "work/missing.nfo")}, zipPath(), "No such file or directory"},
        {"item is a folder", {item(tmp.path() / "work")}, zipPath(), "Is a directory"},
        {"folder under a plain file", {item(vol)}, (plain / "demo.zip").string(), "Not a directory"},
        {"zip name is a folder", {item(vol)}, tmp.folder("zips/taken.zip").string(), "Is a directory"},
        // Each entry would pass its own check; unpacked, the second replaces the volume.
        {"two items of one name in other case",
         {item(vol), {tmp.file("user/nfo", "nfo").string(), "DEMO.rar"}},
         zipPath(),
         "two files of demo.zip have one name: " + vol.string() + " and " + (tmp.path() / "user/nfo").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = writer.write({c.zip, c.items, {}}, quiet);
        EXPECT_EQ(r.status, ZipWriteResult::Status::Failed);
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo.zip", "taken.zip"}));
        EXPECT_EQ(readBytes(zips / "demo.zip"), "the older zip");
    }
    EXPECT_TRUE(fs::exists(vol));
}

// The rest of a zip begun may not share a name with its first items: the
// finish fails naming both files, and nothing of the zip stays.
TEST_F(ParallelZipWriterTest, ARestItemOfAFirstItemsNameFailsTheFinish)
{
    const auto vol = tmp.file("work/demo.rar", "volume");
    const auto nfo = tmp.file("user/nfo", "nfo");
    const ZipBeginResult begun = writer.begin({zipPath(), {item(vol)}, {}}, quiet);
    ASSERT_TRUE(begun.result.written()) << begun.result.reason;
    const auto r = writer.finish(begun.zip, {zipPath(), {{nfo.string(), "DEMO.rar"}}, {}}, quiet);
    EXPECT_EQ(r.status, ZipWriteResult::Status::Failed);
    EXPECT_EQ(r.reason, "two files of demo.zip have one name: " + vol.string() + " and " + nfo.string());
    EXPECT_TRUE(FileNamesIn(zips).empty());
}

TEST_F(ParallelZipWriterTest, RaisesAddingAndStatusForEachItemOnTheCallersThread)
{
    const auto vol = tmp.file("work/demo.r00", noiseBytes(3000000, 1));
    const auto diz = tmp.file("prog/file_id.diz", "diz");
    const auto caller = std::this_thread::get_id();
    std::vector<std::string> added;
    std::vector<std::vector<int>> status;
    int pumps = 0;
    bool elsewhere = false;
    const auto onCaller = [&] { elsewhere |= std::this_thread::get_id() != caller; };
    ZipEvents events{[&](const std::string& f) {
                         added.push_back(f);
                         status.emplace_back();
                         onCaller();
                     },
                     [&](int c) {
                         status.back().push_back(c);
                         onCaller();
                     },
                     [&] {
                         ++pumps;
                         onCaller();
                     }};
    ASSERT_TRUE(writer.write({zipPath(), {item(vol), item(diz)}, {}}, events).written());

    EXPECT_EQ(added, (std::vector<std::string>{vol.string(), diz.string()}));
    EXPECT_FALSE(elsewhere);
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].front(), 0);
    EXPECT_EQ(status[0].back(), 100);
    EXPECT_TRUE(std::is_sorted(status[0].begin(), status[0].end()));
    EXPECT_GT(status[0].size(), 10u);
    EXPECT_EQ(status[1].back(), 100);
    EXPECT_GE(pumps, 1);
}

TEST_F(ParallelZipWriterTest, AbortStopsTheWriteLeavesTheOlderZipAndIsForgotten)
{
    const auto first = tmp.file("first.txt", "kept");
    ASSERT_TRUE(write({item(first)}).written());
    const auto vol = tmp.file("work/demo.r01", noiseBytes(3000000, 1));
    ZipEvents events;
    events.status = [&](int c) {
        if (c >= 30)
            writer.requestAbort();
    };
    const auto r = writer.write({zipPath(), {item(vol)}, {}}, events);
    EXPECT_EQ(r.status, ZipWriteResult::Status::Aborted);
    EXPECT_EQ(read().names(), std::vector<std::string>{"first.txt"});
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});

    // The next write is not stopped by the old request, nor by one made
    // while nothing was running.
    writer.requestAbort();
    ASSERT_TRUE(write({item(vol)}).written());
    EXPECT_EQ(read().names(), std::vector<std::string>{"demo.r01"});
}

// The next zip's volume is deflated ahead; a file put in its place
// meanwhile is what that zip gets, and a missing one is that zip's failure.
TEST_F(ParallelZipWriterTest, TheNextVolumeStartedAheadIsTheOneItsZipHolds)
{
    const auto vol1 = tmp.file("work/demo.part1.rar", noiseBytes(1000000, 1));
    const auto vol2 = tmp.file("work/demo.part2.rar", noiseBytes(1000000, 2));
    const auto vol3 = tmp.path() / "work/demo.part3.rar";
    ASSERT_TRUE(writer.write({zipPath("demo01.zip"), {item(vol1)}, {}, {vol2.string()}}, quiet).written());
    ASSERT_TRUE(writer.write({zipPath("demo02.zip"), {item(vol2)}, {}, {vol3.string()}}, quiet).written());
    EXPECT_EQ(read("demo02.zip").entries[0].bytes, noiseBytes(1000000, 2));
    EXPECT_EQ(writer.write({zipPath("demo03.zip"), {item(vol3)}, {}}, quiet).status, ZipWriteResult::Status::Failed);

    ASSERT_TRUE(writer.write({zipPath("demo01.zip"), {item(vol1)}, {}, {vol2.string()}}, quiet).written());
    const auto replacement = tmp.file("work/new.rar", noiseBytes(1000000, 7));
    fs::rename(replacement, vol2);
    ASSERT_TRUE(writer.write({zipPath("demo02.zip"), {item(vol2)}, {}}, quiet).written());
    EXPECT_EQ(read("demo02.zip").entries[0].bytes, noiseBytes(1000000, 7));
}

// Small volumes are started several zips ahead, as many as the writer's
// memory bound holds (at least one), and each is opened and deflated once.
TEST_F(ParallelZipWriterTest, SeveralSmallVolumesAreStartedAheadUpToTheBound)
{
    for (const uint64_t size : {uint64_t{1457664}, ParallelZipWriter::kAheadBytes / 3 + 1}) {
        SCOPED_TRACE(size);
        std::vector<fs::path> vols;
        vols.reserve(6);
        for (int k = 0; k < 6; ++k)
            vols.push_back(tmp.file("work/demo.part" + std::to_string(k) + ".rar",
                                    std::string(size, static_cast<char>('a' + k)) + noiseBytes(1000, k)));
        std::vector<std::string> opened;
        writer.setFileOpener([&](const std::string& path) {
            opened.push_back(fs::path(path).filename().string());
            return std::make_shared<const ReadOnlyFile>(path);
        });
        const auto followers = [&](size_t k) {
            std::vector<std::string> paths;
            for (size_t j = k + 1; j < vols.size(); ++j)
                paths.push_back(vols[j].string());
            return paths;
        };
        ASSERT_TRUE(writer.write({zipPath("demo1.zip"), {item(vols[0])}, {}, followers(0)}, quiet).written());
        const size_t ahead = size < ParallelZipWriter::kAheadBytes / 4 ? 5 : 2;
        EXPECT_EQ(opened.size(), 1 + ahead);
        for (size_t k = 1; k < vols.size(); ++k)
            ASSERT_TRUE(
                writer
                    .write({zipPath("demo" + std::to_string(k + 1) + ".zip"), {item(vols[k])}, {}, followers(k)}, quiet)
                    .written());
        std::sort(opened.begin(), opened.end());
        EXPECT_EQ(std::adjacent_find(opened.begin(), opened.end()), opened.end()) << "a file opened twice";
        EXPECT_EQ(opened.size(), vols.size());
        for (size_t k = 0; k < vols.size(); ++k)
            EXPECT_TRUE(read("demo" + std::to_string(k + 1) + ".zip").entries.at(0).bytes == readBytes(vols[k]));
        writer.setFileOpener(nullptr);
    }
}

// A file whose read number `throwAt` throws, as an allocation that fails
// inside a task would.
class ThrowingFile : public ReadOnlyFile {
public:
    ThrowingFile(const fs::path& path, int throwAt, std::function<void()> thrower)
        : ReadOnlyFile(path)
        , throwAt_(throwAt)
        , thrower_(std::move(thrower))
    {
    }
    int readAt(uint64_t offset, void* out, size_t len) const override
    {
        if (++reads_ == throwAt_)
            thrower_();
        return ReadOnlyFile::readAt(offset, out, len);
    }

private:
    int throwAt_;
    std::function<void()> thrower_;
    mutable std::atomic<int> reads_{0};
};

// A zip begun with a volume whose check then fails (here the check's read
// throws once) is not lost with it: finish writes the zip again, whole.
TEST_F(ParallelZipWriterTest, ABegunItemThatFailsItsCheckIsWrittenAgainWhole)
{
    // One block of noise: deflated at once on the writer's thread (read 1),
    // stored, and checked (read 2) while the zip waits.
    const std::string volBytes = noiseBytes(200000, 6);
    const auto vol = tmp.file("work/demo.rar", volBytes);
    const auto diz = tmp.file("work/file_id.diz", "DEMO\r\n");
    std::atomic<bool> thrown{false};
    writer.setFileOpener([&](const std::string& path) -> std::shared_ptr<const ReadOnlyFile> {
        return std::make_shared<const ThrowingFile>(path, 2, [&] {
            if (!thrown.exchange(true))
                throw std::runtime_error("the volume went away");
        });
    });
    const ZipBeginResult begun = writer.begin({zipPath("demo01.zip"), {item(vol)}, {}}, quiet);
    ASSERT_TRUE(begun.result.written()) << begun.result.reason;
    const auto r = writer.finish(begun.zip, {zipPath(), {item(diz)}, "comment"}, quiet);
    EXPECT_TRUE(thrown);
    ASSERT_TRUE(r.written()) << r.reason;
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});
    const auto z = read();
    EXPECT_EQ(z.names(), (std::vector<std::string>{"demo.rar", "file_id.diz"}));
    EXPECT_EQ(z.entries[0].bytes, volBytes);
    EXPECT_EQ(z.comment, "comment");
}

// Zips begun early wait with their files closed, but for the last few: one
// whose unfinished file another user put aside, with a file of his at its
// name, is written again whole and never takes his file to its name.
TEST_F(ParallelZipWriterTest, ABegunZipWhoseFileWasReplacedWhileItWaitedIsWrittenAgainWhole)
{
    const int count = ParallelZipWriter::kOpenBegun + 3;
    std::vector<fs::path> volumes;
    std::vector<BegunZip> begun;
    for (int k = 1; k <= count; ++k) {
        volumes.push_back(
            tmp.file("work/demo.part" + std::to_string(k) + ".rar", noiseBytes(30000, static_cast<uint32_t>(k))));
        const ZipBeginResult b =
            writer.begin({zipPath("demo0" + std::to_string(k) + ".zip"), {item(volumes.back())}, {}}, quiet);
        ASSERT_TRUE(b.result.written()) << b.result.reason;
        begun.push_back(b.zip);
    }
    fs::path unfinished;
    for (const auto& name : FileNamesIn(zips))
        if (name.starts_with("demo01.zip."))
            unfinished = zips / name;
    ASSERT_FALSE(unfinished.empty());
    fs::rename(unfinished, tmp.path() / "aside");
    ASSERT_TRUE(writeBytes(unfinished, "his file"));

    const auto diz = tmp.file("work/file_id.diz", "DEMO\r\n");
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        const std::string name = "demo0" + std::to_string(k) + ".zip";
        const auto r = writer.finish(begun[static_cast<size_t>(k - 1)], {zipPath(name), {item(diz)}, {}}, quiet);
        ASSERT_TRUE(r.written()) << r.reason;
        const auto z = read(name);
        ASSERT_EQ(z.entries.size(), 2u);
        EXPECT_EQ(z.entries[0].bytes, noiseBytes(30000, static_cast<uint32_t>(k)));
    }
    EXPECT_EQ(readBytes(unfinished), "his file");
}

// Zips written to wait for their names appear under them only together,
// in order, when the batch taken from the writer names them; a name that
// cannot be taken stops there: the zips before it have theirs, it and the
// rest are removed. A zip written after the batch was taken is not its to
// name; discardWaiting removes it, as a batch that goes unnamed removes
// its own.
TEST_F(ParallelZipWriterTest, ZipsWrittenToWaitTakeTheirNamesTogether)
{
    const auto vol = tmp.file("work/demo.rar", noiseBytes(100000, 7));
    const auto waitingWrite = [&](const std::string& name) {
        ZipRequest request{zipPath(name), {item(vol)}, {}};
        request.nameLater = true;
        request.deleteOnceNamed = {{vol.string() + "." + name, {1, 2, 3, 4}}};
        return writer.write(request, quiet);
    };
    const auto unfinished = [&] {
        size_t n = 0;
        for (const auto& name : FileNamesIn(zips))
            n += name.ends_with(".partial") ? 1 : 0;
        return n;
    };
    for (const char* name : {"demo01.zip", "demo02.zip", "demo03.zip"})
        ASSERT_TRUE(waitingWrite(name).written());
    EXPECT_EQ(unfinished(), 3u);
    EXPECT_FALSE(fs::exists(zips / "demo01.zip"));
    const ZipNamingResult named = writer.takeWaiting()->name();
    ASSERT_TRUE(named.result.written()) << named.result.reason;
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    // Each named zip comes back with its own files to delete and the file
    // written at its name; the writer deletes none of them.
    ASSERT_EQ(named.named.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = "demo0" + std::to_string(i + 1) + ".zip";
        EXPECT_EQ(named.named[i].zipPath, zipPath(name));
        EXPECT_TRUE(named.named[i].file.sameFile(StampOf(zips / name).value_or(FileStamp{})));
        ASSERT_EQ(named.named[i].deleteOnceNamed.size(), 1u);
        EXPECT_EQ(named.named[i].deleteOnceNamed[0].path, vol.string() + "." + name);
        EXPECT_EQ(named.named[i].deleteOnceNamed[0].checked, (FileStamp{1, 2, 3, 4}));
    }
    EXPECT_TRUE(fs::exists(vol));
    EXPECT_EQ(read("demo03.zip").entries[0].bytes, noiseBytes(100000, 7));

    // A folder of the name of zip 5 cannot be replaced.
    tmp.file("zips/demo05.zip/inside", "x");
    for (const char* name : {"demo04.zip", "demo05.zip", "demo06.zip"})
        ASSERT_TRUE(waitingWrite(name).written());
    const std::unique_ptr<WaitingZipBatch> batch = writer.takeWaiting();
    ASSERT_TRUE(waitingWrite("demo07.zip").written());
    const ZipNamingResult stopped = batch->name();
    EXPECT_FALSE(stopped.result.written());
    ASSERT_EQ(stopped.named.size(), 1u);
    EXPECT_EQ(stopped.named[0].zipPath, zipPath("demo04.zip"));
    EXPECT_NE(stopped.result.reason.find("cannot name the finished zip demo05.zip"), std::string::npos)
        << stopped.result.reason;
    EXPECT_EQ(unfinished(), 1u); // demo07's
    EXPECT_TRUE(ReadZip(zips / "demo04.zip"));
    EXPECT_FALSE(fs::exists(zips / "demo06.zip"));
    writer.discardWaiting();
    EXPECT_EQ(unfinished(), 0u);
    EXPECT_FALSE(fs::exists(zips / "demo07.zip"));

    ASSERT_TRUE(waitingWrite("demo08.zip").written());
    writer.takeWaiting().reset();
    EXPECT_EQ(unfinished(), 0u);
    EXPECT_FALSE(fs::exists(zips / "demo08.zip"));
}

// An exception in a deflate task, in a check task or on the writer's own
// thread fails that zip with its reason, as a write error does: the older
// zip stays, nothing unfinished is left, and the writer goes on working.
TEST_F(ParallelZipWriterTest, AnExceptionInATaskFailsTheZipWithItsReason)
{
    // Two blocks that shrink, deflated by the workers: both deflate tasks
    // read before the first block is written, so the third read is the
    // first check's.
    std::string text;
    while (text.size() < ParallelDeflate::kSmallBlockSize + 100000)
        text += "line " + std::to_string(text.size()) + " of a text that deflates well\n";
    const auto vol = tmp.file("work/demo.rar", text);
    tmp.file("zips/demo.zip", "the older zip");
    const auto outOfMemory = [] { throw std::bad_alloc(); };
    const auto gone = [] { throw std::runtime_error("the source went away"); };
    const struct {
        const char* where;
        int throwAt; // 0: the opening throws
        std::function<void()> thrower;
        const char* reason;
    } cases[] = {
        {"deflate", 1, outOfMemory, "cannot add demo.rar to demo.zip: out of memory"},
        {"check", 3, gone, "demo.zip cannot be checked: the source went away"},
        {"writer", 0, outOfMemory, "cannot write demo.zip: out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        writer.setFileOpener([&](const std::string& path) -> std::shared_ptr<const ReadOnlyFile> {
            if (c.throwAt == 0)
                c.thrower();
            return std::make_shared<const ThrowingFile>(path, c.throwAt, c.thrower);
        });
        const auto r = write({item(vol)});
        EXPECT_EQ(r.status, ZipWriteResult::Status::Failed);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo.zip"});
        EXPECT_EQ(readBytes(zips / "demo.zip"), "the older zip");
    }
    writer.setFileOpener(nullptr);
    ASSERT_TRUE(write({item(vol)}).written()) << "the workers still run";
    EXPECT_EQ(read().entries[0].bytes, text);
}

// Both forms of an unfinished zip (this one's and the older NAME.zip.partial)
// are removed when they are this user's regular files of a claimed name;
// another user's file, a link or a folder of such a name stays.
TEST_F(ParallelZipWriterTest, RemovesOnlyThisUsersUnfinishedZipsItIsAskedFor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const uid_t otherUser = 12345;
    for (const char* name :
         {"demo01.zip.partial", "demo02.zip.Ab3xY9.partial", "demo04.zip.Zz9Zz9.partial", "demo05.zip.partial",
          "other01.zip.partial", "demo07.zip.abc.partial", "demo01.zip", "demo01.partial", "notes.txt"})
        tmp.file(std::string("zips/") + name, "x");
    for (const char* name : {"demo04.zip.Zz9Zz9.partial", "demo05.zip.partial"})
        ASSERT_EQ(::chown((zips / name).c_str(), otherUser, otherUser), 0);
    tmp.folder("zips/demo03.zip.partial");
    const auto target = tmp.file("target.txt", "kept");
    fs::create_symlink(target, zips / "demo06.zip.partial");
    std::vector<std::string> asked;
    writer.removeUnfinished(zips.string(), [&](const std::string& zipName) {
        asked.push_back(zipName);
        return zipName.starts_with("demo");
    });
    EXPECT_EQ(FileNamesIn(zips),
              (std::vector<std::string>{"demo01.partial", "demo01.zip", "demo03.zip.partial",
                                        "demo04.zip.Zz9Zz9.partial", "demo05.zip.partial", "demo06.zip.partial",
                                        "demo07.zip.abc.partial", "notes.txt", "other01.zip.partial"}));
    EXPECT_EQ(readBytes(target), "kept");
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip", "demo04.zip", "demo05.zip",
                                               "demo06.zip", "other01.zip"}));

    // Another user's file of the old name does not stop the write either.
    const auto vol = tmp.file("work/demo.rar", noiseBytes(1000, 1));
    ASSERT_TRUE(write({item(vol)}, {}, "demo05.zip").written());
    EXPECT_EQ(readBytes(zips / "demo05.zip.partial"), "x");
}

// A volume too large for 32-bit sizes (a sparse file: no disk space; level
// 1 because deflate's level does not matter here and 4 GB take a while).
TEST_F(ParallelZipWriterTest, AVolumeOver4GBGetsZip64SizesThatToolsRead)
{
    const fs::path big = tmp.path() / "work/demo.rar";
    fs::create_directories(big.parent_path());
    {
        std::ofstream(big, std::ios::binary);
    }
    const uint64_t size = 0x100000000ull + 12345;
    fs::resize_file(big, size);
    const auto diz = tmp.file("prog/file_id.diz", "diz");
    writer.setCompressionLevel(1);
    const auto r = write({item(big), item(diz)}, "comment");
    ASSERT_TRUE(r.written()) << r.reason;

    int error = 0;
    zip_t* z = zip_open(zipPath().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(z, nullptr) << error;
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.size, size);
    ASSERT_EQ(zip_stat_index(z, 1, 0, &st), 0);
    EXPECT_STREQ(st.name, "file_id.diz");
    zip_file_t* f = zip_fopen_index(z, 1, 0);
    ASSERT_NE(f, nullptr) << "the entry after the 4 GB";
    char bytes[8] = {};
    EXPECT_EQ(zip_fread(f, bytes, sizeof bytes), 3);
    EXPECT_STREQ(bytes, "diz");
    zip_fclose(f);
    zip_discard(z);
    EXPECT_EQ(endRecordComment(zips / "demo.zip"), "comment");

    // Info-ZIP's listing reads the Zip64 records (without inflating 4 GB).
    const fs::path listing = tmp.path() / "listing.txt";
    const std::string cmd = "unzip -l '" + zipPath() + "' > '" + listing.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readBytes(listing).value_or("");
    EXPECT_NE(readBytes(listing).value_or("").find(std::to_string(size) + " "), std::string::npos);
}

} // namespace
} // namespace zarvo
