// The ace program's skip list: the CPU time of reading a -x@ list and of
// testing every path of a source tree against it as the tree walk does (a
// folder left out is not entered), at 10,000, 20,000 and 40,000 files with
// half as many skip entries. The paths are made in memory: nothing is read
// from the disk, so the figures are the skip list's alone. The whole cost
// is reading the list once and testing the paths once.
//
//   build/bench/bench_ace_skiplist [--rounds N]

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ExclusionList.h"

namespace {

const std::string kSource = "/bench/release/source";
constexpr int kFilesPerFolder = 100;
constexpr int kFoldersPerTop = 10;
// The walk is timed this many times a round (the figure is one walk's).
constexpr int kWalksPerRound = 10;

struct Tree {
    std::vector<std::string> folders;            // each "topT/subS"
    std::vector<std::vector<std::string>> files; // the file names of each folder
};

Tree makeTree(int fileCount)
{
    Tree tree;
    const int folderCount = fileCount / kFilesPerFolder;
    for (int f = 0; f < folderCount; ++f) {
        tree.folders.push_back("top" + std::to_string(f / kFoldersPerTop) + "/sub" + std::to_string(f));
        auto& names = tree.files.emplace_back();
        for (int i = 0; i < kFilesPerFolder; ++i)
            names.push_back("file" + std::to_string(f * kFilesPerFolder + i) + ".dat");
    }
    return tree;
}

// Half as many entries as files: every fourth folder as "DIR/*.*", the rest
// single files (every second file of the other folders, then names that
// are no longer there), alternately absolute and relative, as a skip page
// written over years holds them.
std::string makeList(const Tree& tree, int fileCount)
{
    const size_t wanted = static_cast<size_t>(fileCount / 2);
    std::vector<std::string> entries;
    for (size_t f = 0; f < tree.folders.size(); f += 4)
        entries.push_back(kSource + "/" + tree.folders[f] + "/*.*");
    for (size_t f = 0; f < tree.folders.size() && entries.size() < wanted; ++f) {
        if (f % 4 == 0)
            continue;
        for (size_t i = 0; i < tree.files[f].size() && entries.size() < wanted; i += 2) {
            const std::string relative = tree.folders[f] + "/" + tree.files[f][i];
            entries.push_back(entries.size() % 2 ? relative : kSource + "/" + relative);
        }
    }
    for (size_t gone = 0; entries.size() < wanted; ++gone)
        entries.push_back(kSource + "/gone/old" + std::to_string(gone) + ".dat");
    std::string text;
    for (const auto& e : entries)
        text += e + "\r\n";
    return text;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Tests the paths in walk order; gives how many were left out.
size_t walk(const ace::ExclusionList& list, const Tree& tree)
{
    size_t leftOut = 0;
    std::string path; // one buffer: the figures are the list's, not the allocator's
    for (size_t f = 0; f < tree.folders.size(); ++f) {
        path.assign(kSource).append("/").append(tree.folders[f]);
        if (list.excludes(path)) {
            ++leftOut;
            continue;
        }
        const size_t folderLength = path.size();
        for (const auto& name : tree.files[f]) {
            path.resize(folderLength);
            path.append("/").append(name);
            leftOut += list.excludes(path) ? 1 : 0;
        }
    }
    return leftOut;
}

struct Figures {
    double median = 0, low = 0, high = 0;
};

Figures figuresOf(std::vector<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    const size_t n = seconds.size();
    const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
    return {median, seconds.front(), seconds.back()};
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 21;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
            return 2;
        }
    }
    struct Size {
        int files;
        Tree tree;
        std::string list;
        std::vector<double> reads, tests, wholes;
        size_t leftOut = 0;
    };
    std::vector<Size> sizes;
    for (const int files : {10000, 20000, 40000}) {
        Tree tree = makeTree(files);
        std::string list = makeList(tree, files);
        sizes.push_back({files, std::move(tree), std::move(list), {}, {}, {}, 0});
    }
    // The sizes take turns in every round, so that a change in the
    // machine's load falls on all of them.
    for (int r = 0; r < rounds; ++r) {
        for (Size& size : sizes) {
            const double t0 = cpuSeconds();
            const ace::ExclusionList list = ace::ExclusionList::parse(size.list, kSource);
            const double t1 = cpuSeconds();
            for (int w = 0; w < kWalksPerRound; ++w)
                size.leftOut = walk(list, size.tree);
            const double t2 = cpuSeconds();
            const double test = (t2 - t1) / kWalksPerRound;
            size.reads.push_back(t1 - t0);
            size.tests.push_back(test);
            size.wholes.push_back(t1 - t0 + test);
        }
    }
    std::printf("ace skip list, CPU time, median of %d rounds (lowest - highest)\n", rounds);
    std::printf("%8s %8s %10s %26s %26s\n", "files", "entries", "left out", "read the list ms", "test the paths ms");
    for (const Size& size : sizes) {
        const Figures read = figuresOf(size.reads);
        const Figures test = figuresOf(size.tests);
        std::printf("%8d %8d %10zu %10.2f (%6.2f - %6.2f) %10.2f (%6.2f - %6.2f)\n", size.files, size.files / 2,
                    size.leftOut, read.median * 1e3, read.low * 1e3, read.high * 1e3, test.median * 1e3, test.low * 1e3,
                    test.high * 1e3);
    }
    for (size_t i = 1; i < sizes.size(); ++i)
        std::printf("%dk files cost %.2f times %dk (testing alone %.2f times)\n", sizes[i].files / 1000,
                    figuresOf(sizes[i].wholes).median / figuresOf(sizes[i - 1].wholes).median,
                    sizes[i - 1].files / 1000, figuresOf(sizes[i].tests).median / figuresOf(sizes[i - 1].tests).median);
    return 0;
}
