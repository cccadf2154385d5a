// What the looks at the source cost beside the archiver: the first look
// (one worker, as it runs beside the archiver), the second (all workers,
// after the archiver, which the user waits for) and the plain measurement,
// against rar packing the same source as the release does (-m0 -ep1, 5 MB
// volumes), on two sources: bench_release's mixed 300 MB of this machine's
// files, and 1,000,000 small files in 1,000 folders. The rounds alternate
// the four; medians and the spread are printed.
//
//   build/bench/bench_source_watch [--rounds N] [--files N] [temp folder]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ReleaseSources.h"
#include "analysis/SourceTreeSize.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 1000;

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_source_watch: %s\n", why.c_str());
    std::exit(1);
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void makeSmallFiles(const fs::path& root, int files)
{
    const std::string bytes(200, 's');
    for (int d = 0; d < kFolders; ++d)
        fs::create_directories(root / ("d" + std::to_string(d)));
    for (int i = 0; i < files; ++i) {
        std::ofstream out(root / ("d" + std::to_string(i % kFolders)) / ("f" + std::to_string(i)), std::ios::binary);
        out.write(bytes.data(), i % 200);
        if (!out)
            die("cannot write the small files in " + root.string());
    }
}

struct Timings {
    std::vector<double> first, second, measure, rar;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void print(const char* what, const std::vector<double>& v, double rar)
{
    const auto [low, high] = std::minmax_element(v.begin(), v.end());
    std::printf("  %-44s median %8.3f s (%.3f to %.3f), %5.1f%% of rar's\n", what, median(v), *low, *high,
                100.0 * median(v) / rar);
}

double look(const fs::path& source, unsigned workers, bool fingerprint)
{
    zarvo::WalkChoices choices;
    choices.workers = workers;
    choices.fingerprint = fingerprint;
    const auto t0 = std::chrono::steady_clock::now();
    if (!zarvo::MeasureTree(source.string(), choices))
        die("cannot walk " + source.string());
    return seconds(t0);
}

double rar(const fs::path& source, const fs::path& work)
{
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string command =
        "rar a -r -ep1 -v5000000b -m0 -y '" + (work / "demo.rar").string() + "' '" + source.string() + "' > /dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        die("rar failed: " + command);
    const double s = seconds(t0);
    fs::remove_all(work);
    return s;
}

void benchSource(const char* what, const fs::path& source, const fs::path& work, int rounds)
{
    std::printf("%s (load %s)\n", what, loadAverage().c_str());
    std::fflush(stdout);
    Timings t;
    for (int r = 0; r < rounds; ++r) {
        // The order turns each round, so that no one of them always finds
        // the caches as another left them.
        const std::function<void()> steps[] = {
            [&] { t.first.push_back(look(source, 1, true)); },
            [&] { t.second.push_back(look(source, 0, true)); },
            [&] { t.measure.push_back(look(source, 0, false)); },
            [&] { t.rar.push_back(rar(source, work)); },
        };
        for (int s = 0; s < 4; ++s)
            steps[(s + r) % 4]();
    }
    const double rarMedian = median(t.rar);
    std::printf("  %-44s median %8.3f s (%.3f to %.3f)\n", "rar -m0, 5 MB volumes", rarMedian,
                *std::min_element(t.rar.begin(), t.rar.end()), *std::max_element(t.rar.begin(), t.rar.end()));
    print("first look (1 worker, beside rar)", t.first, rarMedian);
    print("second look (all workers, after rar)", t.second, rarMedian);
    print("measurement without fingerprint", t.measure, rarMedian);
    std::printf("  end of the load %s\n", loadAverage().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    int files = 1000000;
    fs::path base = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            files = std::max(1, std::atoi(argv[++i]));
        else
            base = argv[i];
    }
    const fs::path root = base / "zarvo-bench-source-watch";
    fs::remove_all(root);
    fs::create_directories(root);
    std::printf("%u processors, %d rounds\n", std::thread::hardware_concurrency(), rounds);

    const fs::path mixed = root / "mixed";
    fs::create_directories(mixed);
    const release_bench::MixedSource mix = release_bench::makeMixedSource(mixed, 300000000);
    std::printf("mixed source: %d files, %.1f MB\n", mix.files, static_cast<double>(mix.total()) / 1e6);
    const fs::path small = root / "small";
    makeSmallFiles(small, files);
    std::printf("small files: %d in %d folders\n", files, kFolders);

    benchSource("mixed 300 MB", mixed, root / "work", rounds);
    benchSource("small files", small, root / "work", rounds);
    fs::remove_all(root);
    return 0;
}
