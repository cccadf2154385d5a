// A stand-in for rar and ace in tests. Installed under either name, it takes
//   rar: a -r -ep1 [-vNNNb|-vN] -mN -y ARCHIVE SOURCE... [-x@LIST]
//   ace: a -r -y [-vN] -mN ARCHIVE SOURCE... [-x@LIST]
// writes its arguments to $FAKE_ARCHIVER_LOG (one a line, its own name
// first), and cuts the source tree, minus the entries of LIST ("DIR/*.*"
// leaves out a folder, any other line a file), into volumes of the asked
// size. The stream is a plain concatenation: a header line per file, then
// its bytes. Volumes are named like the archiver of its name does:
//   rar: demo.rar alone, or demo.part1.rar, demo.part2.rar ...
//   ace: demo.ace, demo.c00, demo.c01 ...
// $FAKE_ARCHIVER_WRITE_NOTHING set: ends at once without writing a volume.
// $FAKE_ARCHIVER_FAIL=STATUS:N: writes N volumes, then says on standard
// error, as rar does in two lines, that the next cannot be written, and
// ends with STATUS.
// $FAKE_ARCHIVER_PAUSE_MS=n: pauses n ms half way through each volume, so
// that a stop finds one half-written.
// $FAKE_ARCHIVER_HOLD_FILE=FILE: half way through each volume, waits while
// FILE exists, so that a test can look at a run going on.
// $FAKE_ARCHIVER_PID_FILE: gets its process id.
// Says "Creating archive NAME" on standard output for each volume.
// Ends with 0 when it wrote volumes, 10 when there was nothing to pack,
// 2 on a command line it does not take.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Request {
    bool aceNaming = false;
    unsigned long long volumeBytes = 0; // 0: one archive
    fs::path archive;
    std::vector<fs::path> sources;
    fs::path list;
};

int refuse(const std::string& why)
{
    std::cerr << "fake archiver: " << why << "\n";
    return 2;
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// -vN in thousands of bytes, -vNb in bytes.
std::optional<unsigned long long> volumeBytes(const std::string& volumeSwitch)
{
    std::string digits = volumeSwitch.substr(2);
    const bool bytes = !digits.empty() && digits.back() == 'b';
    if (bytes)
        digits.pop_back();
    if (!allDigits(digits))
        return std::nullopt;
    return std::stoull(digits) * (bytes ? 1 : 1000);
}

bool parse(const std::vector<std::string>& args, Request& r, std::string& error)
{
    if (args.empty() || args[0] != "a") {
        error = "the first argument must be the command a";
        return false;
    }
    bool recursive = false, yes = false, method = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-r") {
            recursive = true;
        } else if (a == "-ep1") {
            // names below the source's folder: the stream keeps whole paths
        } else if (a == "-y") {
            yes = true;
        } else if (a.rfind("-m", 0) == 0 && a.size() == 3 && a[2] >= '0' && a[2] <= '5') {
            method = true;
        } else if (a.rfind("-v", 0) == 0) {
            const auto bytes = volumeBytes(a);
            if (!bytes) {
                error = "bad volume switch " + a;
                return false;
            }
            r.volumeBytes = *bytes;
        } else if (a.rfind("-x@", 0) == 0 && a.size() > 3) {
            r.list = a.substr(3);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown switch " + a;
            return false;
        } else if (r.archive.empty()) {
            r.archive = a;
        } else {
            r.sources.push_back(a);
        }
    }
    if (!recursive || !yes || !method || r.archive.empty() || r.sources.empty()) {
        error = "-r, -y, -mN, an archive and a source are needed";
        return false;
    }
    return true;
}

std::vector<std::string> readList(const fs::path& list)
{
    std::vector<std::string> entries;
    if (list.empty())
        return entries;
    std::ifstream in(list, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty())
            entries.push_back(line);
    }
    return entries;
}

bool excluded(const std::string& file, const std::vector<std::string>& entries)
{
    for (const auto& e : entries) {
        const std::string wild = "*.*";
        if (e.size() >= wild.size() && e.compare(e.size() - wild.size(), wild.size(), wild) == 0) {
            const std::string folder = e.substr(0, e.size() - wild.size()); // ends with '/'
            if (file.rfind(folder, 0) == 0)
                return true;
        } else if (file == e) {
            return true;
        }
    }
    return false;
}

