// What finishing a release saves: 999 floppies (1.44 MB volumes of noise,
// written by the shipped ace) whose zip stage was stopped by Abort after
// 499 zips, finished from the work folder's record (the last 500 zips),
// against making the whole release again (ace and 999 zips). Each round
// makes the stopped release, then times the finish and the whole run, the
// order turning round by round; prints the median and the spread
// (min-max) of each, their ratio and the load of the machine.
//
// Run by hand after a build:
//   build/bench/bench_finish [--rounds N] [--volumes N] [temp folder]
// --volumes: the set's size in floppies (999 by default; fewer for a
// quicker look).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ReleaseSources.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/PosixProcessRunner.h"
#include "platform/Sound.h"
#include "platform/StdClock.h"
#include "run/FinishRelease.h"
#include "run/PackagingRun.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Must agree with setVolumeSize(3) in setUp: the source is sized from this figure, and main
// expects exactly as many zips as floppies asked for.
constexpr uint64_t kFloppyBytes = 1'440'000;
// ace's headers in each volume, so that the set has the floppies asked for.
constexpr uint64_t kHeaderBytes = 1'000;

// Stands in for a user who cancels each file or folder choice and presses Ok on each message, so
// that no run waits for input.
class NoDialogs : public Dialogs {
public:
    std::optional<std::string> showOpen(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> showSave(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> browseFolder(const FolderDialogRequest&) override { return std::nullopt; }
    Button message(const Message&) override { return Button::Ok; }
};

class NoLauncher : public Launcher {
public:
    LaunchResult openInEditor(const std::string&) override { return {}; }
    LaunchResult openHelp(const std::string&, const std::string&) override { return {}; }
    LaunchResult openUrl(const std::string&) override { return {}; }
    LaunchResult openFolder(const std::string&) override { return {}; }
};

class NoSound : public Sound {
public:
    void play(const std::string&, bool) override {}
};

// The real writer, with the zip after `stopAfter` aborted as Abort stops it.
class StoppingWriter : public ZipWriter {
public:
    // `real` is kept by reference and must outlive this writer; finishSeconds declares it first
    // for that reason.
    StoppingWriter(ZipWriter& real, size_t stopAfter, std::function<void()> abort)
        : real_(real)
        , stopAfter_(stopAfter)
        , abort_(std::move(abort))
    {
    }
    void setCompressionLevel(int level) override { real_.setCompressionLevel(level); }
    // One counter serves write() and finish(), since a zip may be made either way. With stopAfter
    // 499, calls 1 to 499 reach the real writer and the 500th comes back as aborted.
    ZipWriteResult write(const ZipRequest& request, const ZipEvents& events) override
    {
        if (++zips_ > stopAfter_)
            return aborted();
        return real_.write(request, events);
    }
    // Not counted here: a begun zip is counted when it is finished, and counting both steps would
    // stop the run too early.
    ZipBeginResult begin(const ZipRequest& request, const ZipEvents& events) override
    {
        return real_.begin(request, events);
    }
    ZipWriteResult finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events) override
    {
        if (++zips_ > stopAfter_) {
            // The real writer began this zip and will get no finish() for it, so it is handed back
            // before the abort is reported.
            real_.discard(zip);
            return aborted();
        }
        return real_.finish(zip, rest, events);
    }
    void discard(BegunZip zip) override { real_.discard(zip); }
    std::unique_ptr<WaitingZipBatch> takeWaiting() override { return real_.takeWaiting(); }
    void discardWaiting() override { real_.discardWaiting(); }
    void removeUnfinished(const std::string& folder, const std::function<bool(const std::string&)>& isOurs) override
    {
        real_.removeUnfinished(folder, isOurs);
    }
    void requestAbort() override { real_.requestAbort(); }

private:
    // The abort callback runs before the result is returned, so the run's state has already been
    // through AbortRun when the caller sees the Aborted status.
    ZipWriteResult aborted()
    {
        abort_();
        return {ZipWriteResult::Status::Aborted, "Aborted"};
    }

    ZipWriter& real_;
    size_t stopAfter_;
    std::function<void()> abort_;
    size_t zips_ = 0;
};

[[noreturn]] void die(const std::string& why)
{
    std::fprintf(stderr, "bench_finish: %s\n", why.c_str());
    std::exit(1);
}

// The settings and ports that the timed runs share. `root` and `volumes` must be set before
// setUp(), which derives the folders and the source size from them.
struct Bench {
    fs::path root, source, drive, zips, prog;
    int volumes = 999;
    ProgramPlaces places;
    PackagingJob job;
    NoDialogs dialogs;
    NoLauncher launcher;
    NoSound sound;
    PosixProcessRunner processes{ZARVO_PROGRAM_DIR};
    StdClock clock;
    QuietView view;

