// Generated scripts fed to the reader: truncated, binary, oversized and
// random-line files must never crash it, and its failure report must agree
// with the job it leaves behind.

#include <gtest/gtest.h>

#include <random>

#include "Fakes.h"
#include "ScriptBytes.h"
#include "TempDir.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"

using namespace zarvo;

namespace {

std::string validScript()
{
    PackagingJob job;
    job.setSourcePath("/s");
    job.setSkipList("/s/a/*.*\r\n");
    job.setDizPath("/d.diz");
    job.setNfoPath("/n.nfo");
    job.setZipFolder("/z");
    job.setArchiveName("demo");
    return ScriptBytes(ScriptLines(job, std::tm{}));
}

std::string randomBytes(std::mt19937& rng, size_t n)
{
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(byte(rng));
    return s;
}

// A line made of pieces that look like values: keys, numbers, booleans.
std::string randomLine(std::mt19937& rng)
{
    static const char* pieces[] = {"True", "False",    " 3",     "-1",     " 0",       "250", "1e999",
                                   "  ",   "Source: ", " Size:", " name:", "\r",       "\n",  "\r\n",
                                   "0.5",  "2.5",      "x",      "/a/*.*", "\x80\xff", "+"};
    std::uniform_int_distribution<int> count(0, 6), pick(0, std::size(pieces) - 1);
    std::string line;
    for (int i = count(rng); i > 0; --i)
        line += pieces[pick(rng)];
    return line;
}

std::string generated(std::mt19937& rng, int kind)
{
    const std::string valid = validScript();
    switch (kind) {
    case 0: { // truncated at any byte
        std::uniform_int_distribution<size_t> at(0, valid.size());
        return valid.substr(0, at(rng));
    }
    case 1: // binary
        return randomBytes(rng, std::uniform_int_distribution<size_t>(0, 4096)(rng));
    case 2: { // oversized: a huge line or a huge skip block
        std::string s = "h\r\nSource: /s\r\nSkip: \r\n";
        if (rng() % 2)
            s += std::string(1 << 20, 'a');
        else
            for (int i = 0; i < 20000; ++i)
                s += "/s/entry" + std::to_string(i) + "\r\n";
        return s + "\r\n" + valid.substr(valid.find("Diz: "));
    }
    case 3: { // random lines
        std::string s;
        for (int i = std::uniform_int_distribution<int>(0, 30)(rng); i > 0; --i)
            s += randomLine(rng) + "\r\n";
        return s;
    }
    default: { // a valid script with one byte changed
        std::string s = valid;
        s[std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng)] = static_cast<char>(rng());
        return s;
    }
    }
}

} // namespace

TEST(ScriptReadFuzz, NeverCrashesAndReportsFailuresConsistently)
{
    TempDir dir;
    std::mt19937 rng(20240901);
    const auto path = dir.path() / "fuzz.rip";
    for (int i = 0; i < 1500; ++i) {
        const int kind = i % 5;
        const std::string bytes = generated(rng, kind);
        ASSERT_TRUE(writeBytes(path, bytes));
        for (const LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            PackagingJob job;
            JobState state;
            state.session.launchMode = mode;
            state.session.scriptPath = path.string();
            const ScriptReadResult r = ReadScript(job, state, dir.path());
            SCOPED_TRACE("case " + std::to_string(i) + " kind " + std::to_string(kind));
            EXPECT_EQ(r.ok, r.reason.empty());
            EXPECT_EQ(r.ok, r.failedLine == 0);
            EXPECT_EQ(r.outcome.message.has_value(), !r.ok && mode == LaunchMode::Interactive);
            // Whatever was read, the fields hold values their controls accept.
            EXPECT_GE(job.volumeSize(), 0);
            EXPECT_LE(job.volumeSize(), PackagingJob::kMaxVolumeSize);
            EXPECT_GE(job.compression(), 0);
            EXPECT_LE(job.compression(), PackagingJob::kMaxCompression);
            EXPECT_LE(job.archiveName().size(), static_cast<size_t>(job.archiveNameLimit()));
            if (r.ok && job.volumeSize() != 0) {
                EXPECT_LE(job.archiveName().size(), 6u);
            }
        }
    }
}
