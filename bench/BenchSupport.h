#pragma once
// What the run benches share: a run view that shows nothing (they time the
// run's work alone), volumes of noise, a stopwatch and the zip stage timed
// on copies of the volumes.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "job/PackagingJob.h"
#include "platform/StdClock.h"
#include "platform/TextFile.h"
#include "run/RunView.h"
#include "run/ZipStage.h"
#include "zip/ParallelZipWriter.h"

namespace zarvo {

class QuietView : public RunView {
public:
    void showProgressPage() override {}
    bool progressPageVisible() const override { return true; }
    void minimizeWindow() override {}
    void restoreWindow() override {}
    void setTitleCount(const std::string&) override {}
    std::string sourcePanelText() const override { return {}; }
    void setSourcePanelText(const std::string&) override {}
    void setListBarEnabled(bool) override {}
    void setBusyPointer(bool) override {}
    void setFileLabel(const std::string&) override {}
    void setHintLine(const std::string&) override {}
    void showWarning(const std::string&) override {}
    void setZipNameLabel(const std::string&) override {}
    void setZipCountLabel(const std::string&) override {}
    int progressValue() const override { return progress_; }
    void setProgressValue(int v) override { progress_ = v; }
    void setVolumesWritten(int, int, int) override {}
    void setZipsNamed(int) override {}
    void setArchivedBytes(uint64_t, uint64_t) override {}
    void setZippedBytes(uint64_t, uint64_t) override {}
    void showRunEnd(const RunEnd&) override {}
    void processEvents() override {}

private:
    int progress_ = 0;
};

// Written in blocks: the bench itself must not hold a volume in memory.
inline void writeNoise(const std::filesystem::path& path, uint64_t size, uint64_t seed)
{
    std::mt19937_64 gen(seed);
    std::vector<uint64_t> block(1 << 17);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (uint64_t left = size; left > 0;) {
        for (auto& w : block)
            w = gen();
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size() * sizeof(uint64_t)));
        std::fwrite(block.data(), 1, n, f);
        left -= n;
    }
    std::fclose(f);
}

inline double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The bench's folders: the volumes kept, the work folder the stage takes
// them from, the program folder, the zip folder and the user's files.
struct BenchFolders {
    std::filesystem::path originals, work, prog, zips, user;
};

inline void freshFolder(const std::filesystem::path& p)
{
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
}

// The zip stage on fresh copies of the volumes, with the user's
// file_id.diz and demo.nfo; ends the bench when it fails.
inline double ZipStageSeconds(const std::vector<std::string>& names, const BenchFolders& f, int zipCount, int level,
                              bool checksumFile = false)
{
    freshFolder(f.work);
    freshFolder(f.zips);
    for (const auto& n : names)
        std::filesystem::copy_file(f.originals / n, f.work / n);

    ProgramPlaces places;
    places.programDir = f.prog;
    places.homeDir = f.prog;
    PackagingJob job;
    job.setArchiveName("demo");
    job.setZipFolder(f.zips.string());
    job.setDizPath((f.user / "file_id.diz").string());
    job.setNfoPath((f.user / "demo.nfo").string());
    job.setVolumeSize(3);
    JobState state;
    state.run.zipCount = static_cast<int16_t>(zipCount);
    state.settings.checksumFileOn = checksumFile;
    QuietView view;
    RunContext run{job, state, places, view};
    ParallelZipWriter writer;
    writer.setCompressionLevel(level);
    StdClock clock;

    const auto start = std::chrono::steady_clock::now();
    const ZipStageResult r = ZipStage(run, writer, clock).run(f.work, names);
    const double s = seconds(start);
    if (r.end != ZipStageEnd::Complete) {
        std::fprintf(stderr, "zip stage failed: %s\n", r.reason.c_str());
        std::exit(1);
    }
    return s;
}

// A new bench folder below `base` (the temp folder when empty) with its
// sub-folders and the user's file_id.diz and demo.nfo; nothing when it
// cannot be made.
inline std::optional<BenchFolders> MakeBenchFolders(const std::filesystem::path& base)
{
    std::string tmpl = ((base.empty() ? std::filesystem::temp_directory_path() : base) / "zarvo-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return std::nullopt;
    const std::filesystem::path root = tmpl;
    BenchFolders f{root / "originals", root / "work", root / "prog", root / "zips", root / "user"};
    for (const auto& p : {f.originals, f.work, f.prog, f.zips, f.user})
        std::filesystem::create_directories(p);
    writeBytes(f.user / "file_id.diz", "DEMO RELEASE\r\nDisk [     ]\r\n");
    writeBytes(f.user / "demo.nfo", std::string(4000, 'n') + "\r\n");
    return f;
}

} // namespace zarvo