    void setUp()
    {
        source = root / "src/demo";
        drive = root / "drive";
        zips = root / "zips";
        prog = root / "prog";
        for (const auto& p : {source, drive, zips, prog, root / "user"})
            fs::create_directories(p);
        // For 999 volumes this is 999 * 1,439,000 = 1,437,561,000 bytes, or 179,695,125 in each of
        // the eight files. For other sets the division may drop up to seven bytes, which the
        // header allowance absorbs.
        const uint64_t bytes = static_cast<uint64_t>(volumes) * (kFloppyBytes - kHeaderBytes);
        constexpr int kFiles = 8;
        // Each file gets its own seed, so no file repeats another, and the same set comes out each
        // time the bench is run.
        for (int i = 0; i < kFiles; ++i)
            if (!release_bench::writeNoise(source / ("noise" + std::to_string(i) + ".bin"), bytes / kFiles,
                                           static_cast<uint64_t>(i) + 1))
                die("cannot write the source");
        writeBytes(root / "user/file_id.diz", "DEMO RELEASE\r\nDisk [       ]\r\n");
        writeBytes(root / "user/demo.nfo", std::string(4000, 'n') + "\r\n");
        places.programDir = prog;
        places.homeDir = prog;
        job.setSourcePath(source.string());
        job.setDizPath((root / "user/file_id.diz").string());
        job.setDizAutoNumber(true);
        job.setDizLine("2");
        job.setDizColumn("7");
        job.setNfoPath((root / "user/demo.nfo").string());
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setArchiver(Archiver::Ace);
        job.setWorkDrive(drive.string());
        job.setVolumeSize(3);
    }

    // Gives a new state by value, because a run works on its state through a reference. For 999
    // volumes sizeMB comes to 1398.6.
    JobState freshState() const
    {
        JobState state;
        state.session.launchMode = LaunchMode::Unattended;
        // Below the set's true size: the estimate stays within 999 volumes.
        state.source.sizeMB = static_cast<float>(volumes) * 1.40f;
        return state;
    }

    // Empties the work drive and the zip folder but keeps the source and the user's files. Both
    // timings call it before their clock starts, so the deleting is not measured; finishSeconds
    // also needs the empty drive to find its work folder by name.
    void clearOutput() const
    {
        for (const auto& p : {drive, zips}) {
            fs::remove_all(p);
            fs::create_directories(p);
        }
    }

    // The writer is a parameter so that the same job can run with the plain writer or with the one
    // that stops half way.
    RunResult run(JobState& state, ZipWriter& writer)
    {
        RunContext context{job, state, places, view};
        RunPorts ports{dialogs, launcher, processes, writer, clock, sound};
        return RunPackaging(context, ports);
    }

    double wholeSeconds()
    {
        clearOutput();
        JobState state = freshState();
        ParallelZipWriter writer;
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = run(state, writer);
        const double s = seconds(start);
        if (r.end.exitStatus != kExitOk)
            die("the whole run failed: " + r.end.reason);
        return s;
    }

