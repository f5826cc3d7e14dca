// The active hours: reading the fields and the settings file, and the times the scheduler asks
// for (when a due verse may come, when a pause until tomorrow ends), across days, a week's end
// and the changes of summer time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "core/activehours.h"
#include "tests/base/temp_dir.h"

namespace {

// Local times in a zone with summer time (2024: on 31 March 02:00 -> 03:00, on 27 October
// 03:00 -> 02:00). 2024-03-04 is a Monday.
class ActiveHoursTest : public ::testing::Test {
protected:
    // Every test runs in one fixed zone, since the expected times hold only for its rules of
    // summer time. What TZ held before is kept, so TearDown can put it back for the tests that
    // follow in the same process.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // The value is copied into a string because the pointer from getenv may no longer hold
        // once setenv has changed the variable.
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "Europe/Berlin", 1);
        // localtime_r need not look at TZ by itself, so the C library is told here that the zone
        // has changed.
        tzset();
    }
    void TearDown() override
    {
        // A TZ that was unset is removed again and not set to an empty text, which the C library
        // would read as a zone setting of its own.
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Turns a local time written as "2024-03-05 14:00" into a time_t. The text must hold all five
    // numbers, and the time is taken on the zone's clock, so SetUp must have run.
    static std::time_t At(const char* dateTime)
    {
        std::tm t{};
        std::sscanf(dateTime, "%d-%d-%d %d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min);
        // The tm structure counts years from 1900 and months from 0: 2024-03 becomes year 124,
        // month 2.
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        // With -1, mktime finds out for itself whether summer time holds on that date. A 0 would
        // claim winter time, and "2024-10-26 19:00" would come out as 20:00 on the summer clock.
        t.tm_isdst = -1;
        return std::mktime(&t);
    }
    // The reverse of At, in the same format as the case tables, so results compare as plain
    // strings and a failure shows a readable date.
    static std::string Text(std::time_t t)
    {
        // ActiveFrom answers 0 when no day has hours. Without this branch the zero would be shown
        // as a date in 1970.
        if (t == 0)
            return "never";
        std::tm local{};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        return text;
    }

    // Monday to Friday 08:00-18:00, Saturday 10:00-12:00, Sunday off.
    static CActiveHours Office()
    {
        CActiveHours hours;
        // Day 0 is Monday, and hours are minutes since midnight: 08:00 is 480 and 18:00 is 1080.
        for (int d = 0; d < 5; ++d)
            hours.Day(d) = {true, 8 * 60, 18 * 60};
        hours.Day(5) = {true, 10 * 60, 12 * 60};
        hours.Day(6).on = false;
        return hours;
    }
    // Hours on a single weekday. Passing a day that is itself off gives a week with no hours at
    // all, which the tests use as their "none" case.
    static CActiveHours Only(int weekday, DayHours day)
    {
        CActiveHours hours;
        // A new object has its days on, so they are turned off first and the one asked for is put
        // in afterwards.
        for (int d = 0; d < CActiveHours::kDays; ++d)
            hours.Day(d).on = false;
        hours.Day(weekday) = day;
        return hours;
    }
    static CActiveHours EveryDay(int from, int to)
    {
        CActiveHours hours;
        for (int d = 0; d < CActiveHours::kDays; ++d)
            hours.Day(d) = {true, from, to};
        return hours;
    }

private:
    std::string m_oldTz;
    // Tells a TZ that was not set from one set to an empty text; m_oldTz is empty for both.
    bool m_hadTz = false;
};

TEST_F(ActiveHoursTest, TheFieldsOfADayAreTwoTimesTheSecondAfterTheFirst)
{
    using E = CActiveHours::Entry;
    // Where both fields are wrong, as in 25:00-26:00, the first one is reported. 24:00 is good as
    // an end only, so 24:00-24:00 is a bad start and not an end that fails to come after it.
    const struct {
        const char* from;
        const char* to;
        E entry;
    } cases[] = {
        {"08:00", "18:00", E::Ok},
        {"00:00", "24:00", E::Ok},
        {" 8:30 ", "9:05", E::Ok},
        {"23:59", "24:00", E::Ok},
        {"18:00", "08:00", E::EndNotAfterStart},
        {"08:00", "08:00", E::EndNotAfterStart},
        {"25:00", "26:00", E::BadFrom},
        {"24:00", "24:00", E::BadFrom},  // a day's hours cannot start at its end
        {"08:00", "24:01", E::BadTo},
        {"08:60", "18:00", E::BadFrom},
        {"eight", "18:00", E::BadFrom},
        {"08:00", "18:00x", E::BadTo},
        {"08:00", "18h00", E::BadTo},
        {"", "18:00", E::BadFrom},
        {"08:00", "", E::BadTo},
        {"123:00", "18:00", E::BadFrom},
        {"08:0", "18:00", E::BadFrom},
        {"-1:00", "18:00", E::BadFrom},
    };
    for (const auto& c : cases) {
        // The day starts with values that no accepted row yields (from 1, to 2), so a write by a
        // refused entry would show in the comparison below.
        DayHours day{false, 1, 2};
        EXPECT_EQ(CActiveHours::ParseDay(c.from, c.to, day), c.entry) << c.from << " - " << c.to;
        if (c.entry == E::Ok) {
            EXPECT_EQ(CActiveHours::ClockText(day.from), CActiveHours::ClockText(CActiveHours::ParseClock(c.from)));
            EXPECT_FALSE(day.on) << "the fields leave the day's check box alone";
        } else {
            EXPECT_EQ(day, (DayHours{false, 1, 2})) << "a refused entry changes nothing";
        }
    }
    // Checks both ends as they are written back: the blanks go, the hour gets its leading zero,
    // and minute 1440 stays 24:00 instead of turning into 00:00.
    DayHours day;
    ASSERT_EQ(CActiveHours::ParseDay(" 8:30 ", "24:00", day), E::Ok);
    EXPECT_EQ(CActiveHours::ValueText(day), "08:30-24:00");
}

TEST_F(ActiveHoursTest, TheSettingsFileKeepsADayPerKeyAndWhatItCannotReadIsTheWholeDay)
{
    TempDir dir;
    const std::string ini = (dir.path() / "tumo.ini").string();
    // The stream is a temporary that ends with this statement, so the file is flushed and closed
    // before Load opens it.
    std::ofstream(ini) << "[Tumo]\nLastVerse=3\n[Active Hours]\n"
                          "Monday=08:00-18:00\nTuesday=off\nWednesday= 9:15 - 17:45 \n"
                          "Thursday=18:00-08:00\nFriday=25:00-26:00\nSaturday=OFF\n";
    CActiveHours hours;
    hours.Load(ini.c_str());
    // A day that is off still carries the range 0 to 1440. Thursday ends before it starts and
    // Friday lies past the day's end, so both fall back to the default day, just like the absent
    // Sunday.
    const DayHours expected[] = {
        {true, 8 * 60, 18 * 60}, {false, 0, 24 * 60}, {true, 9 * 60 + 15, 17 * 60 + 45},
        DayHours{}, DayHours{}, {false, 0, 24 * 60}, DayHours{},  // Sunday has no key
    };
    for (int d = 0; d < CActiveHours::kDays; ++d)
        EXPECT_EQ(hours.Day(d), expected[d]) << WeekdayKey(d);
    EXPECT_FALSE(hours.Always());

    // Saving rewrites the keys in one form (9:15 as 09:15, OFF as off), writes the refused days as
    // whole days and adds the missing Sunday, while the other section keeps its text.
    ASSERT_TRUE(hours.Save(ini.c_str()));
    std::stringstream written;
    written << std::ifstream(ini).rdbuf();
    EXPECT_EQ(written.str(), "[Tumo]\nLastVerse=3\n[Active Hours]\n"
                             "Monday=08:00-18:00\nTuesday=off\nWednesday=09:15-17:45\n"
                             "Thursday=00:00-24:00\nFriday=00:00-24:00\nSaturday=off\nSunday=00:00-24:00\n");
    // A fresh object, so the values compared come from the saved file and not from the first Load.
    CActiveHours again;
    again.Load(ini.c_str());
    for (int d = 0; d < CActiveHours::kDays; ++d)
        EXPECT_EQ(again.Day(d), expected[d]) << WeekdayKey(d);

    CActiveHours none;
    // A settings file that does not exist means no limits, so verses may come at any time.
    none.Load((dir.path() / "missing.ini").string().c_str());
    EXPECT_TRUE(none.Always());
}

TEST_F(ActiveHoursTest, ADueVerseComesInsideTheHoursOrWaitsForTheirNextStart)
{
    const CActiveHours office = Office();
    const CActiveHours mondays = Only(0, {true, 8 * 60, 18 * 60});
    const CActiveHours sundayWhole = Only(6, {true, 0, 24 * 60});
    const CActiveHours mornings = EveryDay(8 * 60, 12 * 60);
    const CActiveHours none = Only(0, {false, 0, 24 * 60});
    const struct {
        // A reference member may be bound to the CActiveHours{} written in a row: brace
        // initialization of an aggregate extends that temporary's life to the life of the table.
        const CActiveHours& hours;
        const char* due;
        const char* comes;
    } cases[] = {
        {CActiveHours{}, "2024-03-05 03:17", "2024-03-05 03:17"},
        {office, "2024-03-05 14:00", "2024-03-05 14:00"},
        {office, "2024-03-05 08:00", "2024-03-05 08:00"},
        {office, "2024-03-05 07:59", "2024-03-05 08:00"},
        {office, "2024-03-05 18:00", "2024-03-06 08:00"},  // the end is outside
        {office, "2024-03-05 23:59", "2024-03-06 08:00"},
        {office, "2024-03-08 19:00", "2024-03-09 10:00"},  // Friday evening: Saturday's hours
        {office, "2024-03-09 12:30", "2024-03-11 08:00"},  // Saturday: past the Sunday off
        {office, "2024-03-10 09:00", "2024-03-11 08:00"},
        {mondays, "2024-03-04 19:00", "2024-03-11 08:00"},  // a week on, earlier in the day
        {mondays, "2024-03-04 07:00", "2024-03-04 08:00"},
        {sundayWhole, "2024-03-10 23:59", "2024-03-10 23:59"},
        {sundayWhole, "2024-03-11 00:00", "2024-03-17 00:00"},
        {none, "2024-03-05 14:00", "never"},
        // Summer time begins on Sunday 31 March: the night is an hour shorter.
        {mornings, "2024-03-30 19:00", "2024-03-31 08:00"},
        {mornings, "2024-03-31 01:30", "2024-03-31 08:00"},
        {sundayWhole, "2024-03-31 23:30", "2024-03-31 23:30"},
        // And ends on Sunday 27 October: an hour longer.
        {mornings, "2024-10-26 19:00", "2024-10-27 08:00"},
        {mornings, "2024-10-27 12:00", "2024-10-28 08:00"},
    };
    for (const auto& c : cases) {
        const std::time_t due = At(c.due);
        EXPECT_EQ(Text(c.hours.ActiveFrom(due)), c.comes) << "due " << c.due;
        // A time is active exactly when ActiveFrom gives it back unchanged, so the rows whose two
        // texts are equal are the ones where IsActive must be true.
        EXPECT_EQ(c.hours.IsActive(due), std::string(c.due) == c.comes) << "due " << c.due;
    }
    // From 19:00 to 08:00 the clock shows 13 hours, but 12 pass when summer time begins and 14
    // when it ends. Counting real seconds shows that the start is found on the calendar, not by
    // adding a fixed span.
    EXPECT_EQ(mornings.ActiveFrom(At("2024-03-30 19:00")) - At("2024-03-30 19:00"), 12 * 3600);
    EXPECT_EQ(mornings.ActiveFrom(At("2024-10-26 19:00")) - At("2024-10-26 19:00"), 14 * 3600);
}

TEST_F(ActiveHoursTest, APauseUntilTomorrowEndsWhenTheNextDaysHoursBegin)
{
    const CActiveHours office = Office();
    // These hours start at midnight but do not fill the day, so the pause ends at 00:00; the 06:00
    // rule is for whole days and for a week without hours. At 02:00 on Wednesday that day's start
    // is already past, hence the answer a week later.
    const CActiveHours lateNights = Only(2, {true, 0, 5 * 60});  // Wednesday 00:00-05:00
    const CActiveHours none = Only(0, {false, 0, 24 * 60});
    const struct {
        const CActiveHours& hours;
        const char* now;
        const char* ends;
    } cases[] = {
        // The whole day: 06:00, as without active hours; before 06:00 it is this morning.
        {CActiveHours{}, "2024-03-05 14:00", "2024-03-06 06:00"},
        {CActiveHours{}, "2024-03-06 02:00", "2024-03-06 06:00"},
        {CActiveHours{}, "2024-03-06 05:59", "2024-03-06 06:00"},
        {CActiveHours{}, "2024-03-06 06:00", "2024-03-07 06:00"},
        {CActiveHours{}, "2024-03-10 22:00", "2024-03-11 06:00"},  // Sunday to Monday
        {office, "2024-03-05 14:00", "2024-03-06 08:00"},
        {office, "2024-03-05 07:00", "2024-03-06 08:00"},  // up early: still tomorrow
        {office, "2024-03-06 03:00", "2024-03-06 08:00"},  // in the night: the coming day
        {office, "2024-03-08 14:00", "2024-03-09 10:00"},
        {office, "2024-03-09 11:00", "2024-03-11 08:00"},  // Sunday is off
        {office, "2024-03-10 03:00", "2024-03-11 08:00"},
        {lateNights, "2024-03-05 14:00", "2024-03-06 00:00"},
        {lateNights, "2024-03-06 02:00", "2024-03-13 00:00"},
        {none, "2024-03-05 14:00", "2024-03-06 06:00"},
        {CActiveHours{}, "2024-03-30 22:00", "2024-03-31 06:00"},
        {CActiveHours{}, "2024-10-26 22:00", "2024-10-27 06:00"},
    };
    // Before 06:00 the night still counts as the day before, so the coming morning is "tomorrow":
    // office hours paused at 03:00 end at 08:00 the same date, but paused at 07:00 they end the
    // next day.
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.hours.TomorrowStart(At(c.now))), c.ends) << "paused at " << c.now;
}

