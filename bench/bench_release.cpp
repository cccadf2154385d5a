// The whole release against a careful user's shell pipeline, in four shapes:
// incompressible noise of 200 MB in 99.5 MB volumes and of 60 MB in 1.44 MB
// floppies, 300 MB of this machine's own files (text, binaries, files that
// are compressed already) in 5 MB volumes, and 999 floppies (1.44 GB). The
// program runs unattended ("!" + a script) from a copy of its folder; the
// pipeline runs the program's own rar line, then per volume pigz -6 -K,
// zip -g (diz, nfo, extra), zip -z (comment), unzip -t and rm. Each round
// runs both, the order turning round by round. Per shape it prints the
// median and the spread (min-max) of the whole release, of the zip stage
// (everything after rar) and of the CPU time of all processes (user+sys),
// the peak memory, the zips' total size, and the program's ratio to the
// pipeline; the 999 floppies also against rar alone, the mixed files also
// the sizes of zip -6 and zip -9 on the same volumes; the peak number of
// descriptors the program held open.
//
// Run by hand after a build:
//   build/bench/bench_release [--rounds N] [--shape NAME]... [--before DIR]
//       [--no-pipeline] [--slow-fsync LIB] [temp folder]
// NAME is large, floppies, mixed or 999 (default: all of them). --before:
// the program folder of another build, run in every round beside this one
// (the order turning), with its figures and this one's ratio to them.
// --no-pipeline leaves the pipeline out. --slow-fsync: the 999 floppies
// once more with LIB preloaded (tests/doubles' slow_fsync: 30 ms a flush),
// whole and stopped by SIGTERM at zip 300: status, time, peak descriptors,
// peak bytes of unfinished zips and the time from the signal to the end.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ReleaseSources.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace release_bench;

namespace {

enum class Source { Noise, Mixed };

struct Shape {
    const char* name; // for --shape
    const char* what;
    Source source;
    uint64_t bytes;
    int files;            // of noise
    int volumeSize;       // the script's " Size:" (units of 500,000 bytes; 3 = 1.44 MB)
    int compression;      // the script's " Solid:", rar's -m
    bool againstArchiver; // also print the program's time over rar's alone
    bool againstInfoZip;  // also print zip -6 and zip -9 sizes on the same volumes
};

// The mixed files go in with "Store" like the rest: the zip stage then
// meets them as they are (text, binaries, compressed files), where rar's
// own compression would hand it nothing but incompressible volumes and
// leave the sizes against zip -6 nothing to tell.
const Shape kShapes[] = {
    {"large", "200 MB noise in 99.5 MB volumes", Source::Noise, 200000000, 4, 199, 0, false, false},
    {"floppies", "60 MB noise in 1.44 MB volumes", Source::Noise, 60000000, 6, 3, 0, false, false},
    {"mixed", "300 MB of this machine's files in 5 MB volumes", Source::Mixed, 300000000, 0, 10, 0, false, true},
    // 999 volumes of 1,440,000 bytes, less rar's headers in each.
    {"999", "999 floppies (1.44 GB noise)", Source::Noise, 1437600000, 8, 3, 0, true, false},
};

const std::string kComment = "\xDB\xDB\xB2\xB1\xB0 DEMO RELEASE \xB0\xB1\xB2\xDB\xDB\r\n\x1B[1;36m1998\x1B[0m\r\n";

// The bench's folder: a run that stops leaves no gigabytes behind.
fs::path benchRoot;

void die(const std::string& why)
{
    std::fprintf(stderr, "bench_release: %s\n", why.c_str());
    if (!benchRoot.empty()) {
        std::error_code ec;
        fs::remove_all(benchRoot, ec);
    }
    std::exit(1);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        die("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string loadAverage()
{
    std::string text = readFile("/proc/loadavg");
    // The three averages: what runs and the last pid tell nothing here.
    size_t at = 0;
    for (int fields = 0; fields < 3 && at != std::string::npos; ++fields)
        at = text.find(' ', at + 1);
    return at == std::string::npos ? text : text.substr(0, at);
}

double cpuSecondsOfChildren()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Ended {
    double seconds = 0, cpuSeconds = 0;
    long peakKb = 0;
    int status = -1;
    long peakFds = 0;            // of the process started
    uint64_t peakUnfinished = 0; // bytes of .partial files in the watched folder
    uint64_t peakWaiting = 0;    // the same once the archiver has ended: zips waiting for their names
    bool signalled = false;
    double signalledAt = 0; // seconds after the start
};

// What is looked at while a run goes on, every few milliseconds.
struct Watch {
    fs::path zips;           // its unfinished zips are summed when set
    fs::path archiverEnded;  // there once the archiver has ended
    size_t signalAtZips = 0; // SIGTERM once this many zips are there (0: never)
};

long openDescriptors(pid_t pid)
{
    std::error_code ec;
    long n = 0;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end; it.increment(ec))
        ++n;
    return n;
}

// The bytes of unfinished zips in the folder and the number of its zips.
std::pair<uint64_t, size_t> zipFolderState(const fs::path& folder)
{
    uint64_t unfinished = 0;
    size_t zips = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".partial")) {
            std::error_code sizeError;
            const auto size = it->file_size(sizeError);
            unfinished += sizeError ? 0 : size;
        } else if (name.ends_with(".zip")) {
            ++zips;
        }
    }
    return {unfinished, zips};
}

