// The cost of the checksum file: the zip stage on the same incompressible
// volumes with the item off and on (each zip read back for its CRC-32);
// prints the best of five runs of each and the time the item adds.
//
// Run by hand: build/bench/bench_checksum_file [folder for the temporary files]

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

int main(int argc, char** argv)
{
    const auto folders = MakeBenchFolders(argc > 1 ? fs::path(argv[1]) : fs::path());
    if (!folders)
        return 1;
    const BenchFolders& f = *folders;
    const fs::path root = f.originals.parent_path();

    const struct {
        const char* what;
        int count;
        uint64_t size;
    } sets[] = {{"20 x 1,440,000", 20, 1440000}, {"3 x 99,500,000", 3, 99500000}};
    std::printf("%-16s %10s %10s %8s\n", "volumes", "off s", "on s", "added");
    for (const auto& set : sets) {
        std::vector<std::string> names;
        for (int i = 1; i <= set.count; ++i) {
            names.push_back("demo.part" + std::to_string(i) + ".rar");
            writeNoise(f.originals / names.back(), set.size, static_cast<uint64_t>(i));
        }
        double off = 1e9, on = 1e9;
        for (int round = 0; round < 5; ++round) {
            off = std::min(off, ZipStageSeconds(names, f, static_cast<int>(names.size()), 6, false));
            on = std::min(on, ZipStageSeconds(names, f, static_cast<int>(names.size()), 6, true));
        }
        std::printf("%-16s %10.3f %10.3f %7.1f%%\n", set.what, off, on, (on - off) / off * 100.0);
        std::fflush(stdout);
        freshFolder(f.originals);
    }
    fs::remove_all(root);
    return 0;
}
