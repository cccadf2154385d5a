/*
 * Checks the one line that tells how far a run is, built from its counts and the time elapsed.
 */
#include <gtest/gtest.h>

#include "run/RunProgressLine.h"

using namespace zarvo;
using std::chrono::seconds;

namespace {

TEST(RunProgressLine, SaysTheVolumesOfTheEstimateTheZipsNamedAndTheTimeSoFar)
{
    struct Case {
        RunProgressCounts counts;
        seconds elapsed;
        const char* text;
    };
    // The estimate is shown only while it is not below the volume reached: 3 of ~3 still shows it,
    // 209 of 208 does not. A third count of 0 gives "one archive". Hours appear from 3600 seconds
    // on.
    const Case cases[] = {
        {{14, 208, 3, 9}, seconds(42), "volume 14 of ~208, 9 zips named, 0:42"},
        {{0, 208, 3, 0}, seconds(0), "no volume yet, 0 zips named, 0:00"},
        {{3, 3, 3, 1}, seconds(61), "volume 3 of ~3, 1 zip named, 1:01"},
        {{209, 208, 3, 200}, seconds(3599), "volume 209, 200 zips named, 59:59"}, // past the estimate
        {{5, 0, 3, 0}, seconds(3600), "volume 5, 0 zips named, 1:00:00"},         // no estimate
        {{1, 0, 0, 1}, seconds(3 * 3600 + 5 * 60 + 7), "one archive, 1 zip named, 3:05:07"},
        {{7, 9, 3, std::nullopt}, seconds(600), "volume 7 of ~9, 10:00"}, // volumes only, no zips
        {{2, 9, 3, 0}, seconds(100 * 3600), "volume 2 of ~9, 0 zips named, 100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunProgressText(c.counts, c.elapsed), c.text);
    }
}

} // namespace