// Samples the process until `done`: its descriptors every 2 ms, the zip
// folder every 10 ms when watched.
void sample(pid_t pid, const Watch& watch, const std::atomic<bool>& done, double start, Ended& e)
{
    for (int tick = 0; !done; ++tick) {
        e.peakFds = std::max(e.peakFds, openDescriptors(pid));
        if (!watch.zips.empty() && tick % 5 == 0) {
            const auto [unfinished, zips] = zipFolderState(watch.zips);
            e.peakUnfinished = std::max(e.peakUnfinished, unfinished);
            if (fs::exists(watch.archiverEnded))
                e.peakWaiting = std::max(e.peakWaiting, unfinished);
            if (watch.signalAtZips != 0 && zips >= watch.signalAtZips && !e.signalled) {
                ::kill(pid, SIGTERM);
                e.signalled = true;
                e.signalledAt = now() - start;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Runs a program with its arguments and extra environment, output thrown
// away, and waits for it. The peak is the largest of it and the processes
// it waited for; the CPU time is all of theirs.
Ended spawnAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const Watch& watch = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return v.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced && v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0)
            env.push_back(v);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Ended e;
    const double cpuBefore = cpuSecondsOfChildren();
    const double start = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        die("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    std::atomic<bool> done{false};
    std::thread sampler([&] { sample(pid, watch, done, start, e); });
    wait4(pid, &status, 0, &usage);
    e.seconds = now() - start;
    done = true;
    sampler.join();
    e.cpuSeconds = cpuSecondsOfChildren() - cpuBefore;
    e.peakKb = usage.ru_maxrss;
    e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return e;
}

std::string scriptLines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += l + "\r\n";
    return s;
}

std::string quoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

// The names of a folder's zips and their total size.
struct ZipSet {
    std::vector<std::string> names;
    uint64_t bytes = 0;
};

ZipSet zipsIn(const fs::path& folder)
{
    ZipSet set;
    for (const auto& e : fs::directory_iterator(folder)) {
        set.names.push_back(e.path().filename().string());
        set.bytes += e.file_size();
    }
    std::sort(set.names.begin(), set.names.end());
    return set;
}

// One run of either side.
struct Run {
    double total = 0, zipStage = 0, archiver = 0, cpu = 0;
    long peakKb = 0;
    ZipSet zips;
    long peakFds = 0;
};

struct Bench {
    fs::path root, program, before, home, programZips, pipeZips, pipeWork, user, rarStart, rarEnd, emptyList;

    // The program's own files, not what a run of it left there (its
    // one-copy socket, a work folder).
    static void layProgram(const fs::path& from, const fs::path& to)
    {
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(from))
            if (e.is_regular_file())
                fs::copy_file(e.path(), to / e.path().filename());
        for (const char* leftover : {"Zarvo32.ini", "skip.txt", "size.txt", "file_id.diz", "~zarvo.diz"})
            fs::remove(to / leftover);
    }

    void setUp(const fs::path& programDir, const fs::path& beforeDir)
    {
        program = root / "program";
        layProgram(programDir, program);
        if (!beforeDir.empty()) {
            before = root / "program-before";
            layProgram(beforeDir, before);
        }
        home = root / "home";
        programZips = root / "zips-program";
        pipeZips = root / "zips-pipeline";
        pipeWork = root / "work-pipeline";
        user = root / "user";
        rarStart = root / "rar-started";
        rarEnd = root / "rar-ended";
        emptyList = root / "skip-none.txt";
        for (const auto& d : {home, programZips, pipeZips, pipeWork, user})
            fs::create_directories(d);
        writeFile(emptyList, "");
        writeFile(user / "file_id.diz", "  DEMO RELEASE\r\n  Disk [     ]\r\n");
        writeFile(user / "demo.nfo", "The demo release\r\n");
        writeFile(user / "readme.txt", "Read me first\r\n");
        writeFile(user / "comment.txt", kComment);
        // The comment is on, as a start finds it in the settings file.
        // The program finds rar in its own folder first: this one notes when
        // the real rar began and ended, so the zip stage can be timed alone.
        const std::string rar = "/usr/bin/rar";
        if (!fs::exists(rar))
            die("rar is not installed");
        for (const fs::path& folder : {program, before}) {
            if (folder.empty())
                continue;
            writeFile(folder / "Zarvo32.ini", scriptLines({"Vers=v3.15", "", "", (user / "comment.txt").string()}));
            writeFile(folder / "rar", "#!/bin/bash\necho \"$EPOCHREALTIME\" > " + quoted(rarStart) + "\n" + rar +
                                          " \"$@\"\nrc=$?\necho \"$EPOCHREALTIME\" > " + quoted(rarEnd) +
                                          "\nexit $rc\n");
            fs::permissions(folder / "rar", fs::perms::owner_all, fs::perm_options::add);
        }
    }

    fs::path source(const Shape& s) const { return root / (std::string("src-") + s.name); }

    void makeSource(const Shape& s) const
    {
        fs::create_directories(source(s));
        if (s.source == Source::Mixed) {
            const MixedSource mix = makeMixedSource(source(s), s.bytes);
            auto mb = [](uint64_t b) { return static_cast<double>(b) / 1e6; };
            std::printf("  source: %d files, %.1f MB: %.1f MB text and other, %.1f MB binaries (ELF), "
                        "%.1f MB compressed already (.gz, .png...), %.1f MB generated\n",
                        mix.files, mb(mix.total()), mb(mix.textBytes), mb(mix.binaryBytes), mb(mix.compressedBytes),
                        mb(mix.generatedBytes));
        } else {
            for (int i = 0; i < s.files; ++i)
                if (!writeNoise(source(s) / ("data" + std::to_string(i) + ".bin"), s.bytes / s.files,
                                static_cast<uint64_t>(i) + 1))
                    die("cannot write the source in " + source(s).string());
        }
        // Written back before the first round, not during it.
        ::sync();
    }

    fs::path job(const Shape& s, bool zipExtra) const
    {
        fs::path path = root / (std::string("job-") + s.name + (zipExtra ? "-9" : "") + ".rip");
        writeFile(path, scriptLines({
                            "Zarvo32 script - 09-05-1998  07:08:09",
                            "Source: " + source(s).string(),
                            "Skip: ",
                            "",
                            "Diz: " + (user / "file_id.diz").string(),
                            "AutoN: False",
                            "Col: ",
                            "Lin: ",
                            "Nfo: " + (user / "demo.nfo").string(),
                            " 1st: 0",
                            " File:True",
                            " Extra:" + (user / "readme.txt").string(),
                            "Zip: " + programZips.string(),
                            " name:demo",
                            " Size: " + std::to_string(s.volumeSize),
                            " Solid: " + std::to_string(s.compression),
                            zipExtra ? " Extra: -1" : " Extra: 0",
                        }));
        return path;
    }

    // The program's rar switches (volume size, method, source without its
    // parents, a skip list), then each volume's zip made by `deflate`.
    fs::path pipeline(const Shape& s, const std::string& tag, const std::string& deflate) const
    {
        std::string volume = "-v" + std::to_string(s.volumeSize * 500) + "000b";
        if (s.volumeSize == 3)
            volume = "-v1440000b";
        fs::path path = root / (std::string("pipeline-") + s.name + "-" + tag + ".sh");
        const std::string u = user.string();
        writeFile(path, "set -e\n"
                        "cd " +
                            quoted(pipeWork) +
                            "\n"
                            "echo \"$EPOCHREALTIME\" > " +
                            quoted(rarStart) +
                            "\n"
                            "rar a -r -ep1 " +
                            volume + " -m" + std::to_string(s.compression) + " -y demo.rar " + quoted(source(s)) +
                            " -x@" + quoted(emptyList) +
                            " > /dev/null\n"
                            "echo \"$EPOCHREALTIME\" > " +
                            quoted(rarEnd) +
                            "\n"
                            "volumes=($(ls -v))\n"
                            "width=2; [ ${#volumes[@]} -gt 99 ] && width=3\n"
                            "n=0\n"
                            "for v in \"${volumes[@]}\"; do\n"
                            "  n=$((n + 1)); z=$(printf \"%s/demo%0${width}d.zip\" " +
                            quoted(pipeZips) +
                            " $n)\n"
                            "  " +
                            deflate +
                            "\n"
                            "  zip -q -j -g \"$z\" '" +
                            u + "/file_id.diz' '" + u + "/demo.nfo' '" + u +
                            "/readme.txt'\n"
                            "  zip -q -z \"$z\" < '" +
                            u +
                            "/comment.txt'\n"
                            "  unzip -tqq \"$z\"\n"
                            "  rm \"$v\"\n"
                            "done\n");
        return path;
    }

    void clear(const fs::path& folder) const
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    double stamp(const fs::path& file) const
    {
        const std::string text = readFile(file);
        if (text.empty())
            die("rar left no time in " + file.string());
        return std::stod(text);
    }

    // Only one side's output is on the disk at a time.
    // What a run leaves is cleared before the next.
    void clearAll() const
    {
        clear(programZips);
        clear(pipeZips);
        clear(pipeWork);
        clear(home);
        fs::remove(rarStart);
        fs::remove(rarEnd);
        // What the other side left unwritten (the pipeline does not sync
        // its zips) is written now, not during this side's run.
        ::sync();
    }

    Run timed(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& zips,
              const char* side) const
    {
        clearAll();
        const double start = now();
        const Ended e = spawnAndWait(argv, env);
        if (e.status != 0)
            die(std::string("the ") + side + "'s run failed with status " + std::to_string(e.status));
        const double end = start + e.seconds;
        return {e.seconds, end - stamp(rarEnd), stamp(rarEnd) - stamp(rarStart), e.cpuSeconds, e.peakKb, zipsIn(zips),
                e.peakFds};
    }

    Run runProgram(const fs::path& job, bool older = false) const
    {
        return timed({((older ? before : program) / "zarvo32").string(), "!" + job.string()},
                     {"HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen"}, programZips,
                     older ? "older program" : "program");
    }

    // The program with a slow disk preloaded, watched; any status.
    Ended runSlowDisk(const fs::path& job, const fs::path& lib, size_t signalAtZips, bool older) const
    {
        clearAll();
        return spawnAndWait(
            {((older ? before : program) / "zarvo32").string(), "!" + job.string()},
            {"HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen", "LD_PRELOAD=" + lib.string(), "SLOW_FSYNC_MS=30"},
            {programZips, rarEnd, signalAtZips});
    }

    Run runPipeline(const fs::path& script) const
    {
        return timed({"/bin/bash", script.string()}, {}, pipeZips, "pipeline");
    }

    // The program's zips pass unzip -t (the pipeline tests its own).
    void testProgramZips(const ZipSet& zips) const
    {
        for (const auto& name : zips.names) {
            const std::string cmd = "unzip -tqq " + quoted(programZips / name) + " > /dev/null";
            if (std::system(cmd.c_str()) != 0)
                die(name + " fails unzip -t");
        }
    }
};

struct Samples {
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median() const
    {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double min() const { return *std::min_element(v.begin(), v.end()); }
    double max() const { return *std::max_element(v.begin(), v.end()); }
};

struct Side {
    Samples total, zipStage, archiver, cpu, fds;
    long peakKb = 0;
    ZipSet zips;

    void add(const Run& r)
    {
        fds.add(static_cast<double>(r.peakFds));
        total.add(r.total);
        zipStage.add(r.zipStage);
        archiver.add(r.archiver);
        cpu.add(r.cpu);
        peakKb = std::max(peakKb, r.peakKb);
        zips = r.zips;
    }
};

std::string spread(const Samples& s, const char* unit)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%8.3f%s (%.3f-%.3f)", s.median(), unit, s.min(), s.max());
    return buf;
}

void printRow(const char* what, const Samples& program, const Samples& pipeline, const char* unit)
{
    std::printf("  %-18s %-26s %-26s %6.2f\n", what, spread(program, unit).c_str(), spread(pipeline, unit).c_str(),
                program.median() / pipeline.median());
}

std::string zipSetText(const ZipSet& z)
{
    return std::to_string(z.names.size()) + " zips, " + std::to_string(z.bytes) + " B";
}

double percentOff(uint64_t a, uint64_t b)
{
    return (static_cast<double>(a) / static_cast<double>(b) - 1.0) * 100.0;
}

bool onPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The source, the volumes and the zips of one side at a time, and some room.
bool roomFor(const Shape& s, const fs::path& root)
{
    const uint64_t needed = s.bytes * 3 + s.bytes / 10 + (256ull << 20);
    std::error_code ec;
    const auto space = fs::space(root, ec);
    if (ec || space.available >= needed)
        return true;
    std::printf("%s: skipped, %.2f GB free in %s where it needs %.2f GB\n\n", s.name,
                static_cast<double>(space.available) / 1e9, root.string().c_str(), static_cast<double>(needed) / 1e9);
    return false;
}

struct Options {
    int rounds = 3;
    bool pipeline = true;
    fs::path slowFsync; // the preloaded library, when set
};

void printAgainstOlder(const Side& program, const Side& older)
{
    std::printf("  %-18s %-26s %-26s %6s\n", "", "program", "older program", "ratio");
    printRow("whole release", program.total, older.total, "s");
    printRow("zip stage", program.zipStage, older.zipStage, "s");
    printRow("CPU user+sys", program.cpu, older.cpu, "s");
    printRow("peak descriptors", program.fds, older.fds, "");
}

// The program against the careful user's pipeline, and for the mixed files
// against zip -6 and zip -9 on the same volumes.
void printAgainstPipeline(const Bench& bench, const Shape& shape, const Side& program, const Side& pipeline)
{
    std::printf("  %-18s %-26s %-26s %6s\n", "", "program", "pipeline", "ratio");
    printRow("whole release", program.total, pipeline.total, "s");
    printRow("zip stage", program.zipStage, pipeline.zipStage, "s");
    printRow("rar", program.archiver, pipeline.archiver, "s");
    printRow("CPU user+sys", program.cpu, pipeline.cpu, "s");
    std::printf("  %-18s %-26s %-26s %6.2f\n", "peak memory", (std::to_string(program.peakKb / 1024) + " MB").c_str(),
                (std::to_string(pipeline.peakKb / 1024) + " MB").c_str(),
                static_cast<double>(program.peakKb) / static_cast<double>(pipeline.peakKb));
    std::printf("  %-18s %-26s %-26s %+5.2f%%\n", "zips", zipSetText(program.zips).c_str(),
                zipSetText(pipeline.zips).c_str(), percentOff(program.zips.bytes, pipeline.zips.bytes));
    if (shape.againstArchiver)
        std::printf("  the program's whole release / rar alone (the pipeline's rar): %.2f\n",
                    program.total.median() / pipeline.archiver.median());

    if (shape.againstInfoZip) {
        // Once each, on the same volumes with the same extras and comment.
        const Run zip6 = bench.runPipeline(bench.pipeline(shape, "zip6", "zip -q -j -6 \"$z\" \"$v\""));
        const Run zip9 = bench.runPipeline(bench.pipeline(shape, "zip9", "zip -q -j -9 \"$z\" \"$v\""));
        const Run program9 = bench.runProgram(bench.job(shape, true));
        std::printf("  level 6: program %llu B, zip -6 %llu B: %+.2f%% (zip -6 took %.2f s)\n",
                    static_cast<unsigned long long>(program.zips.bytes),
                    static_cast<unsigned long long>(zip6.zips.bytes), percentOff(program.zips.bytes, zip6.zips.bytes),
                    zip6.total);
        std::printf("  level 9 (\"Zip Extra\"): program %llu B in %.2f s, zip -9 %llu B in %.2f s: %+.2f%%\n",
                    static_cast<unsigned long long>(program9.zips.bytes), program9.total,
                    static_cast<unsigned long long>(zip9.zips.bytes), zip9.total,
                    percentOff(program9.zips.bytes, zip9.zips.bytes));
    }
}

void benchShape(const Bench& bench, const Shape& shape, const Options& options)
{
    std::printf("%s: %s, rar -m%d; load average %s\n", shape.name, shape.what, shape.compression,
                loadAverage().c_str());
    std::fflush(stdout);
    bench.makeSource(shape);
    const fs::path job = bench.job(shape, false);
    const fs::path script = bench.pipeline(shape, "pigz", "pigz -6 -K -c \"$v\" > \"$z\"");

    enum class Turn { Program, Older, Pipeline };
    std::vector<Turn> turns{Turn::Program};
    if (!bench.before.empty())
        turns.push_back(Turn::Older);
    if (options.pipeline)
        turns.push_back(Turn::Pipeline);
    Side program, older, pipeline;
    for (int r = 0; r < options.rounds; ++r) {
        for (const Turn turn : turns) {
            if (turn == Turn::Program) {
                program.add(bench.runProgram(job));
                if (r == 0)
                    bench.testProgramZips(program.zips);
            } else if (turn == Turn::Older) {
                older.add(bench.runProgram(job, true));
            } else {
                pipeline.add(bench.runPipeline(script));
            }
        }
        std::rotate(turns.begin(), turns.begin() + 1, turns.end());
        if (options.pipeline && (program.zips.names != pipeline.zips.names || program.zips.names.empty()))
            die("the program and the pipeline made different zips");
    }

    std::printf("  %-18s %s\n", "peak descriptors", spread(program.fds, "").c_str());
    if (!bench.before.empty())
        printAgainstOlder(program, older);
    if (options.pipeline)
        printAgainstPipeline(bench, shape, program, pipeline);
    std::printf("  load average at the end %s\n\n", loadAverage().c_str());
    std::fflush(stdout);
    bench.clear(bench.programZips);
    bench.clear(bench.pipeZips);
    fs::remove_all(bench.source(shape));
}

// The 999 floppies on a disk whose flushes take 30 ms: once whole, once
// stopped by SIGTERM as zip 300 is there.
void benchSlowDisk(const Bench& bench, const fs::path& lib)
{
    const Shape& shape = kShapes[3];
    std::printf("slow disk: %s, fsync and fdatasync 30 ms each; load average %s\n", shape.what, loadAverage().c_str());
    std::fflush(stdout);
    bench.makeSource(shape);
    const fs::path job = bench.job(shape, false);
    for (const bool older : {false, true}) {
        if (older && bench.before.empty())
            break;
        const char* side = older ? "older program" : "program";
        const Ended whole = bench.runSlowDisk(job, lib, 0, older);
        std::printf("  %s, whole: status %d in %.2f s, %zu zips; peak descriptors %ld, peak unfinished zips %.1f MB, "
                    "%.1f MB after the archiver\n",
                    side, whole.status, whole.seconds, zipsIn(bench.programZips).names.size(), whole.peakFds,
                    static_cast<double>(whole.peakUnfinished) / 1e6, static_cast<double>(whole.peakWaiting) / 1e6);
        const Ended stopped = bench.runSlowDisk(job, lib, 300, older);
        std::printf("  %s, SIGTERM at zip 300: status %d, %.2f s from the signal to the end, %zu zips; peak "
                    "descriptors %ld, %.1f MB of unfinished zips after the archiver\n",
                    side, stopped.status, stopped.seconds - stopped.signalledAt, zipsIn(bench.programZips).names.size(),
                    stopped.peakFds, static_cast<double>(stopped.peakWaiting) / 1e6);
        std::fflush(stdout);
    }
    std::printf("  load average at the end %s\n\n", loadAverage().c_str());
    std::fflush(stdout);
    bench.clear(bench.programZips);
    fs::remove_all(bench.source(shape));
}

// What the command line asks for.
struct Arguments {
    Options options;
    fs::path before;
    std::vector<const Shape*> chosen; // empty: every shape
    fs::path base = fs::temp_directory_path();
};

const Shape& shapeNamed(const std::string& name)
{
    const auto it =
        std::find_if(std::begin(kShapes), std::end(kShapes), [&](const Shape& s) { return name == s.name; });
    if (it == std::end(kShapes))
        die("no shape " + name + " (large, floppies, mixed, 999)");
    return *it;
}

Arguments readArguments(int argc, char** argv)
{
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const bool valueFollows = i + 1 < argc;
        if (std::strcmp(argv[i], "--rounds") == 0 && valueFollows) {
            args.options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--before") == 0 && valueFollows) {
            args.before = argv[++i];
        } else if (std::strcmp(argv[i], "--no-pipeline") == 0) {
            args.options.pipeline = false;
        } else if (std::strcmp(argv[i], "--slow-fsync") == 0 && valueFollows) {
            args.options.slowFsync = fs::absolute(argv[++i]);
        } else if (std::strcmp(argv[i], "--shape") == 0 && valueFollows) {
            const Shape* shape = &shapeNamed(argv[++i]);
            if (std::find(args.chosen.begin(), args.chosen.end(), shape) == args.chosen.end())
                args.chosen.push_back(shape);
        } else {
            args.base = argv[i];
        }
    }
    if (args.chosen.empty())
        for (const Shape& s : kShapes)
            args.chosen.push_back(&s);
    return args;
}

