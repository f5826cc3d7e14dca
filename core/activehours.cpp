/*
 * Turns a week of daily time ranges into text and back, and answers questions about moments on the
 * local clock. Entry fields and settings values go through the same clock reader, so both accept
 * the same times, and each weekday keeps one range in minutes after midnight. The time questions
 * split a time_t into a local date, pick that weekday's range and rebuild its edges through
 * mktime. Nothing is cached, so an answer follows the ranges as they stand at the call.
 */
#include "core/activehours.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/base/profile.h"

namespace {

const char kSection[] = "Active Hours";
const char* const kWeekdays[CActiveHours::kDays] = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};
// Where the hours start at midnight, a pause until tomorrow ends in the morning.
constexpr int kMorning = 6 * 60;

std::tm Local(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// tm_wday counts from Sunday as 0; the shift makes Monday 0 and Sunday (0 + 6) % 7 = 6, the order
// of m_days and kWeekdays.
int WeekdayOf(const std::tm& date) { return (date.tm_wday + 6) % 7; }

// `minutes` after the midnight that begins the day `days` after `date`. mktime takes the day
// and the minutes out of range and settles summer time itself; a time the clock skips comes out
// just after the skip.
std::time_t At(const std::tm& date, int days, int minutes)
{
    std::tm t{};
    t.tm_year = date.tm_year;
    t.tm_mon = date.tm_mon;
    t.tm_mday = date.tm_mday + days;
    t.tm_hour = minutes / 60;
    t.tm_min = minutes % 60;
    // Not copied from `date`: the target day may lie across a clock change, where the old flag
    // would put the result an hour off.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// "HH:MM" at `p`; the minutes, and `end` just after them; -1 when there is none.
int ReadClock(const char* p, const char** end)
{
    p = SkipBlanks(p);
    int hours = 0, digits = 0;
    // Stopping after two digits makes "123:00" fail, since the next character is "3" and not the
    // colon.
    while (std::isdigit(static_cast<unsigned char>(*p)) && digits < 2) {
        hours = hours * 10 + (*p++ - '0');
        ++digits;
    }
    if (digits == 0 || *p++ != ':')
        return -1;
    // p[1] is looked at only when p[0] is a digit, so text that ends early is not read past its
    // terminator.
    if (!std::isdigit(static_cast<unsigned char>(p[0])) || !std::isdigit(static_cast<unsigned char>(p[1])))
        return -1;
    const int minutes = (p[0] - '0') * 10 + (p[1] - '0');
    p += 2;
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes != 0))
        return -1;
    *end = SkipBlanks(p);
    return hours * 60 + minutes;
}

} // namespace

const char* WeekdayKey(int weekday) { return kWeekdays[weekday]; }

int CActiveHours::ParseClock(const char* text)
{
    const char* end = nullptr;
    const int minutes = ReadClock(text, &end);
    // `end` is still null when the reading failed, so the sign has to be tested before `end` is
    // followed.
    return minutes >= 0 && *end == '\0' ? minutes : -1;
}

