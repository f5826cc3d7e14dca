// The active hours in the scheduler: a verse that falls due outside them waits and comes once
// when they begin, the tip says when, a pause until tomorrow ends when the next day's hours
// begin, and a change of the clock or a suspend neither brings a verse early nor loses it.
#include <gtest/gtest.h>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

constexpr unsigned kMinute = 60000;
constexpr unsigned long long kHour = 60ull * kMinute;

const std::vector<TestVerse> kThree = {{"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}};

// The wall clock starts on Tuesday 5 March 2024 at 14:00.
class ActiveHoursWindowTest : public WindowTest {
protected:
    // A verse every `minutes`, the [Active Hours] lines given.
    void Starting(const std::string& hours, const char* minutes = "60", const std::string& more = "")
    {
        const std::string path = WriteVerses("a.tum", kThree, false, minutes);
        WriteFile("tumo.ini", "[Tumo]\nFileName=" + path + "\nLastVerse=0\n[Active Hours]\n" + hours + more);
    }
    std::string Tip() const { return desktop.TrayIcon() ? desktop.TrayIcon()->tip.c_str() : "<no icon>"; }
    void SetClock(const char* dateTime) { desktop.MoveWallClock(TestDesktop::Local(dateTime) - desktop.Time()); }
};

constexpr char kUntilHalfPast[] = "Tuesday=08:00-14:30\nWednesday=08:00-18:00\n";

struct WaitCase {
    const char* name;
    const char* hours;
    const char* tip;              // at the start, the verse an hour away
    unsigned long long comesAt;   // after the start
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class OffHoursTest : public ActiveHoursWindowTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(OffHoursTest, ADueVerseWaitsForTheHoursAndComesOnceWhenTheyBegin)
{
    const WaitCase& c = GetParam();
    Starting(c.hours);
    RunMain([&](HWND h) {
        EXPECT_EQ(Tip(), std::string("Tumo Started\n") + c.tip);
        if (c.comesAt == kHour)
            NextPopup();
        desktop.Advance(kHour);  // due at 15:00
        if (c.comesAt > kHour) {
            EXPECT_FALSE(Timer(h)) << "the display timer waits with the verse";
            EXPECT_LE(Timer(h, HOLD_TIMER_ID).value_or(0), kMinute) << "the wall clock is looked at once a minute";
            EXPECT_EQ(Tip(), std::string("Tumo Started\n") + c.tip);
            desktop.Advance(c.comesAt - kHour - 1000);
            EXPECT_TRUE(shown.empty()) << "nothing before the hours begin";
            NextPopup();
            desktop.Advance(1000);
        }
        ASSERT_EQ(shown.size(), 1u) << "one verse, however long it waited";
        EXPECT_EQ(shown[0].reference, "Ref 0");
        EXPECT_EQ(Timer(h), kHour);
        EXPECT_FALSE(Timer(h, HOLD_TIMER_ID));
        Quit(h, true);
    });
}

// Stop drops a verse that waits for the hours: none comes when they begin.
TEST_F(ActiveHoursWindowTest, StopWhileAVerseWaitsForTheHoursDropsIt)
{
    Starting("Tuesday=16:30-18:00\n");
    RunMain([&](HWND h) {
        desktop.Advance(kHour);  // due at 15:00, outside the hours
        ASSERT_TRUE(Timer(h, HOLD_TIMER_ID));
        driver::Click(h, IDC_START_STOP);
        EXPECT_FALSE(Timer(h, HOLD_TIMER_ID)) << "Stop ends the wait";
        desktop.Advance(3 * kHour);  // past 16:30
        EXPECT_TRUE(shown.empty());
        Quit(h, false);
    });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Setting("LastVerse"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, OffHoursTest,
    ::testing::Values(
        WaitCase{"InsideTheHours", "Tuesday=08:00-18:00\n", "Next verse at 15:00", kHour},
        WaitCase{"LaterToday", "Tuesday=16:30-18:00\n", "Next verse at 16:30", 2 * kHour + 30 * kMinute},
        WaitCase{"Tomorrow", kUntilHalfPast, "Next verse tomorrow at 08:00", 18 * kHour},
        WaitCase{"OnAWeekday", "Tuesday=08:00-14:30\nWednesday=off\nThursday=09:15-12:00\n",
                 "Next verse Thursday at 09:15", 43 * kHour + 15 * kMinute},
        WaitCase{"AWeekOn", "Tuesday=08:00-14:30\nWednesday=off\nThursday=off\nFriday=off\nSaturday=off\n"
                            "Sunday=off\nMonday=off\n",
                 "Next verse Tuesday at 08:00", 7 * 24 * kHour - 6 * kHour}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActiveHoursWindowTest, ShowAVerseNowIsNeverHeldByTheHours)
{
    Starting("Tuesday=off\n");
    RunMain([&](HWND h) {
        NextPopup();
        Tray("Show a Verse Now");
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

TEST_F(ActiveHoursWindowTest, ASuspendOrAChangeOfTheClockAcrossTheStartBringsTheVerseWithinAMinute)
{
    Starting(kUntilHalfPast);
    RunMain([&](HWND h) {
        desktop.Advance(kHour);  // waits from 15:00
        SetClock("2024-03-06 07:59:30");  // asleep through the night, or the clock set on
        desktop.Advance(20 * 1000);
        EXPECT_TRUE(shown.empty()) << "07:59:50 is still outside";
        NextPopup();
        desktop.Advance(kMinute);
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

TEST_F(ActiveHoursWindowTest, AClockSetBackIntoTheOffHoursHoldsTheVerseThatFallsDue)
{
    Starting("Tuesday=08:00-18:00\nWednesday=08:00-18:00\n");
    RunMain([&](HWND h) {
        SetClock("2024-03-05 19:00:00");  // the display timer does not see it
        desktop.Advance(kHour);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Tip(), "Tumo Started\nNext verse tomorrow at 08:00");
        // Midnight: the same morning is now today's.
        SetClock("2024-03-06 00:00:30");
        desktop.Advance(kMinute);
        EXPECT_EQ(Tip(), "Tumo Started\nNext verse at 08:00");
        Quit(h, true);
    });
}

TEST_F(ActiveHoursWindowTest, PauseUntilTomorrowEndsWhenTheNextDaysHoursBeginAndOutlivesARestart)
{
    Starting("Wednesday=off\nThursday=07:30-12:00\n");
    RunMain([&](HWND h) {
        Tray("Pause Until Tomorrow");
        EXPECT_EQ(Setting("PausedUntil", "Settings"), "2024-03-07 07:30:00");
        EXPECT_EQ(Tip(), "Tumo Stopped\nPaused until 07:30");
        Quit(h, false);
    });
    // Started again in the night: still paused, and running at the hours' start.
    SetClock("2024-03-07 03:00:00");
    RunMain([&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        desktop.Advance(4 * kHour + 30 * kMinute);
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Stop");
        EXPECT_EQ(Tip(), "Tumo Started\nNext verse at 08:30");
        Quit(h, true);
    });
}

TEST_F(ActiveHoursWindowTest, AStartInTheOffHoursSaysWhenAndBringsNothingEarly)
{
    Starting(kUntilHalfPast, "1");
    SetClock("2024-03-05 22:00:00");
    RunMain([&](HWND h) {
        EXPECT_EQ(Tip(), "Tumo Started\nNext verse tomorrow at 08:00");
        desktop.Advance(9 * kHour + 59 * kMinute);
        EXPECT_TRUE(shown.empty());
        NextPopup();
        desktop.Advance(kMinute);
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

TEST_F(ActiveHoursWindowTest, NoDayOnHoldsEveryVerseAndTheTipSaysSo)
{
    std::string hours;
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"})
        hours += std::string(day) + "=off\n";
    Starting(hours, "1");
    RunMain([&](HWND h) {
        EXPECT_EQ(Tip(), "Tumo Started\nWaiting: no day is on in the active hours");
        desktop.Advance(3 * kHour);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Timer(h, HOLD_TIMER_ID), kMinute);
        Quit(h, true);
    });
}

} // namespace