// The programs both sides run, and the one to compare with, are there.
void checkPrograms(const fs::path& programDir, const fs::path& before)
{
    if (!fs::exists(programDir / "zarvo32"))
        die("the program is not built in " + programDir.string());
    if (!before.empty() && !fs::exists(before / "zarvo32"))
        die("no program in " + before.string());
    for (const char* tool : {"rar", "pigz", "zip", "unzip"})
        if (!onPath(tool))
            die(std::string(tool) + " is not installed (scripts/setup.sh installs it)");
}

} // namespace

int main(int argc, char** argv)
{
    const Arguments args = readArguments(argc, argv);
    const Options& options = args.options;
    const fs::path& base = args.base;
    const fs::path programDir = ZARVO_PROGRAM_DIR;
    checkPrograms(programDir, args.before);

    std::string tmpl = (base / "zarvo-release-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        die("cannot create a folder in " + base.string());
    benchRoot = tmpl;
    Bench bench;
    bench.root = benchRoot;
    bench.setUp(programDir, args.before);

    std::printf("%u processors, %d rounds of the program and the pipeline (the order turns each round); "
                "load average %s\n",
                std::thread::hardware_concurrency(), options.rounds, loadAverage().c_str());
    std::printf("times: median (min-max); ratio: program / pipeline of the medians\n\n");
    for (const Shape* shape : args.chosen)
        if (roomFor(*shape, bench.root))
            benchShape(bench, *shape, options);
    if (!options.slowFsync.empty() && roomFor(kShapes[3], bench.root))
        benchSlowDisk(bench, options.slowFsync);
    std::printf("zip stage: from rar's end to the release's end. CPU: user+sys of all the side's processes.\n"
                "peak memory: the largest single process (the program or its rar; bash, rar, pigz, zip...).\n"
                "load average at the end %s\n",
                loadAverage().c_str());
    fs::remove_all(bench.root);
    return 0;
}
