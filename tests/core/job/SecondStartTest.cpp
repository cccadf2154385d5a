#include "job/SecondStart.h"

#include <gtest/gtest.h>

using namespace zarvo;
using Request = HandOver::Request;

namespace {

TEST(SecondStart, TheCommandLineChoosesTheRequest)
{
    const struct {
        std::string line;
        Request request;
        std::string path;
    } cases[] = {
        {"", Request::Raise, ""},
        {"job.rip", Request::Open, "/home/me/jobs/job.rip"},
        {"sub/../job.rip", Request::Open, "/home/me/jobs/sub/../job.rip"},
        {"/srv/job.rip", Request::Open, "/srv/job.rip"},
        {"!job.rip", Request::Query, ""},
        {"$/srv/job.rip", Request::Query, ""},
        {"!", Request::Query, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const HandOver h = HandOverFor(ParseCommandLine(c.line), "/home/me/jobs");
        EXPECT_EQ(h.request, c.request);
        EXPECT_EQ(h.scriptPath, c.path);
        EXPECT_EQ(h.startFolder, c.request == Request::Open ? "/home/me/jobs" : "") << "the folder goes with a script";
    }
}

TEST(SecondStart, TheOpenCopyOpensOnlyWhenIdleAndIsNotBroughtUpUnattended)
{
    const struct {
        CopyActivity activity;
        bool raise, open;
    } cases[] = {
        {CopyActivity::Idle, true, true},
        {CopyActivity::Busy, true, false},
        {CopyActivity::Running, true, false},
        {CopyActivity::Unattended, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ActivityWord(c.activity));
        EXPECT_EQ(OpenCopyTakes(Request::Raise, c.activity), c.raise);
        EXPECT_EQ(OpenCopyTakes(Request::Open, c.activity), c.open);
        EXPECT_FALSE(OpenCopyTakes(Request::Query, c.activity));
        EXPECT_EQ(ActivityOfWord(ActivityWord(c.activity)), c.activity);
    }
    EXPECT_EQ(ActivityOfWord("Idle"), std::nullopt);
    EXPECT_EQ(ActivityOfWord(""), std::nullopt);
}

TEST(SecondStart, EndsQuietlyOnlyWhenAnAttendedStartWasHandedOver)
{
    const std::string folder = "/home/me/.local/opt/zarvo32";
    const OpenCopyAnswer idleDone{4711, CopyActivity::Idle, true};
    const OpenCopyAnswer idle{4711, CopyActivity::Idle, false};
    const OpenCopyAnswer running{4711, CopyActivity::Running, false};
    const OpenCopyAnswer unattended{4711, CopyActivity::Unattended, false};
    const OpenCopyAnswer silent{4711, std::nullopt, false};
    const OpenCopyAnswer nobody{0, std::nullopt, false};
    const std::string using_ = "another Zarvo32 (pid 4711) is using " + folder;
    const std::string runs = "another Zarvo32 (pid 4711) is running a job in " + folder;
    const std::string notOpened = "; /w/job.rip was not opened";
    const struct {
        std::string line;
        OpenCopyAnswer answer;
        bool handedOver;
        std::string reason;
    } cases[] = {
        {"", idleDone, true, ""},
        {"/w/job.rip", idleDone, true, ""},
        {"!/w/job.rip", idleDone, false, using_}, // never beside the open copy
        {"!/w/job.rip", idle, false, using_},
        {"$/w/job.rip", running, false, runs},
        {"!/w/job.rip", silent, false, using_},
        {"!/w/job.rip", nobody, false, "another Zarvo32 is using " + folder},
        {"", unattended, false, runs},
        {"", silent, false, using_},
        {"/w/job.rip", running, false, runs + notOpened},
        {"/w/job.rip", unattended, false, runs + notOpened},
        {"/w/job.rip", silent, false, using_ + notOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + " / " + (c.answer.activity ? ActivityWord(*c.answer.activity) : "no answer"));
        const CommandLine line = ParseCommandLine(c.line);
        const SecondStartEnd end = EndOfSecondStart(line, HandOverFor(line, "/w"), c.answer, folder);
        EXPECT_EQ(end.handedOver, c.handedOver);
        EXPECT_EQ(end.reason, c.reason);
    }
}

} // namespace
