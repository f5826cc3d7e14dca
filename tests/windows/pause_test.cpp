// The pause: no verse until its time, Start ends it early, it outlives a restart, and it ends
// by the clock, also when the clock jumps past its end.
#include <gtest/gtest.h>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

constexpr unsigned kMinute = 60000;
constexpr unsigned long long kHour = 60ull * kMinute;

const std::vector<TestVerse> kThree = {{"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}};

class PauseTest : public WindowTest {
protected:
    // A verse every minute, with `pausedUntil` (when given) in the settings file.
    void Starting(const char* pausedUntil = nullptr)
    {
        const std::string path = WriteVerses("a.tum", kThree, false, "1");
        std::string ini = "[Tumo]\nFileName=" + path + "\nLastVerse=0\n";
        if (pausedUntil)
            ini += std::string("[Settings]\nPausedUntil=") + pausedUntil + "\n";
        WriteFile("tumo.ini", ini);
    }

    std::string PausedUntil() const { return Setting("PausedUntil", "Settings"); }

    // Paused until `clock`: stopped, said in the tip, the menu offering to start again.
    void ExpectPaused(HWND h, const char* clock)
    {
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        EXPECT_EQ(desktop.TrayIcon()->tip, std::string("Tumo Stopped\nPaused until ") + clock);
        EXPECT_FALSE(Timer(h));
        Tray("");
        bool start = false, pause = false;
        for (const MenuItem& item : desktop.menus.back()) {
            start = start || item.text == "Start Tumo";
            pause = pause || item.text == "Pause for 1 Hour" || item.text == "Pause Until Tomorrow";
        }
        EXPECT_TRUE(start);
        EXPECT_FALSE(pause);
    }

    // Running again, its next verse one interval away.
    void ExpectRunningAgain(HWND h)
    {
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Stop");
        EXPECT_EQ(Timer(h), kMinute);
        EXPECT_EQ(desktop.TrayIcon()->tip, RunningTip(h));
        EXPECT_EQ(PausedUntil(), "<missing>");
    }

    // Moves the wall clock (and only it) to local `dateTime`.
    void SetClock(const char* dateTime) { desktop.MoveWallClock(TestDesktop::Local(dateTime) - desktop.Time()); }
};

TEST_F(PauseTest, PauseForAnHourHoldsEveryVerseAndTheDisplayRunsAgainAtItsEnd)
{
    Starting();
    RunMain([&](HWND h) {
        desktop.Advance(kMinute / 2);  // 14:00:30
        Tray("Pause for 1 Hour");
        EXPECT_EQ(PausedUntil(), "2024-03-05 15:00:30");
        ExpectPaused(h, "15:00");
        desktop.Advance(kHour - 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        desktop.Advance(1);
        ExpectRunningAgain(h);
        EXPECT_TRUE(shown.empty()) << "the next verse comes an interval after the pause";
        NextPopup();
        desktop.Advance(kMinute);
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

struct MorningCase {
    const char* name;
    const char* now;
    const char* until;
};
void PrintTo(const MorningCase& c, std::ostream* os) { *os << c.name; }

class PauseTomorrowTest : public PauseTest, public ::testing::WithParamInterface<MorningCase> {};

TEST_P(PauseTomorrowTest, PausesUntilTheNextSixOClock)
{
    const MorningCase& c = GetParam();
    Starting();
    SetClock(c.now);
    RunMain([&](HWND h) {
        Tray("Pause Until Tomorrow");
        EXPECT_EQ(PausedUntil(), c.until);
        ExpectPaused(h, "06:00");
        Quit(h, false);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseTomorrowTest,
    ::testing::Values(MorningCase{"Afternoon", "2024-03-05 14:00:00", "2024-03-06 06:00:00"},
                      MorningCase{"BeforeMidnight", "2024-03-05 23:59:59", "2024-03-06 06:00:00"},
                      MorningCase{"AfterMidnight", "2024-03-06 00:10:00", "2024-03-06 06:00:00"},
                      MorningCase{"AtSix", "2024-03-06 06:00:00", "2024-03-07 06:00:00"},
                      MorningCase{"EndOfTheMonth", "2024-02-29 22:00:00", "2024-03-01 06:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, StartEndsThePauseEarly)
{
    Starting();
    RunMain([&](HWND h) {
        Tray("Pause for 1 Hour");
        desktop.Advance(10 * kMinute);
        Tray("Start Tumo");
        ExpectRunningAgain(h);
        NextPopup();
        EXPECT_FALSE(Timer(h, PAUSE_TIMER_ID));
        desktop.Advance(kMinute);
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

TEST_F(PauseTest, APauseWaitsOutAVerseThatWaitsForTheUser)
{
    Starting();
    RunMain([&](HWND h) {
        desktop.busy = UserBusy::FullScreen;
        desktop.Advance(kMinute);
        ASSERT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nWaiting: full screen");
        Tray("Pause for 1 Hour");
        desktop.busy = UserBusy::No;
        desktop.UserChanged();
        desktop.Advance(kMinute);
        EXPECT_TRUE(shown.empty());
        Quit(h, false);
    });
}

// The pause outlives a restart; one that ended while Tumo was not running, or that the file
// does not give as a date and time, leaves the display to start.
struct RestartCase {
    const char* name;
    const char* pausedUntil;
    const char* clock;  // the tip's time; null: not paused
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class PauseRestartTest : public PauseTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(PauseRestartTest, TheSettingsFileCarriesThePause)
{
    const RestartCase& c = GetParam();
    Starting(c.pausedUntil);
    RunMain([&](HWND h) {
        if (!c.clock) {
            ExpectRunningAgain(h);
            Quit(h, true);
            return;
        }
        ExpectPaused(h, c.clock);
        EXPECT_EQ(PausedUntil(), c.pausedUntil);
        const unsigned long long left = 1000ull * (TestDesktop::Local(c.pausedUntil) - desktop.Time());
        desktop.Advance(left - 1);
        EXPECT_EQ(driver::Text(h, IDC_START_STOP), "Start");
        desktop.Advance(1);
        ExpectRunningAgain(h);
        Quit(h, true);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseRestartTest,
    ::testing::Values(RestartCase{"StillToCome", "2024-03-05 14:30:00", "14:30"},
                      RestartCase{"WithoutSeconds", "2024-03-05 14:45", "14:45"},
                      RestartCase{"Over", "2024-03-05 13:59:59", nullptr},
                      RestartCase{"NoDate", "tomorrow", nullptr},
                      RestartCase{"NoSuchMonth", "2024-13-05 15:00:00", nullptr},
                      RestartCase{"TrailingWords", "2024-03-05 15:00:00 please", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PauseTest, APauseSetBeforeQuitGoesOnAtTheNextStart)
{
    Starting();
    RunMain([&](HWND h) {
        Tray("Pause for 1 Hour");
        Quit(h, false);  // stopped: no question
    });
    EXPECT_EQ(PausedUntil(), "2024-03-05 15:00:00");
    desktop.Advance(20 * kMinute);
    RunMain([&](HWND h) {
        ExpectPaused(h, "15:00");
        desktop.Advance(40 * kMinute);
        ExpectRunningAgain(h);
        Quit(h, true);
    });
}

// The timers stand still through a suspend and a change of the clock passes them by: the pause
// looks at the clock once a minute.
struct JumpCase {
    const char* name;
    long long seconds;  // the wall clock moves by this
    bool over;          // the pause is over at the next look
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

class PauseClockTest : public PauseTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(PauseClockTest, APauseEndsWhenTheClockHasPassedItsEnd)
{
    const JumpCase& c = GetParam();
    Starting();
    RunMain([&](HWND h) {
        Tray("Pause for 1 Hour");
        desktop.MoveWallClock(c.seconds);
        desktop.Advance(kMinute);
        if (c.over) {
            ExpectRunningAgain(h);
            Quit(h, true);
        } else {
            ExpectPaused(h, "15:00");
            Quit(h, false);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseClockTest,
                         ::testing::Values(JumpCase{"SuspendedPastTheEnd", 2 * 60 * 60, true},
                                           JumpCase{"ClockSetForwardToTheEnd", 59 * 60, true},
                                           JumpCase{"ClockSetForwardShortOfIt", 58 * 60, false},
                                           JumpCase{"ClockSetBack", -2 * 60 * 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