    // Stopped after half the zips, then finished: the finish alone is timed.
    double finishSeconds()
    {
        clearOutput();
        JobState state = freshState();
        ParallelZipWriter real;
        // The callback must abort the very state that the run below uses, hence the capture by
        // reference. 999 / 2 gives 499 zips made and 500 left to finish.
        StoppingWriter stopping(real, static_cast<size_t>(volumes / 2), [&] { AbortRun(view, state, real); });
        const RunResult stopped = run(state, stopping);
        // A run that ended well was never stopped, and timing a finish after it would measure
        // nothing.
        if (stopped.end.exitStatus == kExitOk)
            die("the run was not stopped");
        // The name of the first work folder on an empty drive; it holds the record that the finish
        // reads.
        const fs::path work = drive / "Zarvo001";

        // A new writer, because the earlier one was passed to AbortRun.
        ParallelZipWriter writer;
        // The clock starts before the record is loaded, since reading it is part of what finishing
        // costs.
        const auto start = std::chrono::steady_clock::now();
        const FinishLoad load = LoadReleaseToFinish(work);
        if (!load.release)
            die("the release cannot be finished: " + load.refusal);
        // The job comes from the loaded record, not from the bench's own `job`, so the finish
        // depends on what the stopped run saved.
        RunContext context{load.release->job, state, places, view};
        RunPorts ports{dialogs, launcher, processes, writer, clock, sound};
        const RunResult r = FinishRelease(*load.release, context, ports);
        const double s = seconds(start);
        if (r.end.exitStatus != kExitOk)
            die("the finish failed: " + r.end.reason);
        return s;
    }

    // Counts by the last extension, directly in the folder, so a file that ends in anything but
    // .zip does not count as made.
    size_t zipsMade() const
    {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(zips))
            n += entry.path().extension() == ".zip" ? 1 : 0;
        return n;
    }
};

// Takes a copy because it sorts. The list must not be empty; main's minimum of one round sees to
// that. An even count averages the middle two: 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void print(const char* what, const std::vector<double>& v)
{
    std::printf("%-34s median %7.2f s  spread %.2f-%.2f s\n", what, median(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

std::string loadAverage()
{
    std::string text = readBytes("/proc/loadavg").value_or("");
    // Cuts at the third space: "0.52 0.48 0.41 2/345 6789" becomes "0.52 0.48 0.41". If the file
    // could not be read, each search gives npos, npos + 1 wraps to 0, and the result is an empty
    // text.
    return text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 3;
    Bench bench;
    fs::path base;
    // Values are forced into range: text that is no number reads as 0 and becomes 1 round or 4
    // volumes. The upper limit of 999 is the largest set the bench makes.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--volumes" && i + 1 < argc)
            bench.volumes = std::clamp(std::atoi(argv[++i]), 4, 999);
        else
            base = arg;
    }
    // Checked before the temp folder is made, so that this failure leaves nothing on the disk.
    if (!fs::exists(fs::path(ZARVO_PROGRAM_DIR) / "ace"))
        die("the ace program is not in the program folder; build it first");
    std::string tmpl = ((base.empty() ? fs::temp_directory_path() : base) / "zarvo-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so afterwards `tmpl` holds the real
    // path.
    if (!mkdtemp(tmpl.data()))
        die("cannot make a folder for the bench");
    bench.root = tmpl;
    bench.setUp();

    std::printf("%d floppies of noise, stopped after %d zips; load %s\n", bench.volumes, bench.volumes / 2,
                loadAverage().c_str());
    std::vector<double> finishes, wholes;
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            // Even rounds time the finish first and odd rounds the whole run, so that neither
            // gains from a fixed place in the order.
            const bool finish = (turn == 0) == (r % 2 == 0);
            (finish ? finishes : wholes).push_back(finish ? bench.finishSeconds() : bench.wholeSeconds());
            // Holds for both kinds of run: after a finish, the 499 zips of the stopped run and the
            // 500 new ones must add up to 999.
            if (bench.zipsMade() != static_cast<size_t>(bench.volumes))
                die("the release has " + std::to_string(bench.zipsMade()) + " zips, not " +
                    std::to_string(bench.volumes));
        }
    }
    print(("finish the last " + std::to_string(bench.volumes - bench.volumes / 2) + " zips").c_str(), finishes);
    print("the whole release again", wholes);
    // Below 100% the finish is the quicker: medians of 30 s and 60 s print 50%.
    std::printf("the finish takes %.0f%% of the whole run's time; load %s\n", 100 * median(finishes) / median(wholes),
                loadAverage().c_str());
    // With an error code, a folder that cannot be removed throws nothing once the figures are
    // printed.
    std::error_code ec;
    fs::remove_all(bench.root, ec);
    return 0;
}
