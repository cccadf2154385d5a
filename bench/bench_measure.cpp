// Measures a generated tree of 100,000 files in 2,000 folders with the
// program's own measurement and, in the same run, with
// `du -sb --apparent-size` and `find -type f | wc -l`.
//
//   build/bench/bench_measure [folder-for-the-tree]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "analysis/SourceTreeSize.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTopFolders = 40;
constexpr int kSubFolders = 49; // 40 + 40 * 49 = 2,000 folders
// Comes to 50 files in each of the 2,000 folders. The du and find rates divide this constant by
// their times, so it must stay the number of files makeTree writes.
constexpr int kFiles = 100000;

void makeTree(const fs::path& root)
{
    std::vector<fs::path> folders;
    for (int t = 0; t < kTopFolders; ++t) {
        const fs::path top = root / ("top" + std::to_string(t));
        folders.push_back(top);
        for (int s = 0; s < kSubFolders; ++s)
            folders.push_back(top / ("sub" + std::to_string(s)));
    }
    for (const auto& f : folders)
        fs::create_directories(f);
    const std::string block(4096, 'z');
    for (int i = 0; i < kFiles; ++i) {
        // Files are dealt out in turn: file 0 goes to top0, file 1 to top0/sub0, file 50 to top1,
        // and file 2000 to top0 again.
        std::ofstream out(folders[i % folders.size()] / ("file" + std::to_string(i) + ".dat"), std::ios::binary);
        // Sizes cycle from 0 to 4095 bytes, so the block always holds enough; files 0, 4096, 8192
        // and so on are empty.
        out.write(block.data(), i % 4096);
    }
    std::printf("tree: %d files in %zu folders\n", kFiles, folders.size());
}

// Best of three, in seconds.
double bestOf3(const std::function<void()>& run)
{
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

// Gives the command's standard output without trailing newlines and spaces, or an empty string
// when popen fails. It reads to the end of the output, so the time measured around it covers the
// command's work and the shell's start.
std::string runCommand(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    std::string tmpl = (base / "zarvo-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in tmpl, so root can be taken from it only
    // afterwards.
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = tmpl;
    makeTree(root / "src");
    const std::string src = (root / "src").string();

    zarvo::TreeTotals totals;
    (void)zarvo::MeasureTree(src); // warm the caches for all three

    // Each of the three runs overwrites totals, so the counts printed are the last run's while the
    // time is the fastest's.
    const double ours = bestOf3([&] { totals = *zarvo::MeasureTree(src); });
    std::string du, find;
    const double duTime = bestOf3([&] { du = runCommand("du -sb --apparent-size '" + src + "'"); });
    const double findTime = bestOf3([&] { find = runCommand("find '" + src + "' -type f | wc -l"); });

    std::printf("zarvo measurement: %8.3f s  %12.0f files/s  (%llu bytes in %llu files, %llu folders)\n", ours,
                static_cast<double>(totals.files) / ours, static_cast<unsigned long long>(totals.bytes),
                static_cast<unsigned long long>(totals.files), static_cast<unsigned long long>(totals.folders));
    std::printf("du -sb --apparent: %8.3f s  %12.0f files/s  (%s)\n", duTime, kFiles / duTime, du.c_str());
    std::printf("find -type f | wc: %8.3f s  %12.0f files/s  (%s files)\n", findTime, kFiles / findTime, find.c_str());
    // With du at 0.30 s and the measurement at 0.10 s this prints 3.00.
    std::printf("ratio du / zarvo:   %.2f (above 1: zarvo is faster)\n", duTime / ours);
    std::printf("ratio find / zarvo: %.2f\n", findTime / ours);

    std::error_code ec;
    // With the error code, a failed removal does not throw once the figures are out.
    fs::remove_all(root, ec);
    return 0;
}