TEST_F(ActiveHoursTest, TheTipNamesTheDayOfTheNextVerse)
{
    using W = CActiveHours::When;
    // The kind follows the calendar date, not the hours between: from 14:00, 23:59 is today and
    // 00:00 is tomorrow. Monday to the next Monday must give Weekday, so comparing weekdays alone
    // would not do.
    const struct {
        const char* now;
        const char* at;
        W::Kind kind;
        int weekday;
    } cases[] = {
        {"2024-03-05 14:00", "2024-03-05 23:59", W::Today, 1},
        {"2024-03-05 14:00", "2024-03-06 00:00", W::Tomorrow, 2},
        {"2024-03-05 23:59", "2024-03-06 08:00", W::Tomorrow, 2},
        {"2024-03-05 14:00", "2024-03-07 08:00", W::Weekday, 3},
        {"2024-03-09 12:30", "2024-03-11 08:00", W::Weekday, 0},
        {"2024-03-04 19:00", "2024-03-11 08:00", W::Weekday, 0},
        {"2024-12-31 20:00", "2025-01-01 08:00", W::Tomorrow, 2},  // a year's end
        {"2024-03-30 20:00", "2024-03-31 08:00", W::Tomorrow, 6},
    };
    for (const auto& c : cases) {
        // Describe takes the verse's time first and the present second, the other way round from
        // the table's columns.
        const W when = CActiveHours::Describe(At(c.at), At(c.now));
        EXPECT_EQ(when.kind, c.kind) << c.now << " -> " << c.at;
        // The weekday is that of the verse, with Monday as 0, and it is filled in for today and
        // tomorrow too.
        EXPECT_EQ(when.weekday, c.weekday) << c.now << " -> " << c.at;
    }
}

} // namespace
