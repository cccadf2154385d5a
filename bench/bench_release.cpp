// The whole release against a careful user's shell pipeline, on generated
// incompressible data of two shapes: 200 MB in 99.5 MB volumes and 60 MB in
// 1.44 MB floppies, both with rar's "Store" method. The program runs
// unattended ("!" + a script) from a copy of its folder; the pipeline runs
// the same rar line, then per volume pigz -6 -K, zip -g (diz, nfo, extra),
// zip -z (comment), unzip -t and rm. Runs alternate between the two; each
// side's median wall time is printed with their ratio, the same for the
// zip stage alone (everything after rar), and the largest peak memory of
// the release's processes.
//
// Run by hand after a build:
//   build/bench/bench_release [--runs N] [folder for the temporary files]

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Shape {
    const char* what;
    uint64_t megabytes;
    int files;
    int volumeSize;       // the script's " Size:" (units of 500,000 bytes; 3 = 1.44 MB)
    const char* rarSwitch; // the same volume size for the pipeline's rar
};

const Shape kShapes[] = {
    {"200 MB in 99.5 MB volumes", 200, 4, 199, "-v99500000b"},
    {"60 MB in 1.44 MB volumes", 60, 6, 3, "-v1440000b"},
};

const std::string kComment = "\xDB\xDB\xB2\xB1\xB0 DEMO RELEASE \xB0\xB1\xB2\xDB\xDB\r\n\x1B[1;36m1998\x1B[0m\r\n";

void die(const std::string& why)
{
    std::fprintf(stderr, "bench_release: %s\n", why.c_str());
    std::exit(1);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        die("cannot write " + path.string());
}

