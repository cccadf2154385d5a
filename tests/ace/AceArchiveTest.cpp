// Runs the ace program on generated sources and extracts what it writes with the
// extractors of the system, comparing every byte with the source.

#include "ProgramRun.h"
#include "TempDir.h"
#include "TreeCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>

namespace fs = std::filesystem;
using acetest::programAvailable;
using acetest::runProgram;
using acetest::treeDifference;

namespace {

std::string noise(std::size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(rng());
    return bytes;
}

enum class Extractor { Unace, Unar };

std::string extractorName(Extractor e)
{
    return e == Extractor::Unace ? "unace" : "unar";
}
void PrintTo(Extractor e, std::ostream* os)
{
    *os << extractorName(e);
}

// The source lies deep below the packager's folders; the archive holds only its
// own name and what is below it.
class Workspace {
public:
    static constexpr const char* kSourceBelowRoot = "some/deep/path/game";
    fs::path source() const { return dir_.path() / kSourceBelowRoot; }
    fs::path out() const { return dir_.path() / "out"; }
    fs::path archive() const { return out() / "demo.ace"; }
    fs::path root() const { return dir_.path(); }

    void file(const std::string& rel, const std::string& bytes) const
    {
        dir_.file(std::string(kSourceBelowRoot) + "/" + rel, bytes);
    }
    void folder(const std::string& rel) const { dir_.folder(std::string(kSourceBelowRoot) + "/" + rel); }

    Workspace() { fs::create_directories(out()); }

    acetest::ProgramResult ace(const std::vector<std::string>& options, const std::vector<std::string>& sourceWords,
                               const std::string& listSwitch = "") const
    {
        std::vector<std::string> argv{ACE_PROGRAM, "a", "-r", "-y"};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(archive().string());
        argv.insert(argv.end(), sourceWords.begin(), sourceWords.end());
        if (!listSwitch.empty())
            argv.push_back(listSwitch);
        return runProgram(argv, root());
    }

    std::vector<std::string> outputNames() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Extracts into a fresh folder and returns it.
    fs::path extract(Extractor extractor) const
    {
        fs::path dest = root() / ("extracted-" + extractorName(extractor));
        fs::create_directories(dest);
        const auto result =
            extractor == Extractor::Unace
                ? runProgram({"unace", "x", "-y", archive().string()}, dest)
                : runProgram({"unar", "-q", "-D", "-f", "-o", dest.string(), archive().string()}, root());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return dest;
    }

    // Extracts and expects one top entry, `top`; gives its path.
    fs::path extractUnder(Extractor extractor, const std::string& top = "game") const
    {
        const fs::path dest = extract(extractor);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dest))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{top}) << "the archive holds the source's own name only";
        return dest / top;
    }

private:
    zarvo::TempDir dir_;
};

// unar reads ACE through its libxad client; on some builds it lists no entry at all.
bool unarReadsAce()
{
    static const bool reads = [] {
        Workspace ws;
        ws.file("probe.txt", "probe");
        if (ws.ace({"-m0"}, {ws.source().string()}).exitCode != 0)
            return false;
        return runProgram({"lsar", ws.archive().string()}, ws.root()).output.find("probe.txt") != std::string::npos;
    }();
    return reads;
}

// Why the extractor cannot check anything here; empty when it can.
std::string extractorMissing(Extractor extractor)
{
    const std::string name = extractorName(extractor);
    if (!programAvailable(name))
        return name + " is not installed";
    if (extractor == Extractor::Unar && !unarReadsAce())
        return "this unar lists no entries of ACE archives (not even of a one-file archive), so it cannot check them";
    return "";
}

#define SKIP_WITHOUT(extractor)                                                                                        \
    if (const std::string why = extractorMissing(extractor); !why.empty()) {                                           \
        GTEST_SKIP() << why;                                                                                           \
    }

// ---- the layouts: one archive, floppy volumes, volumes far smaller than the files

struct LayoutCase {
    std::string name;
    std::vector<std::string> options;
    std::size_t minVolumes;
    std::uint64_t volumeLimit; // 0: one archive
    std::function<void(const Workspace&)> fill;
};