CString CActiveHours::ClockText(int minutes)
{
    CString text;
    text.Format("%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

CActiveHours::Entry CActiveHours::ParseDay(const char* from, const char* to, DayHours& day)
{
    const int start = ParseClock(from);
    if (start < 0 || start == DayHours::kDayMinutes)
        return Entry::BadFrom;
    const int end = ParseClock(to);
    if (end < 0)
        return Entry::BadTo;
    // A range stays within one day: "22:00" to "06:00" gives 1320 and 360 and is refused.
    if (end <= start)
        return Entry::EndNotAfterStart;
    day.from = start;
    day.to = end;
    return Entry::Ok;
}

bool CActiveHours::ParseValue(const char* value, DayHours& day)
{
    const char* p = SkipBlanks(value);
    if (strncasecmp(p, "off", 3) == 0 && *SkipBlanks(p + 3) == '\0') {
        day.on = false;
        return true;
    }
    const char* end = nullptr;
    const int start = ReadClock(p, &end);
    if (start < 0 || *end != '-')
        return false;
    // `end + 1` is passed by value before the call sets `end` anew, so one variable serves both
    // halves.
    const int stop = ReadClock(end + 1, &end);
    if (stop < 0 || *end != '\0' || stop <= start)
        return false;
    day = DayHours{true, start, stop};
    return true;
}

CString CActiveHours::ValueText(const DayHours& day)
{
    return day.on ? ClockText(day.from) + "-" + ClockText(day.to) : CString("off");
}

bool CActiveHours::Always() const
{
    for (const DayHours& day : m_days)
        if (!day.WholeDay())
            return false;
    return true;
}

bool CActiveHours::AnyDay() const
{
    for (const DayHours& day : m_days)
        if (day.on)
            return true;
    return false;
}

void CActiveHours::Load(const char* iniPath)
{
    for (int d = 0; d < kDays; ++d) {
        char value[64];
        GetPrivateProfileStringA(kSection, kWeekdays[d], "", value, sizeof value, iniPath);
        DayHours day;
        m_days[d] = ParseValue(value, day) ? day : DayHours{};
    }
}

BOOL CActiveHours::Save(const char* iniPath) const
{
    BOOL ok = TRUE;
    // The write stands left of && so that one failed day does not keep the later ones from being
    // written.
    for (int d = 0; d < kDays; ++d)
        ok = WritePrivateProfileStringA(kSection, kWeekdays[d], ValueText(m_days[d]), iniPath) && ok;
    return ok;
}

std::time_t CActiveHours::ActiveFrom(std::time_t t) const
{
    const std::tm date = Local(t);
    const int weekday = WeekdayOf(date);
    // Today's hours, then each day after it up to the same weekday a week on, whose hours may
    // start earlier in the day than t.
    for (int days = 0; days <= kDays; ++days) {
        const DayHours& day = m_days[(weekday + days) % kDays];
        if (!day.on)
            continue;
        const std::time_t start = At(date, days, day.from);
        const std::time_t end = At(date, days, day.to);
        // The end is exclusive. With only Monday on, 08:00-18:00, a `t` of Monday 18:00 passes
        // both tests and the answer comes from days = 7, the next Monday at 08:00.
        if (t < start)
            return start;
        if (t < end)
            return t;
    }
    return 0;
}

std::time_t CActiveHours::TomorrowStart(std::time_t now) const
{
    const std::tm local = Local(now);
    // The search begins at today + 1: Tuesday 02:00 gives -1 and begins with Tuesday itself,
    // Tuesday 10:00 gives 0 and begins with Wednesday.
    const int today = local.tm_hour * 60 + local.tm_min < kMorning ? -1 : 0;
    for (int days = today + 1; days <= today + 1 + kDays; ++days) {
        const DayHours& day = m_days[(WeekdayOf(local) + days + kDays) % kDays];
        if (!day.on)
            continue;
        // Hours of 00:00-24:00 give 06:00, but 00:00-05:00 keep 00:00, as 06:00 would fall outside
        // them.
        const int morning = day.from == 0 && day.to > kMorning ? kMorning : day.from;
        const std::time_t at = At(local, days, morning);
        // Before 06:00 the first day tried is the current date, whose start may already have
        // passed; the search then goes on to a later day.
        if (at > now)
            return at;
    }
    // No day is on: the next morning, as without active hours.
    return At(local, today + 1, kMorning);
}

CActiveHours::When CActiveHours::Describe(std::time_t at, std::time_t now)
{
    const std::tm day = Local(at);
    const std::tm today = Local(now);
    if (day.tm_year == today.tm_year && day.tm_yday == today.tm_yday)
        return {When::Today, WeekdayOf(day)};
    // Noon keeps the result on the next date even when a clock change makes the day shorter or
    // longer.
    const std::tm tomorrow = Local(At(today, 1, 12 * 60));
    if (day.tm_year == tomorrow.tm_year && day.tm_yday == tomorrow.tm_yday)
        return {When::Tomorrow, WeekdayOf(day)};
    return {When::Weekday, WeekdayOf(day)};
}
