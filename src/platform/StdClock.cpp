#include "platform/StdClock.h"

#include <cstdio>
#include <cstdlib>

namespace zarvo {

namespace {

// Test seam: ZARVO32_TODAY=YYYY-MM-DD replaces today's date (the time of
// day stays the system's). Anything else in it is ignored.
bool todayFromEnvironment(std::tm& day)
{
    const char* text = std::getenv("ZARVO32_TODAY");
    if (!text)
        return false;
    int year = 0, month = 0, mday = 0;
    char rest = 0;
    if (std::sscanf(text, "%4d-%2d-%2d%c", &year, &month, &mday, &rest) != 3)
        return false;
    if (year < 1900 || month < 1 || month > 12 || mday < 1 || mday > 31)
        return false;
    day.tm_year = year - 1900;
    day.tm_mon = month - 1;
    day.tm_mday = mday;
    std::tm normal = day;
    normal.tm_isdst = -1;
    std::mktime(&normal); // fills in the weekday; a day past the month's end is refused
    if (normal.tm_mday != mday)
        return false;
    day.tm_wday = normal.tm_wday;
    day.tm_yday = normal.tm_yday;
    return true;
}

} // namespace

std::tm StdClock::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::tm seamed = local;
    if (todayFromEnvironment(seamed))
        return seamed;
    return local;
}

} // namespace zarvo