// Incompressible bytes, written in blocks.
void writeNoise(const fs::path& path, uint64_t size, uint64_t seed)
{
    std::vector<uint64_t> block(1 << 16);
    uint64_t x = 0x9E3779B97F4A7C15ull ^ seed;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (uint64_t left = size; left > 0;) {
        for (auto& w : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            w = x;
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size() * sizeof(uint64_t)));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        left -= n;
    }
    if (!out)
        die("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double now() { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); }

struct Ended {
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs a program with its arguments and extra environment, output thrown
// away, and waits for it; the peak is the largest of it and the processes
// it waited for.
Ended spawnAndWait(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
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
    const double start = now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        die("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    e.seconds = now() - start;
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

struct Bench {
    fs::path root, program, home, programZips, pipeZips, pipeWork, user, rarEnd;

    void setUp(const fs::path& programDir)
    {
        program = root / "program";
        fs::copy(programDir, program, fs::copy_options::recursive);
        for (const char* leftover : {"Zarvo32.ini", "skip.txt", "size.txt", "file_id.diz", "~zarvo.diz"})
            fs::remove(program / leftover);
        home = root / "home";
        programZips = root / "zips-program";
        pipeZips = root / "zips-pipeline";
        pipeWork = root / "work-pipeline";
        user = root / "user";
        rarEnd = root / "rar-ended";
        for (const auto& d : {home, programZips, pipeZips, pipeWork, user})
            fs::create_directories(d);
        writeFile(user / "file_id.diz", "  DEMO RELEASE\r\n  Disk [     ]\r\n");
        writeFile(user / "demo.nfo", "The demo release\r\n");
        writeFile(user / "readme.txt", "Read me first\r\n");
        writeFile(user / "comment.txt", kComment);
        // The comment is on, as a start finds it in the settings file.
        writeFile(program / "Zarvo32.ini", scriptLines({"Vers=v3.15", "", "", (user / "comment.txt").string()}));

        // The program finds rar in its own folder first: this one notes when
        // the real rar has ended, so the zip stage can be timed on its own.
        const std::string rar = "/usr/bin/rar";
        if (!fs::exists(rar))
            die("rar is not installed");
        writeFile(program / "rar", "#!/bin/bash\n" + rar + " \"$@\"\nrc=$?\necho \"$EPOCHREALTIME\" > '" +
                                       rarEnd.string() + "'\nexit $rc\n");
        fs::permissions(program / "rar", fs::perms::owner_all, fs::perm_options::add);
    }

    fs::path source(const Shape& s) const { return root / ("src-" + std::to_string(s.megabytes)); }

    void makeSource(const Shape& s) const
    {
        fs::create_directories(source(s));
        for (int i = 0; i < s.files; ++i)
            writeNoise(source(s) / ("data" + std::to_string(i) + ".bin"), s.megabytes * 1000000 / s.files,
                       static_cast<uint64_t>(i + 1));
    }

    fs::path job(const Shape& s) const
    {
        const fs::path path = root / ("job-" + std::to_string(s.megabytes) + ".rip");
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
                            " Solid: 0",
                            " Extra: 0",
                        }));
        return path;
    }

    fs::path pipeline(const Shape& s) const
    {
        const fs::path path = root / ("pipeline-" + std::to_string(s.megabytes) + ".sh");
        const std::string u = user.string();
        writeFile(path, "set -e\n"
                        "cd '" + pipeWork.string() + "'\n"
                        "rar a -r " + s.rarSwitch + " -m0 -y demo.rar '" + source(s).string() + "' > /dev/null\n"
                        "echo \"$EPOCHREALTIME\" > '" + rarEnd.string() + "'\n"
                        "n=0\n"
                        "for v in $(ls -v); do\n"
                        "  n=$((n + 1)); z=$(printf '" + pipeZips.string() + "/demo%02d.zip' $n)\n"
                        "  pigz -6 -K -c \"$v\" > \"$z\"\n"
                        "  zip -q -j -g \"$z\" '" + u + "/file_id.diz' '" + u + "/demo.nfo' '" + u + "/readme.txt'\n"
                        "  zip -q -z \"$z\" < '" + u + "/comment.txt'\n"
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

    double rarEndedAt() const { return std::stod(readFile(rarEnd)); }

    struct Timing {
        double total = 0, afterRar = 0;
        long peakKb = 0;
    };

    Timing runProgram(const fs::path& job) const
    {
        clear(programZips);
        clear(home);
        fs::remove(rarEnd);
        const double start = now();
        const Ended e = spawnAndWait({(program / "zarvo32").string(), "!" + job.string()},
                                     {"HOME=" + home.string(), "QT_QPA_PLATFORM=offscreen"});
        if (e.status != 0)
            die("the program's run failed with status " + std::to_string(e.status));
        return {e.seconds, start + e.seconds - rarEndedAt(), e.peakKb};
    }

    Timing runPipeline(const fs::path& script) const
    {
        clear(pipeZips);
        clear(pipeWork);
        fs::remove(rarEnd);
        const double start = now();
        const Ended e = spawnAndWait({"/bin/bash", script.string()}, {});
        if (e.status != 0)
            die("the pipeline failed with status " + std::to_string(e.status));
        return {e.seconds, start + e.seconds - rarEndedAt(), e.peakKb};
    }

    // Both made the same zips: names, and the program's pass unzip -t.
    void compareOutputs() const
    {
        std::vector<std::string> a, b;
        for (const auto& e : fs::directory_iterator(programZips))
            a.push_back(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(pipeZips))
            b.push_back(e.path().filename().string());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b || a.empty())
            die("the program and the pipeline made different zips");
        for (const auto& name : a) {
            const std::string cmd = "unzip -tqq '" + (programZips / name).string() + "' > /dev/null";
            if (std::system(cmd.c_str()) != 0)
                die(name + " fails unzip -t");
        }
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool onPath(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    fs::path base = fs::temp_directory_path();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            base = argv[i];
    }
    const fs::path programDir = ZARVO_PROGRAM_DIR;
    if (!fs::exists(programDir / "zarvo32"))
        die("the program is not built in " + programDir.string());
    for (const char* tool : {"rar", "pigz", "zip", "unzip"})
        if (!onPath(tool))
            die(std::string(tool) + " is not installed (scripts/setup.sh installs it)");

    std::string tmpl = (base / "zarvo-release-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        die("cannot create a folder in " + base.string());
    Bench bench;
    bench.root = tmpl;
    bench.setUp(programDir);

    std::printf("%u processors, %d runs of each after one warm-up, alternating\n\n",
                std::thread::hardware_concurrency(), runs);
    std::printf("%-26s %22s   %22s   %8s\n", "", "whole release", "zip stage (after rar)", "peak");
    std::printf("%-26s %7s %8s %6s   %7s %8s %6s   %8s\n", "shape", "program", "pipeline", "ratio", "program",
                "pipeline", "ratio", "program");
    for (const Shape& shape : kShapes) {
        bench.makeSource(shape);
        const fs::path job = bench.job(shape);
        const fs::path script = bench.pipeline(shape);
        bench.runProgram(job);
        bench.runPipeline(script);
        bench.compareOutputs();

        std::vector<double> program, pipeline, programStage, pipelineStage;
        long peakKb = 0;
        for (int r = 0; r < runs; ++r) {
            const auto a = bench.runProgram(job);
            const auto b = bench.runPipeline(script);
            program.push_back(a.total);
            programStage.push_back(a.afterRar);
            pipeline.push_back(b.total);
            pipelineStage.push_back(b.afterRar);
            peakKb = std::max(peakKb, a.peakKb);
        }
        std::printf("%-26s %6.2fs %7.2fs %6.2f   %6.2fs %7.2fs %6.2f   %5.1f MB\n", shape.what, median(program),
                    median(pipeline), median(program) / median(pipeline), median(programStage),
                    median(pipelineStage), median(programStage) / median(pipelineStage),
                    static_cast<double>(peakKb) / 1024.0);
        std::fflush(stdout);
        fs::remove_all(bench.source(shape));
    }
    std::printf("\npeak: the largest single process of the program's runs (the program or its rar)\n");
    fs::remove_all(bench.root);
    return 0;
}
