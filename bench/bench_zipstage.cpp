// Wraps incompressible volumes with the zip stage and, on the same files,
// with Info-ZIP's zip at the same level; prints the speed of each, their
// ratio and the peak memory of this process (the stage; zip runs as a child).
//
// Run by hand: build/bench/bench_zipstage [folder for the temporary files]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/StdClock.h"
#include "platform/TextFile.h"
#include "run/ZipStage.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Set {
    const char* what;
    int count;
    uint64_t size;
};

std::vector<std::string> makeVolumes(const Set& set, const BenchFolders& f)
{
    std::vector<std::string> names;
    for (int i = 1; i <= set.count; ++i) {
        names.push_back("demo.part" + std::to_string(i) + ".rar");
        writeNoise(f.originals / names.back(), set.size, static_cast<uint64_t>(i));
    }
    return names;
}

// The same items per zip: the volume, the diz and the nfo.
double infoZipSeconds(const std::vector<std::string>& names, const BenchFolders& f, int level)
{
    freshFolder(f.zips);
    const auto start = std::chrono::steady_clock::now();
    int k = 1;
    for (const auto& n : names) {
        char zipName[32];
        std::snprintf(zipName, sizeof zipName, "demo%02d.zip", k++);
        const std::string cmd = "zip -q -j -" + std::to_string(level) + " '" + (f.zips / zipName).string() + "' '" +
                                (f.originals / n).string() + "' '" + (f.user / "file_id.diz").string() + "' '" +
                                (f.user / "demo.nfo").string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "zip failed: %s\n", cmd.c_str());
            std::exit(1);
        }
    }
    return seconds(start);
}

} // namespace

int main(int argc, char** argv)
{
    const auto folders = MakeBenchFolders(argc > 1 ? fs::path(argv[1]) : fs::path());
    if (!folders)
        return 1;
    const BenchFolders& f = *folders;
    const fs::path root = f.originals.parent_path();

    const Set sets[] = {{"20 x 1,440,000", 20, 1440000}, {"3 x 99,500,000", 3, 99500000}};
    std::printf("%-16s %5s %12s %12s %8s\n", "volumes", "level", "stage MB/s", "zip MB/s", "ratio");
    for (const Set& set : sets) {
        const auto names = makeVolumes(set, f);
        const double mb = static_cast<double>(set.size) * set.count / 1e6;
        for (int level : {6, 9}) {
            const double stage = ZipStageSeconds(names, f, set.count, level);
            const double zip = infoZipSeconds(names, f, level);
            std::printf("%-16s %5d %12.1f %12.1f %8.2f\n", set.what, level, mb / stage, mb / zip, zip / stage);
            std::fflush(stdout);
        }
        fs::remove_all(f.originals);
        fs::create_directories(f.originals);
    }
    std::printf("peak memory of the stage: %.1f MB\n", static_cast<double>(peakKb()) / 1024.0);
    fs::remove_all(root);
    return 0;
}
