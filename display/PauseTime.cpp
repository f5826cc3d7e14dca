/*
 * Formats times through one strftime helper and reads the date form back with sscanf and mktime,
 * with 0 standing for text that is not such a time.
 */
#include "display/PauseTime.h"

#include <cstdio>

namespace {

// t in local time, as strftime's format spells it.
CString LocalTimeText(std::time_t t, const char* format)
{
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

CString ClockText(std::time_t t) { return LocalTimeText(t, "%H:%M"); }

CString DateTimeText(std::time_t t) { return LocalTimeText(t, "%Y-%m-%d %H:%M:%S"); }

std::time_t ParseDateTime(const char* text)
{
    std::tm t{};
    int seconds = 0, used = 0;
    // The second %n overwrites `used` only when seconds were read, so the text must end right
    // after the minutes or right after the seconds; "06:00:" fails on its last colon.
    if (std::sscanf(text, "%d-%d-%d %d:%d%n:%d%n", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min, &used,
                    &seconds, &used) < 5 ||
        text[used] != '\0')
        return 0;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour < 0 || t.tm_hour > 23 ||
        t.tm_min < 0 || t.tm_min > 59 || seconds < 0 || seconds > 59)
        return 0;
    // struct tm counts years from 1900 and months from 0.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_sec = seconds;
    // Lets mktime work out whether daylight saving time applies.
    t.tm_isdst = -1;
    const std::time_t at = std::mktime(&t);
    return at == static_cast<std::time_t>(-1) ? 0 : at;
}
