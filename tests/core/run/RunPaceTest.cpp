/*
 * Checks the share of a run that is done, the times shown with it and the notice sent at its end.
 * The share comes from bytes: with zips, writing the volumes makes up the first half and zipping
 * them the second; without zips the archiver is the whole.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "run/RunNotice.h"
#include "run/RunPace.h"

using namespace zarvo;
using namespace std::chrono_literals;

namespace {

// The share by bytes through both stages, the time since the start on the
// clock port's steady time, and the time left once 5% is done.
TEST(RunPace, ShareAndTimesFromTheBytesAndTheClock)
{
    struct Case {
        const char* what;
        RunBytes bytes;
        std::chrono::seconds after;
        const char* text;
        int percent;
    };
    constexpr uint64_t kMB = 1000000;
    // Three of four parts zipped gives 50 + 0.75 * 50 = 87.5, shown as 87. At 10% after 30
    // seconds, 30 * 90 / 10 = 270 seconds are left, or 4:30. The time uses the share before it is
    // cut to a whole percent: from 99%, 3723 seconds would leave about 37 and not 0:00. A source
    // of 0 bytes gives 0% and no time left.
    const Case cases[] = {
        {"nothing written yet", {100 * kMB, 0, true, 0, 0}, 3s, "0%, 0:03 elapsed", 0},
        {"under 5%: no time left yet", {100 * kMB, 9 * kMB, true, 0, 0}, 20s, "4%, 0:20 elapsed", 4},
        {"the archiver's half, 10% done", {100 * kMB, 20 * kMB, true, 0, 0}, 30s, "10%, 0:30 elapsed, 4:30 left", 10},
        {"no zips: the archiver is the whole",
         {100 * kMB, 20 * kMB, false, 0, 0},
         30s,
         "20%, 0:30 elapsed, 2:00 left",
         20},
        {"more than the source: short of its half",
         {100 * kMB, 120 * kMB, true, 0, 0},
         60s,
         "49%, 1:00 elapsed, 1:00 left",
         49},
        {"archiver done, no zip named",
         {100 * kMB, 90 * kMB, true, 90 * kMB, 0},
         60s,
         "50%, 1:00 elapsed, 1:00 left",
         50},
        {"three quarters of the volumes zipped",
         {100 * kMB, 90 * kMB, true, 90 * kMB, 67500000},
         70s,
         "87%, 1:10 elapsed, 0:10 left",
         87},
        {"every zip named: still short of the end",
         {100 * kMB, 90 * kMB, true, 90 * kMB, 90 * kMB},
         3723s,
         "99%, 1:02:03 elapsed, 0:00 left",
         99},
        {"source not measured", {0, 5 * kMB, true, 0, 0}, 5s, "0%, 0:05 elapsed", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedClock clock{2027, 1, 3};
        const auto started = clock.steadyNow();
        // The clock moves only here, so the elapsed time is exact and no test has to wait.
        clock.advance(c.after);
        const RunPace pace = PaceOfRun(c.bytes, started, clock.steadyNow());
        EXPECT_EQ(PaceText(pace), c.text);
        EXPECT_EQ(pace.percent, c.percent);
        EXPECT_EQ(SharePercent(c.bytes), c.percent);
    }
}

TEST(RunPace, TheTitleCountCarriesTheShare)
{
    EXPECT_EQ(TitleCountText("14 of ~208", 7), "14 of ~208 (7%)");
    EXPECT_EQ(TitleCountText("209", 99), "209 (99%)");
    EXPECT_EQ(TitleCountText("", 40), "") << "no count, no title count";
}

TEST(RunNotice, SentForAnAttendedRunWhenTheWindowIsNotActive)
{
    const std::string done = CompleteNotice("demo", 14, "zips", "/home/me/zips");
    EXPECT_EQ(done, "demo: 14 zips in /home/me/zips");
    // The unit is passed in the plural and loses its ending for a count of one.
    EXPECT_EQ(CompleteNotice("demo", 1, "zips", "/z"), "demo: 1 zip in /z");
    EXPECT_EQ(CompleteNotice("demo", 1200, "volumes", "/w"), "demo: 1,200 volumes in /w");
    const std::string failed = FailedNotice("demo", "cannot name the finished zip demo01.zip: Is a directory");
    EXPECT_EQ(failed, "demo failed: cannot name the finished zip demo01.zip: Is a directory");

    struct Case {
        std::string notice;
        bool attended, active;
        std::optional<std::string> sent;
    };
    // A notice goes out only if it has a text, the run is attended and the window is not active;
    // each of the last three rows breaks one of these.
    const Case cases[] = {
        {done, true, false, done},          {failed, true, false, failed},   {done, true, true, std::nullopt},
        {done, false, false, std::nullopt}, {"", true, false, std::nullopt}, // an abort tells nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice + (c.attended ? " attended" : " unattended") + (c.active ? " active" : " inactive"));
        EXPECT_EQ(NoticeToSend(c.notice, c.attended, c.active), c.sent);
    }
}

} // namespace