void mixedTree(const Workspace& ws)
{
    ws.file("readme.txt", "release notes\r\n");
    ws.file("empty.dat", "");
    ws.folder("empty folder");
    ws.file("data/level1.bin", noise(300'000, 1));
    ws.file("data/deep/er/sound.raw", noise(70'001, 2));
    ws.folder("data/deep/nothing here");
}

void floppySet(const Workspace& ws)
{
    mixedTree(ws);
    ws.file("cd/track01.bin", noise(2'000'000, 3)); // larger than one volume
    ws.file("cd/track02.bin", noise(900'000, 4));
    ws.folder("cd/empty");
    ws.file("cd/track03.bin", noise(600'000, 5));
}

// Folder entries and empty files can never end a volume: the writer must split the
// file before them even when it would fit.
void entriesThatCannotEndAVolume(const Workspace& ws)
{
    ws.file("a.bin", noise(5'000, 6));
    for (int i = 0; i < 12; ++i)
        ws.folder("b/dir" + std::to_string(i));
    ws.file("b/one.byte", "x");
    ws.file("b/two.bytes", "xy");
    ws.file("b/zero", "");
    ws.file("c.bin", noise(3'333, 7));
}

const std::vector<LayoutCase>& layoutCases()
{
    static const std::vector<LayoutCase> cases{
        {"SingleArchive", {"-m3"}, 1, 0, mixedTree},
        {"FloppyVolumes", {"-v1440", "-m0"}, 3, 1'440'000, floppySet},
        {"FileAcrossManyVolumes", {"-v100", "-m5"}, 4, 100'000, mixedTree},
        {"FolderEntriesAfterASplit", {"-v1", "-m0"}, 10, 1'000, entriesThatCannotEndAVolume},
    };
    return cases;
}

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class AceLayoutTest : public ::testing::TestWithParam<std::tuple<Extractor, LayoutCase>> {};

TEST_P(AceLayoutTest, ExtractsToTheSourceByteForByte)
{
    const auto& [extractor, layout] = GetParam();
    SKIP_WITHOUT(extractor);
    Workspace ws;
    layout.fill(ws);

    const auto result = ws.ace(layout.options, {ws.source().string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto names = ws.outputNames();
    ASSERT_GE(names.size(), layout.minVolumes);
    if (layout.volumeLimit == 0) {
        ASSERT_EQ(names.size(), 1u);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        char expected[16];
        if (i == 0) {
            std::snprintf(expected, sizeof expected, "demo.ace");
        } else {
            std::snprintf(expected, sizeof expected, i <= 100 ? "demo.c%02zu" : "demo.%03zu", i - 1);
        }
        EXPECT_EQ(names[i], expected);
        if (layout.volumeLimit) {
            EXPECT_LE(fs::file_size(ws.out() / names[i]), layout.volumeLimit) << names[i];
        }
    }

    EXPECT_EQ(treeDifference(ws.source(), ws.extractUnder(extractor)), "");
}

std::string layoutTestName(const ::testing::TestParamInfo<AceLayoutTest::ParamType>& info)
{
    return extractorName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Extractors, AceLayoutTest,
                         ::testing::Combine(::testing::Values(Extractor::Unace, Extractor::Unar),
                                            ::testing::ValuesIn(layoutCases())),
                         layoutTestName);

// ---- what the archiver stage hands over: an exclusion list, a source with spaces

class AceStageInputTest : public ::testing::TestWithParam<Extractor> {};

TEST_P(AceStageInputTest, LeavesOutTheFoldersAndFilesTheListNames)
{
    SKIP_WITHOUT(GetParam());
    Workspace ws;
    mixedTree(ws);
    ws.file("skip/inner/x.bin", noise(10'000, 8));
    ws.file("keep/drop.txt", "not wanted");
    ws.file("keep/stay.txt", "wanted");
    const fs::path list = ws.root() / "skip.txt";
    std::ofstream(list, std::ios::binary) << (ws.source() / "skip").string() << "/*.*\r\n"
                                          << (ws.source() / "keep/drop.txt").string() << "\r\n\r\n";

    const auto result = ws.ace({"-v1440", "-m3"}, {ws.source().string()}, "-x@" + list.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;

    EXPECT_EQ(treeDifference(ws.source(), ws.extractUnder(GetParam()), {"skip", "keep/drop.txt"}), "");
}

TEST_P(AceStageInputTest, TakesASourceWithSpacesGivenAsSeveralWords)
{
    SKIP_WITHOUT(GetParam());
    Workspace ws;
    const fs::path spaced = ws.root() / "my old games";
    fs::create_directories(spaced / "level one");
    std::ofstream(spaced / "level one" / "map.dat", std::ios::binary) << noise(50'000, 9);
    const fs::path list = ws.root() / "skip.txt";
    std::ofstream(list, std::ios::binary) << (spaced / "unused").string() << "/*.*\r\n\r\n";

    const auto result = ws.ace({"-v1440", "-m3"}, {(ws.root() / "my").string(), "old", "games"}, "-x@" + list.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;

    EXPECT_EQ(treeDifference(spaced, ws.extractUnder(GetParam(), "my old games")), "");
}

TEST_P(AceStageInputTest, AnImageIsStoredByItsOwnName)
{
    SKIP_WITHOUT(GetParam());
    Workspace ws;
    ws.file("disc.iso", noise(40'000, 12));

    const auto result = ws.ace({"-v10", "-m0"}, {(ws.source() / "disc.iso").string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const fs::path disc = ws.extractUnder(GetParam(), "disc.iso");
    std::ifstream in(disc, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, noise(40'000, 12));
}

// Links are packed as what they point to, files and folders alike, each path once
// more; a link back to a folder above it is not followed round again.
TEST_P(AceStageInputTest, StoresWhatLinksPointTo)
{
    SKIP_WITHOUT(GetParam());
    Workspace ws;
    ws.file("own.txt", "own");
    const fs::path outside = ws.root() / "outside";
    fs::create_directories(outside / "inner");
    std::ofstream(outside / "big.bin", std::ios::binary) << noise(20'000, 13);
    std::ofstream(outside / "inner" / "x.txt", std::ios::binary) << "inner";
    fs::create_symlink(outside / "big.bin", ws.source() / "big.bin");
    fs::create_symlink(outside / "big.bin", ws.source() / "big again.bin");
    fs::create_directory_symlink(outside, ws.source() / "linked folder");
    fs::create_directory_symlink("..", ws.source() / "linked folder" / "inner" / "back");
    fs::create_directory_symlink(ws.source(), ws.source() / "loop");

    const auto result = ws.ace({"-m0"}, {ws.source().string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("loop"), std::string::npos) << "the loop is named in a warning";

    const fs::path game = ws.extractUnder(GetParam());
    // The extracted tree is the source as it reads through its links, but
    // without the loop back to itself and without back inside the linked folder.
    EXPECT_EQ(treeDifference(ws.source(), game, {"loop", "linked folder/inner/back"}), "");
    EXPECT_TRUE(fs::is_regular_file(game / "big again.bin"));
    EXPECT_EQ(fs::file_size(game / "linked folder" / "big.bin"), 20'000u);
}

INSTANTIATE_TEST_SUITE_P(Extractors, AceStageInputTest, ::testing::Values(Extractor::Unace, Extractor::Unar),
                         [](const auto& info) { return extractorName(info.param); });

// ---- failures: non-zero status, one line on standard error, nothing left behind

struct FailureCase {
    std::string name;
    std::function<std::vector<std::string>(const Workspace&)> prepare; // the source words
    std::vector<std::string> options;
};

const std::vector<FailureCase>& failureCases()
{
    static const std::vector<FailureCase> cases{
        {"MissingSource",
         [](const Workspace& ws) { return std::vector<std::string>{(ws.root() / "nope").string()}; },
         {"-m0"}},
        {"VolumeTooSmallForTheFolderEntries",
         [](const Workspace& ws) {
             for (int i = 0; i < 40; ++i)
                 ws.folder("d" + std::to_string(i));
             ws.file("z.bin", noise(5'000, 10));
             return std::vector<std::string>{ws.source().string()};
         },
         {"-v1", "-m0"}},
        {"NameTooLongForTheFormat",
         [](const Workspace& ws) {
             ws.file("first.bin", noise(3'000'000, 11)); // some volumes are complete before the failure
             std::string deep;
             for (int i = 0; i < 6; ++i)
                 deep += std::string(100, 'n') + "/";
             ws.file("z/" + deep + "leaf.txt", "x");
             return std::vector<std::string>{ws.source().string()};
         },
         {"-v1440", "-m0"}},
    };
    return cases;
}

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class AceFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AceFailureTest, FailsWithOneLineAndRemovesWhatItWrote)
{
    Workspace ws;
    const auto words = GetParam().prepare(ws);
    const auto result = ws.ace(GetParam().options, words);
    EXPECT_NE(result.exitCode, 0);
    ASSERT_FALSE(result.output.empty());
    EXPECT_EQ(result.output.rfind("ace: ", 0), 0u) << result.output;
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_TRUE(ws.outputNames().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AceFailureTest, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) { return info.param.name; });

TEST(AceCommandLine, OddArgumentsShowTheHelpThatSaysItStores)
{
    zarvo::TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"x"}, {"a", "-r", "-y", "-m0"}, {"a", "-q", "-m0", "demo.ace", "src"}}) {
        std::vector<std::string> argv{ACE_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const auto result = runProgram(argv, dir.path());
        EXPECT_NE(result.exitCode, 0);
        EXPECT_NE(result.output.find("stored"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("Usage: ace a -r -y [-vN] -mN ARCHIVE SOURCE [-x@LIST]"), std::string::npos);
    }
}

} // namespace
