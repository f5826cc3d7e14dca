// A due verse waits while the user is busy or away, and comes once when the desktop says they are
// back; the desktop is asked only then and when the verse falls due; what the user asks for is
// never held; a timed verse over Tumo's own editor leaves the keyboard there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <set>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

constexpr unsigned kSecond = 1000;
// Milliseconds, the unit of the scripted clock, of the timer intervals and of the idle time.
constexpr unsigned kMinute = 60000;

const std::vector<TestVerse> kThree = {{"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}};

// Starts the display on a one-minute interval and plays the user's state. A test sets the state,
// moves the scripted clock with Advance, and reads the result from `shown`, the tray tip and
// tumo.ini.
class HoldTest : public WindowTest {
protected:
    // A verse every minute from the start of the file, with `extra` lines under [Settings].
    void Starting(const std::string& extra = "")
    {
        const std::string path = WriteVerses("a.tum", kThree, false, "1");
        // [Settings] comes last so that `extra` falls under it; each line in `extra` brings its
        // own "\n". LastVerse=0 makes "Ref 0" the first verse due.
        WriteFile("tumo.ini", "[Tumo]\nFileName=" + path + "\nLastVerse=0\n[Settings]\n" + extra);
    }

    // What the desktop says of the user; `back` makes them free and here again.
    void SetUser(UserBusy busy, bool locked, unsigned long long idleMs)
    {
        // Setting these fields tells the program nothing by itself. It finds them when it next
        // asks, or a test calls UserChanged to give it word of the change.
        desktop.busy = busy;
        desktop.locked = locked;
        desktop.idleMs = idleMs;
    }
    void Back()
    {
        // The state is changed before the word goes out, because the program looks at the desktop
        // in answer to it and would otherwise still find the user busy.
        SetUser(UserBusy::No, false, 0);
        desktop.UserChanged();
    }
};

// ---- what holds a verse, and its end ----

struct HoldCase {
    const char* name;
    std::string settings;  // lines under [Settings]
    UserBusy busy;
    bool locked;
    unsigned long long idleMs;
    const char* waiting;  // the tip's second line while it waits; null: not held
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class HoldCaseTest : public HoldTest, public ::testing::WithParamInterface<HoldCase> {};

// Follows one verse from falling due, through the wait, to its showing and the interval after it.
// Cases without a `waiting` text stop early, once the verse has come on time.
TEST_P(HoldCaseTest, ADueVerseWaitsAndComesOnceWhenTheUserIsBack)
{
    const HoldCase& c = GetParam();
    Starting(c.settings);
    RunMain([&](HWND h) {
        SetUser(c.busy, c.locked, c.idleMs);
        if (!c.waiting) {
            // Scripted before the clock moves, since the pop-up opens and closes inside Advance.
            NextPopup();
            desktop.Advance(kMinute);
            EXPECT_EQ(shown.size(), 1u) << "not held";
            Quit(h, true);
            return;
        }
        desktop.Advance(kMinute);
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(Timer(h)) << "the display timer does not run on while the verse waits";
        EXPECT_EQ(desktop.TrayIcon()->tip, std::string("Tumo Started\n") + c.waiting);
        // Had the timer run on, ten more verses would have fallen due here; the wait must neither
        // show nor pile them up.
        desktop.Advance(10 * kMinute);  // ten intervals go by
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Setting("LastVerse"), "0") << "the position waits with the verse";

        // While the pop-up is open the tip has no second line: the waiting reason is gone, and the
        // next time is not known until the pop-up closes and the timer is set again.
        NextPopup([&](HWND) { EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started"); });
        Back();
        ASSERT_EQ(shown.size(), 1u) << "one verse, as soon as the desktop says the user is back";
        EXPECT_EQ(shown[0].reference, "Ref 0");
        // From 0 to 1 for the one verse shown; the ten intervals that went by do not count.
        EXPECT_EQ(Setting("LastVerse"), "1") << "the position moved on once";
        desktop.UserChanged();
        EXPECT_EQ(shown.size(), 1u) << "a second word from the desktop brings no second verse";
        EXPECT_EQ(Timer(h), kMinute);
        EXPECT_EQ(desktop.TrayIcon()->tip, RunningTip(h));

        // One millisecond short of the interval, 59,999 of 60,000, nothing may come; the single
        // millisecond below completes it.
        desktop.Advance(kMinute - 1);
        EXPECT_EQ(shown.size(), 1u) << "the next comes a full interval after it closed";
        NextPopup();
        desktop.Advance(1);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].reference, "Ref 1");
        Quit(h, true);
    });
}

// The idle limit is inclusive: with the default five minutes, 300,000 ms holds the verse and
// 299,999 does not. When the user is both away and busy, the tip names being away, unless that
// hold is switched off; then the busy reason shows. Each switch silences its own reason and leaves
// the other in force.
INSTANTIATE_TEST_SUITE_P(
    Hold, HoldCaseTest,
    ::testing::Values(
        HoldCase{"FullScreen", "", UserBusy::FullScreen, false, 0, "Waiting: full screen"},
        HoldCase{"DoNotDisturb", "", UserBusy::DoNotDisturb, false, 0, "Waiting: do not disturb"},
        HoldCase{"ScreenLocked", "", UserBusy::No, true, 0, "Waiting until you are back"},
        HoldCase{"IdleForTheAwayTime", "", UserBusy::No, false, 5 * kMinute, "Waiting until you are back"},
        HoldCase{"IdleJustShortOfIt", "", UserBusy::No, false, 5 * kMinute - 1, nullptr},
        HoldCase{"AwayBeforeBusy", "", UserBusy::FullScreen, true, 0, "Waiting until you are back"},
        HoldCase{"AwayTimeFromTheSettings", "AwayMinutes=1\n", UserBusy::No, false, kMinute,
                 "Waiting until you are back"},
        HoldCase{"BusyHoldOff", "HoldWhileBusy=0\n", UserBusy::FullScreen, false, 0, nullptr},
        HoldCase{"BusyHoldOffStillHoldsAway", "HoldWhileBusy=0\n", UserBusy::DoNotDisturb, true, 0,
                 "Waiting until you are back"},
        HoldCase{"AwayHoldOff", "HoldWhileAway=0\n", UserBusy::No, true, 10 * kMinute, nullptr},
        HoldCase{"AwayHoldOffStillHoldsBusy", "HoldWhileAway=0\n", UserBusy::DoNotDisturb, true, 0,
                 "Waiting: do not disturb"},
        HoldCase{"BothOff", "HoldWhileBusy=0\nHoldWhileAway=0\n", UserBusy::FullScreen, true, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct AwayTimeCase {
    const char* name;
    std::string settings;
    // The limit expected at the desktop, in minutes: 90 must arrive there as 5,400,000 ms.
    unsigned long long minutes;
};
void PrintTo(const AwayTimeCase& c, std::ostream* os) { *os << c.name; }

class AwayTimeTest : public HoldTest, public ::testing::WithParamInterface<AwayTimeCase> {};

TEST_P(AwayTimeTest, TheSettingsGiveTheIdleTimeThatCountsAsAway)
{
    const AwayTimeCase& c = GetParam();
    Starting(c.settings);
    RunMain([&](HWND h) {
        EXPECT_TRUE(desktop.Watching());
        EXPECT_EQ(desktop.awayMs, c.minutes * kMinute);
        Quit(h, true);
    });
    // Checked after RunMain has returned, when the window is closed and its watch must have ended
    // with it.
    EXPECT_FALSE(desktop.Watching()) << "the desktop still posts to a window that is gone";
}

// Zero, a negative number and a text without digits give the same five minutes as a missing key,
// so a bad setting can neither hold every verse nor none.
INSTANTIATE_TEST_SUITE_P(Hold, AwayTimeTest,
                         ::testing::Values(AwayTimeCase{"Missing", "", 5}, AwayTimeCase{"One", "AwayMinutes=1\n", 1},
                                           AwayTimeCase{"Long", "AwayMinutes=90\n", 90},
                                           AwayTimeCase{"Zero", "AwayMinutes=0\n", 5},
                                           AwayTimeCase{"Negative", "AwayMinutes=-3\n", 5},
                                           AwayTimeCase{"NoDigits", "AwayMinutes=soon\n", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldTest, TheTipFollowsTheReasonWhileTheVerseWaits)
{
    Starting();
    RunMain([&](HWND h) {
        SetUser(UserBusy::FullScreen, false, 0);
        desktop.Advance(kMinute);
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nWaiting: full screen");
        // Full screen still applies here, yet the locked screen takes over the tip, as being away
        // goes before being busy.
        SetUser(UserBusy::FullScreen, true, 0);
        desktop.UserChanged();
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nWaiting until you are back");
        SetUser(UserBusy::DoNotDisturb, false, 0);
        desktop.UserChanged();
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nWaiting: do not disturb");
        EXPECT_TRUE(shown.empty());
        Quit(h, true);
    });
}

// Nothing is asked of the desktop until a verse is due; while one waits, only when the desktop
// says something changed: no look runs by the clock.
TEST_F(HoldTest, TheDesktopIsAskedWhenAVerseIsDueAndWhenItSaysSomethingChanged)
{
    Starting();
    RunMain([&](HWND h) {
        SetUser(UserBusy::DoNotDisturb, false, 0);
        // Word of a change while no verse is due must not make the program look either.
        desktop.UserChanged();
        desktop.Advance(kMinute - 1);
        EXPECT_TRUE(desktop.looks.empty()) << "asked while no verse was due";
        desktop.Advance(1);
        ASSERT_FALSE(desktop.looks.empty());
        // `looks` holds the times at which the desktop was asked. The set folds several looks at
        // one moment into one, so the test demands the moment, 60,000 ms, and not how often it was
        // asked.
        EXPECT_EQ(std::set<unsigned long long>(desktop.looks.begin(), desktop.looks.end()),
                  std::set<unsigned long long>{kMinute});
        // Emptied so that the checks below see only looks made during the wait.
        desktop.looks.clear();
        desktop.Advance(30 * kMinute);
        EXPECT_TRUE(desktop.looks.empty()) << "asked by the clock while the verse waits";
        desktop.UserChanged();
        EXPECT_FALSE(desktop.looks.empty());
        EXPECT_TRUE(shown.empty());
        Quit(h, true);
    });
}

// Stop ends the wait; Start begins a full interval; Quit goes without it.
TEST_F(HoldTest, StopWhileAVerseWaitsDropsItAndStartBeginsAFullInterval)
{
    Starting();
    RunMain([&](HWND h) {
        SetUser(UserBusy::FullScreen, false, 0);
        desktop.Advance(kMinute);
        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Stopped");
        // The user comes back after Stop, so a verse still kept from the wait would show now or in
        // the ten minutes that follow.
        Back();
        desktop.Advance(10 * kMinute);
        EXPECT_TRUE(shown.empty());

        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(Timer(h), kMinute);
        SetUser(UserBusy::FullScreen, false, 0);
        desktop.Advance(kMinute);
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nWaiting: full screen");
        // The display counts as running while a verse waits, though its timer is not set, so
        // quitting still asks first.
        Quit(h, true);
    });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Setting("LastVerse"), "0");
}

// ---- the tray's check entries ----

struct HoldEntryCase {
    const char* name;
    const char* item;
    const char* key;
};
void PrintTo(const HoldEntryCase& c, std::ostream* os) { *os << c.name; }

class HoldEntryTest : public HoldTest, public ::testing::WithParamInterface<HoldEntryCase> {};

// Each call of Tray opens one menu, and the desktop keeps them in order across both runs: 0 and 1
// in the first, 2 and 3 in the second. A menu shows the state before its own choice takes effect,
// so a change is seen in the menu after it.
TEST_P(HoldEntryTest, TheEntryTurnsItsHoldOffAndOnAndTheSettingsKeepIt)
{
    const HoldEntryCase& c = GetParam();
    Starting();
    const auto checked = [&](size_t menu) {
        for (const MenuItem& item : desktop.menus.at(menu)) {
            if (item.text == c.item) {
                EXPECT_TRUE(item.flags & MF_CHECKABLE);
                return (item.flags & MF_CHECKED) != 0;
            }
        }
        ADD_FAILURE() << "no entry " << c.item;
        return false;
    };
    RunMain([&](HWND h) {
        Tray(c.item);
        EXPECT_TRUE(checked(0)) << "on by default";
        EXPECT_EQ(Setting(c.key, "Settings"), "0");
        // Dismissing the menu gives a look at the check mark without changing it again.
        Tray("");
        EXPECT_FALSE(checked(1));
        Quit(h, true);
    });
    // Read back at the next start.
    RunMain([&](HWND h) {
        // The desktop's list of menus goes on, but the main window is a new one, so an unchecked
        // entry here can only come from tumo.ini.
        Tray(c.item);
        EXPECT_FALSE(checked(2));
        EXPECT_EQ(Setting(c.key, "Settings"), "1");
        Tray("");
        EXPECT_TRUE(checked(3));
        Quit(h, true);
    });
}

INSTANTIATE_TEST_SUITE_P(Hold, HoldEntryTest,
                         ::testing::Values(HoldEntryCase{"Busy", "Hold While Busy", "HoldWhileBusy"},
                                           HoldEntryCase{"Away", "Hold While Away", "HoldWhileAway"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoldTest, TurningTheHoldOffBringsTheWaitingVerse)
{
    Starting();
    RunMain([&](HWND h) {
        SetUser(UserBusy::FullScreen, false, 0);
        desktop.Advance(kMinute);
        NextPopup();
        // The user stays in full screen and the desktop sends no word of a change; switching the
        // hold off must release the verse by itself.
        Tray("Hold While Busy");
        driver::Process();
        EXPECT_EQ(shown.size(), 1u);
        Quit(h, true);
    });
}

// ---- what the user asks for ----

TEST_F(HoldTest, ShowAVerseNowAndThePopupsStepsAreNeverHeld)
{
    Starting();
    RunMain([&](HWND h) {
        // Full screen, locked and idle for ten minutes at once: a timed verse would be held on
        // both counts.
        SetUser(UserBusy::FullScreen, true, 10 * kMinute);
        NextPopup([&](HWND popup) {
            driver::Click(popup, IDC_NEXT);
            EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), "Ref 1");
            // From "Ref 1" the first step back gives "Ref 0", and the second goes round from the
            // first verse to the last, "Ref 2".
            driver::Click(popup, IDC_PREV);
            driver::Click(popup, IDC_PREV);
            EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), "Ref 2");
        });
        Tray("Show a Verse Now");
        ASSERT_EQ(shown.size(), 1u);
        // `shown` has the verse the pop-up opened with, not "Ref 2", where the steps left it.
        EXPECT_EQ(shown[0].reference, "Ref 0");
        EXPECT_EQ(Timer(h), kMinute) << "the timer runs on beside it";
        Quit(h, true);
    });
    EXPECT_TRUE(desktop.looks.empty()) << "nobody asks the desktop for what the user asked";
}

// A tick's verse over the editor being typed in: the editor keeps the keyboard and its input.
TEST_F(HoldTest, ATimedVerseOverTheEditorLeavesTheKeyboardThere)
{
    Starting();
    RunMain([&](HWND main) {
        desktop.OnDialog("Verses File Setup", [&](HWND editor) {
            QWidget* editorWindow = driver::Window(editor);
            editorWindow->activateWindow();
            driver::Type(editor, IDC_VERSE_TEXT, "In the beginning");
            driver::Process();
            // Makes sure that the editor has the keyboard before the verse comes; otherwise the
            // checks inside the pop-up would prove nothing.
            ASSERT_EQ(QApplication::activeWindow(), editorWindow);
            NextPopup([&](HWND popup) {
                EXPECT_TRUE(driver::IsVisible(popup));
                EXPECT_NE(QApplication::activeWindow(), driver::Window(popup)) << "the verse took the keyboard";
                EXPECT_TRUE(editorWindow->isEnabled());
                // An owned window stays in front of its owner and is destroyed with it; the verse
                // must not be tied to the editor like that.
                EXPECT_NE(GetWindow(popup, GW_OWNER), editor);
                // The keyboard goes on typing into the editor; Enter there is a line break.
                QWidget* focus = QApplication::focusWidget();
                ASSERT_TRUE(focus);
                // The keys go to whichever widget has the focus, not to a control named by its id,
                // so the text shows where the keyboard really is.
                QTest::keyClicks(focus, " was");
                QTest::keyClick(focus, Qt::Key_Return);
                EXPECT_TRUE(driver::IsVisible(popup)) << "Enter meant for the editor closed the verse";
            });
            desktop.Advance(kMinute);
            EXPECT_EQ(shown.size(), 1u);
            // The typed text, then " was", then the line break from Enter, which the edit gives
            // back as "\r\n".
            EXPECT_EQ(driver::Text(editor, IDC_VERSE_TEXT), "In the beginning was\r\n");
            // The typing left the editor with changes, so Escape brings the question; No closes it
            // without saving.
            desktop.ExpectBox("Save changes?", IDNO);
            driver::Key(editor, Qt::Key_Escape);
        });
        driver::MenuCommand(main, "&File", "Setup");
        Quit(main, true);
    });
}

} // namespace