// Header and bytes of every file that is packed, in name order.
std::string packedStream(const Request& r, const std::vector<std::string>& entries)
{
    std::vector<fs::path> files;
    for (const auto& src : r.sources) {
        std::error_code ec;
        if (fs::is_directory(src, ec)) {
            for (fs::recursive_directory_iterator it(src, ec), end; !ec && it != end; it.increment(ec))
                if (it->is_regular_file())
                    files.push_back(it->path());
        } else if (fs::is_regular_file(src, ec)) {
            files.push_back(src);
        } else {
            std::cerr << "fake archiver: cannot open " << src.string() << "\n";
        }
    }
    std::sort(files.begin(), files.end());
    std::string stream;
    for (const auto& f : files) {
        if (excluded(f.string(), entries))
            continue;
        std::ifstream in(f, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        stream += "FILE " + f.string() + " " + std::to_string(content.size()) + "\n" + content;
    }
    return stream;
}

std::string padded(size_t n, size_t width)
{
    std::string s = std::to_string(n);
    return std::string(s.size() < width ? width - s.size() : 0, '0') + s;
}

std::vector<fs::path> volumeNames(const Request& r, size_t count)
{
    std::vector<fs::path> names;
    const fs::path folder = r.archive.parent_path();
    std::string base = r.archive.filename().string();
    if (count == 1) {
        names.push_back(r.archive);
        return names;
    }
    if (r.aceNaming) {
        const std::string stem = r.archive.stem().string();
        names.push_back(r.archive);
        for (size_t i = 1; i < count; ++i)
            names.push_back(folder / (stem + ".c" + padded(i - 1, 2)));
        return names;
    }
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".rar") == 0)
        base.erase(base.size() - 4);
    const size_t width = std::to_string(count).size();
    for (size_t i = 1; i <= count; ++i)
        names.push_back(folder / (base + ".part" + padded(i, width) + ".rar"));
    return names;
}

void writeLog(const std::string& self, const std::vector<std::string>& args)
{
    const char* log = std::getenv("FAKE_ARCHIVER_LOG");
    if (!log || !*log)
        return;
    std::ofstream out(log, std::ios::binary | std::ios::trunc);
    out << self << "\n";
    for (const auto& a : args)
        out << a << "\n";
}

struct Failure {
    int status = 0;     // 0: no failure asked for
    size_t volumes = 0; // written before it
};

Failure failureAsked()
{
    const char* fail = std::getenv("FAKE_ARCHIVER_FAIL");
    Failure f;
    if (!fail || !*fail)
        return f;
    const std::string text = fail;
    const auto colon = text.find(':');
    f.status = std::stoi(text.substr(0, colon));
    f.volumes = colon == std::string::npos ? 0 : std::stoul(text.substr(colon + 1));
    return f;
}

int pauseMs()
{
    const char* pause = std::getenv("FAKE_ARCHIVER_PAUSE_MS");
    return pause && *pause ? std::stoi(pause) : 0;
}

void waitWhileHeld()
{
    const char* hold = std::getenv("FAKE_ARCHIVER_HOLD_FILE");
    while (hold && *hold && fs::exists(hold))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void writePid()
{
    const char* file = std::getenv("FAKE_ARCHIVER_PID_FILE");
    if (!file || !*file)
        return;
    std::ofstream out(file, std::ios::trunc);
    out << ::getpid() << "\n";
}

bool writeVolume(const fs::path& name, const char* data, size_t size, int pause)
{
    std::cout << "Creating archive " << name.string() << std::endl;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const size_t half = size / 2;
    out.write(data, static_cast<std::streamsize>(half));
    out.flush();
    if (pause > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    waitWhileHeld();
    out.write(data + half, static_cast<std::streamsize>(size - half));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = fs::path(argv[0]).filename().string();
    const std::vector<std::string> args(argv + 1, argv + argc);
    writeLog(self, args);
    writePid();

    Request r;
    r.aceNaming = self == "ace";
    std::string error;
    if (!parse(args, r, error))
        return refuse(error);
    if (std::getenv("FAKE_ARCHIVER_WRITE_NOTHING"))
        return 0;

    const std::string stream = packedStream(r, readList(r.list));
    if (stream.empty())
        return 10;
    const size_t size = r.volumeBytes ? r.volumeBytes : stream.size();
    const size_t count = (stream.size() + size - 1) / size;
    const auto names = volumeNames(r, count);
    const Failure failure = failureAsked();
    const int pause = pauseMs();
    for (size_t i = 0; i < count; ++i) {
        if (failure.status != 0 && i == failure.volumes) {
            std::cerr << "\nWrite error in the file " << names[i].string() << "\nNo space left on device" << std::endl;
            return failure.status;
        }
        if (!writeVolume(names[i], stream.data() + i * size, std::min(size, stream.size() - i * size), pause))
            return refuse("cannot write " + names[i].string());
    }
    if (failure.status != 0) {
        std::cerr << "fake archiver: asked to fail after the last volume" << std::endl;
        return failure.status;
    }
    return 0;
}
