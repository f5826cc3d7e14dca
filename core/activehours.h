// The user's active hours: for each day of the week, whether verses come that day and between
// which clock times. Also the arithmetic on them the scheduler asks for: whether a time falls in
// them, when a verse due at some time may come, and when "until tomorrow" ends. All times are
// local; a day ends at midnight, so "24:00" is the end of the day, whatever its length.
#pragma once

#include <ctime>

#include "platform/base/cstring.h"

struct DayHours {
    static constexpr int kDayMinutes = 24 * 60;
    bool on = true;
    int from = 0;             // minutes after midnight
    int to = kDayMinutes;     // after `from`; kDayMinutes: until midnight
    bool WholeDay() const { return on && from == 0 && to == kDayMinutes; }
    friend bool operator==(const DayHours&, const DayHours&) = default;
};

class CActiveHours {
public:
    static constexpr int kDays = 7;  // Monday first

    // What an entry of a day's "From" and "To" fields is, when it is not a pair of times.
    enum class Entry { Ok, BadFrom, BadTo, EndNotAfterStart };

    // "08:00" to minutes after midnight, "24:00" included; -1 for anything else ("25:00",
    // "8:0x", "", "08:60"). One or two digits of hours, two of minutes, blanks around allowed.
    static int ParseClock(const char* text);
    // 480 as "08:00"; kDayMinutes as "24:00".
    static CString ClockText(int minutes);
    // The two fields of a day, into `day.from` and `day.to` (its `on` is left as it is); `day` is
    // changed only when the entry is Ok.
    static Entry ParseDay(const char* from, const char* to, DayHours& day);
    // A value of the settings file: "08:00-18:00" or "off". False (`day` unchanged) for anything else.
    static bool ParseValue(const char* value, DayHours& day);
    // The value the settings file keeps for `day`.
    static CString ValueText(const DayHours& day);

    // Every day on, the whole day.
    CActiveHours() = default;

    DayHours& Day(int weekday) { return m_days[weekday]; }
    const DayHours& Day(int weekday) const { return m_days[weekday]; }
    // Every day on, the whole day: verses come at any time.
    bool Always() const;
    // Whether any day is on.
    bool AnyDay() const;

    // The [Active Hours] section of the settings file `iniPath`: a key per day ("Monday"). A day
    // without a key, or with a value that cannot be read, is on the whole day.
    void Load(const char* iniPath);
    // Writes all seven keys; FALSE when the file could not be written.
    BOOL Save(const char* iniPath) const;

    // Whether `t` falls in the active hours.
    bool IsActive(std::time_t t) const { return ActiveFrom(t) == t; }
    // When a verse due at `t` may come: `t` itself inside the hours, else the start of the next
    // active hours; 0 when no day is on.
    std::time_t ActiveFrom(std::time_t t) const;
    // The end of a pause until tomorrow asked for at `now`: the start of the active hours of the
    // next day that is on (06:00 where they start at midnight and last past it). Before 06:00 the
    // night still belongs to the day before, so "tomorrow" is the day that is dawning.
    std::time_t TomorrowStart(std::time_t now) const;

    // How the tray tip names the day of `at` seen from `now`.
    struct When {
        enum Kind { Today, Tomorrow, Weekday } kind;
        int weekday;  // Monday 0 ... Sunday 6
    };
    static When Describe(std::time_t at, std::time_t now);

private:
    DayHours m_days[kDays];
};

// The settings file's key and the day's name in English: "Monday" ... "Sunday".
const char* WeekdayKey(int weekday);
