/*
 * Tests archiving with a real rar program. Two tests send a source through RunArchiverStage by way
 * of RarRun, then unpack the result and compare names and bytes with the source. The third lets
 * rar write large sets directly and checks the order ListVolumes gives against the number stored
 * inside each volume. The tests' own commands go through the shell in capture, while the stage
 * gets a PosixProcessRunner. Where rar is not found, each test skips itself instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "Fakes.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ArchiverStage.h"
#include "run/VolumeOrder.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct Captured {
    // Stays -1 when the command could not be started or was ended by a signal, so it never looks
    // like an exit code of 0 to 255.
    int status = -1;
    std::string output;
};

// Runs a check command of the test itself and keeps what it printed.
Captured capture(const std::string& command)
{
    Captured c;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return c;
    char buf[4096];
    size_t n;
    // Reads to the end of the output before pclose, since closing the pipe early would cut off a
    // command that is still writing.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        c.output.append(buf, n);
    const int st = ::pclose(p);
    c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return c;
}

// Keeps spaces and shell characters in a path literal; the path itself must hold no single quote.
std::string singleQuoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

struct RarRun {
    TempDir dir;
    ProgramPlaces places;
    PackagingJob job;
    JobState state;
    RecordingRunView view;

    RarRun()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
    }

    // The size is the caller's word and is not measured here, so a test has to pass one that fits
    // its source.
    ArchiverStageResult run(const fs::path& source, float sourceSizeMB)
    {
        job.setSourcePath(source.string());
        state.source.sizeMB = sourceSizeMB;
        view.sourcePanel = source.string();
        PosixProcessRunner runner(places.programDir);
        return RunArchiverStage(job, state, places, runner, view);
    }

    // Unpacks the whole set into a new folder.
    fs::path unpack(const fs::path& firstVolume)
    {
        fs::path out = dir.folder("unpacked");
        // The slash at the end makes rar take the last argument as the target folder, not as the
        // name of a file to extract.
        const auto x = capture("rar x -y " + singleQuoted(firstVolume) + " " + singleQuoted(out) + "/");
        // EXPECT, because gtest's ASSERT macros work only in functions that return void.
        EXPECT_EQ(x.status, 0) << x.output;
        return out;
    }
};

bool rarInstalled()
{
    TempDir dir;
    return PosixProcessRunner(dir.path()).findProgram("rar").has_value();
}

TEST(RarIntegration, FloppyVolumesUnpackToTheSourcesOwnNameWithoutTheSkippedEntries)
{
    if (!rarInstalled())
        GTEST_SKIP() << "rar is not installed";
    RarRun t;
    const fs::path src = t.dir.folder("some/deep/path/game");
    // The kept files hold 3,500,000 bytes: two volumes of 1,440,000 take 2,880,000 and the third
    // gets the remaining 620,000 plus headers. The skipped files would still fit into three
    // volumes, so only the unpacked names prove the skipping.
    writeNoiseFile(src / "a.bin", 2500000, 11);
    writeNoiseFile(src / "keep/c.bin", 1000000, 12);
    writeNoiseFile(src / "keep/drop.bin", 1000, 14);
    writeNoiseFile(src / "sub/b.bin", 500000, 13);
    t.job.setSkipList(src.string() + "/sub/*.*\r\n" + src.string() + "/keep/drop.bin");

    const auto r = t.run(src, 4.0f);
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    ASSERT_TRUE(r.exec.started);
    EXPECT_EQ(r.exec.exitCode, 0);
    ASSERT_EQ(r.volumes.size(), 3u);
    EXPECT_EQ(t.state.run.zipCount, 3);
    for (size_t i = 0; i + 1 < r.volumes.size(); ++i)
        EXPECT_EQ(fs::file_size(r.workFolder / r.volumes[i]), 1440000u) << r.volumes[i];
    EXPECT_LT(fs::file_size(r.workFolder / r.volumes.back()), 1440000u);

    const fs::path first = r.workFolder / r.volumes.front();
    const auto test = capture("rar t " + singleQuoted(first));
    EXPECT_EQ(test.status, 0) << test.output;

    const fs::path out = t.unpack(first);
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"game"}) << "the source's own name, not its path";
    const fs::path game = out / "game";
    EXPECT_EQ(FileNamesIn(game), (std::vector<std::string>{"a.bin", "keep", "sub"}));
    EXPECT_EQ(FileNamesIn(game / "keep"), std::vector<std::string>{"c.bin"});
    // rar keeps the skipped folder's own entry, empty; nothing inside it.
    EXPECT_EQ(FileNamesIn(game / "sub"), std::vector<std::string>{});
    // Two unreadable files would compare equal as empty results; the name checks above show that
    // the unpacked ones exist.
    EXPECT_EQ(readBytes(game / "a.bin"), readBytes(src / "a.bin"));
    EXPECT_EQ(readBytes(game / "keep/c.bin"), readBytes(src / "keep/c.bin"));
}

TEST(RarIntegration, AnImageIsStoredByItsOwnName)
{
    if (!rarInstalled())
        GTEST_SKIP() << "rar is not installed";
    RarRun t;
    const fs::path image = writeNoiseFile(t.dir.path() / "some/deep/path/disc.iso", 300000, 15);
    t.job.setSourceIsIso(true);
    // Size 0 means no splitting, hence the plain demo.rar without a part number.
    t.job.setVolumeSize(0);

    const auto r = t.run(image, 0.0f);
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    ASSERT_EQ(r.volumes, std::vector<std::string>{"demo.rar"});
    const fs::path out = t.unpack(r.workFolder / "demo.rar");
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"disc.iso"});
    EXPECT_EQ(readBytes(out / "disc.iso"), readBytes(image));
}

// A RAR 5 volume's number from its main header (0 for the first): the
// order in which rar wrote it, whatever its name.
std::optional<uint64_t> rarVolumeNumber(const std::string& bytes)
{
    size_t at = 8 + 4; // signature, header CRC
    // Reads a number stored seven bits per byte, lowest first, where a set top bit means more
    // follows: AC 02 gives 44 + (2 << 7) = 300. Each call moves the shared position on, so fields
    // must be read in file order. Data that ends early, or a number longer than ten bytes, gives
    // nullopt.
    const auto vint = [&]() -> std::optional<uint64_t> {
        uint64_t value = 0;
        for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            value |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return value;
        }
        return std::nullopt;
    };
    // The explicit length 8 keeps the closing zero byte, at which a plain literal would end.
    if (bytes.compare(0, 8, std::string("Rar!\x1a\x07\x01\x00", 8)) != 0)
        return std::nullopt;
    // Declarators are initialised from left to right, so the three reads follow the header's
    // layout. Type 1 is the main header.
    const auto size = vint(), type = vint(), flags = vint();
    if (!size || !type || *type != 1 || !flags)
        return std::nullopt;
    if (*flags & 0x0001 && !vint()) // extra area size
        return std::nullopt;
    const auto archiveFlags = vint();
    if (!archiveFlags)
        return std::nullopt;
    // Without this flag no number is stored, which is the case for the first volume and also for
    // an unsplit archive. The 0 is a value, not an empty optional.
    if (!(*archiveFlags & 0x0002))
        return 0;
    return vint();
}

// rar pads the part numbers to the width the whole set needs: part001 in
// a set of more than 99, part0001 beyond 999. Sorted, the listing is the
// order rar wrote the volumes in.
TEST(RarIntegration, SetsOfMoreThan99And999PartsListInTheOrderRarWroteThem)
{
    TempDir dir;
    PosixProcessRunner runner(dir.folder("prog"));
    const auto rar = runner.findProgram("rar");
    if (!rar)
        GTEST_SKIP() << "rar is not installed";
    // At 1000 bytes a part the sizes give more than 130 and more than 1100 parts, which need three
    // and four digits.
    const struct {
        const char* archive;
        size_t bytes;
        const char* firstName;
    } cases[] = {
        {"demo.rar", 130000, "demo.part001.rar"},
        {"demo.rar", 1100000, "demo.part0001.rar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + ", " + std::to_string(c.bytes) + " bytes");
        // A folder per case keeps one set out of the other's listing, and src.bin lies beside it,
        // not in it.
        const fs::path work = dir.folder(std::string("work-") + c.archive + std::to_string(c.bytes));
        writeNoiseFile(work.parent_path() / "src.bin", c.bytes, 5);
        // Storing with -m0 keeps the data from shrinking below the expected number of parts; -y
        // answers rar's questions, as nobody is there to do it.
        const auto made = capture("cd " + singleQuoted(work.parent_path()) + " && " + singleQuoted(rar->string()) +
                                  " a -v1000b -m0 -y -idq " + singleQuoted(work / c.archive) + " src.bin");
        ASSERT_EQ(made.status, 0) << made.output;

        const auto volumes = ListVolumes(work, c.archive);
        ASSERT_TRUE(volumes);
        ASSERT_GT(volumes->size(), c.bytes / 1000) << "at least one part per 1000 bytes";
        EXPECT_EQ(volumes->front(), c.firstName);
        for (size_t k = 0; k < volumes->size(); ++k) {
            const auto bytes = readBytes(work / (*volumes)[k]);
            ASSERT_TRUE(bytes);
            // Position k in the listing must hold volume k; without padding, part10 would sort
            // before part2.
            ASSERT_EQ(rarVolumeNumber(*bytes), std::optional<uint64_t>(k)) << (*volumes)[k];
        }
    }
}

} // namespace
