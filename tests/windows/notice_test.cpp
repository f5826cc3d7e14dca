// Verses shown as desktop notifications: the one that falls due goes out as a notification, its
// "<" and ">" step through the file in place, clicking it or a server that fails brings the same
// verse in the pop-up, and the next verse comes an interval after it is closed.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

constexpr unsigned kMinute = 60000;

// Three verses are the fewest for which a step forward and a step back from the same verse differ.
// The line break in the first shows that a body keeps its lines.
const std::vector<TestVerse> kThree = {{"Ref 0", "zero\nline two"}, {"Ref 1", "one"}, {"Ref 2", "two"}};

class NoticeTest : public WindowTest {
protected:
    // A verse every minute from `lastVerse`, with `extra` lines under [Settings].
    void Starting(const std::string& extra = "ShowAs=notification\n", int lastVerse = 0)
    {
        // The last argument is the file's interval in minutes, so the timer is expected to read
        // `kMinute`.
        const std::string path = WriteVerses("a.tum", kThree, false, "1");
        // `extra` is pasted in as it stands, so its lines bring their own line ends. An empty
        // `extra` leaves [Settings] without keys, which is how the default is tested.
        WriteFile("tumo.ini", "[Tumo]\nFileName=" + path + "\nLastVerse=" + std::to_string(lastVerse) +
                                  "\n[Settings]\n" + extra);
    }

    // Gives an empty text before the first notification, since `back()` on an empty list is
    // undefined.
    std::string Summary() const { return desktop.notices.empty() ? "" : desktop.notices.back().summary.c_str(); }
};

// Follows one verse from falling due to being closed, then the next. The timer must be off between
// the two events and start a full interval at the close, not at the time the verse was shown.
TEST_F(NoticeTest, ADueVerseGoesOutAsANotificationAndTheNextComesAnIntervalAfterItIsClosed)
{
    Starting();
    RunMain([&](HWND h) {
        desktop.Advance(kMinute);
        ASSERT_EQ(desktop.notices.size(), 1u);
        // A reference into the list, so it is read only before a second notification is added. The
        // ASSERT above keeps `back()` off an empty list; when it fails it leaves just this lambda,
        // not the whole test.
        const NoticeRequest& notice = desktop.notices.back();
        EXPECT_EQ(std::string(notice.summary), "Ref 0");
        EXPECT_EQ(std::string(notice.body), "zero\nline two");
        EXPECT_EQ(std::string(notice.openLabel), "Open in a Window");
        EXPECT_EQ(notice.owner, h);
        EXPECT_EQ(Setting("LastVerse"), "1") << "the position moves as with the pop-up";
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started");

        // It stays up as long as the user leaves it: no next verse meanwhile.
        EXPECT_FALSE(Timer(h));
        // Ten intervals go by; a timer left running would have added notifications to the one
        // counted below.
        desktop.Advance(10 * kMinute);
        EXPECT_EQ(desktop.notices.size(), 1u);

        desktop.Notice(NOTICE_CLOSED);
        EXPECT_EQ(Timer(h), UINT(kMinute));
        EXPECT_EQ(desktop.TrayIcon()->tip, RunningTip(h));
        desktop.Advance(kMinute);
        ASSERT_EQ(desktop.notices.size(), 2u);
        EXPECT_EQ(Summary(), "Ref 1");
        desktop.Notice(NOTICE_CLOSED);
        Quit(h, true);
    });
    EXPECT_TRUE(shown.empty()) << "no pop-up";
}

// ---- the steps, and the pop-up in its place ----

struct StepCase {
    const char* name;
    int lastVerse;                  // the verse shown is this one
    // Must be as long as `summaries`, which is indexed by step without a check.
    std::vector<NoticeEvent> steps;  // NOTICE_PREVIOUS or NOTICE_NEXT
    std::vector<std::string> summaries;  // after each step
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class NoticeStepTest : public NoticeTest, public ::testing::WithParamInterface<StepCase> {};

// Each step is recorded as a further request while one notification stays shown, so the list grows
// although the user sees a single one.
TEST_P(NoticeStepTest, StepsReplaceTheNotificationWrappingAroundAndLeaveThePositionAlone)
{
    const StepCase& c = GetParam();
    Starting("ShowAs=notification\n", c.lastVerse);
    RunMain([&](HWND h) {
        desktop.Advance(kMinute);
        ASSERT_EQ(desktop.notices.size(), 1u);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            desktop.Notice(c.steps[i]);
            // The verse that fell due is the first entry and step `i` adds one more: after step 0
            // there are 2.
            ASSERT_EQ(desktop.notices.size(), i + 2);
            EXPECT_EQ(Summary(), c.summaries[i]) << "after step " << i;
            EXPECT_TRUE(desktop.noticeShown);
            EXPECT_FALSE(Timer(h)) << "a step is not a close";
        }
        // The position moved once, when the verse fell due. Starting at 1, it is 2 after any
        // steps; had they counted, the three steps from verse 0 would leave something other than
        // 1.
        EXPECT_EQ(Setting("LastVerse"), std::to_string(c.lastVerse + 1));
        desktop.Notice(NOTICE_CLOSED);
        EXPECT_EQ(Timer(h), UINT(kMinute));
        Quit(h, true);
    });
}

// From Ref 0, three steps forward give Ref 1, Ref 2 and, past the end, Ref 0 again. Backward from
// Ref 0 gives Ref 2, then Ref 1. GoogleTest takes the names into the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Steps, NoticeStepTest,
    ::testing::Values(StepCase{"NextToTheEndAndRound", 0, {NOTICE_NEXT, NOTICE_NEXT, NOTICE_NEXT}, {"Ref 1", "Ref 2", "Ref 0"}},
                      StepCase{"PreviousFromTheFirstGoesToTheLast", 0, {NOTICE_PREVIOUS, NOTICE_PREVIOUS}, {"Ref 2", "Ref 1"}},
                      StepCase{"BackAndForth", 1, {NOTICE_NEXT, NOTICE_PREVIOUS}, {"Ref 2", "Ref 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowCase {
    const char* name;
    NoticeEvent event;  // NOTICE_OPEN or NOTICE_FAILED
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class NoticeWindowTest : public NoticeTest, public ::testing::WithParamInterface<WindowCase> {};

// A click and a failing server take the same path: the notification is gone, its verse opens in
// the pop-up, and the interval runs from the pop-up's end.
TEST_P(NoticeWindowTest, TheVerseShownComesInThePopupAndTheNextAnIntervalAfterThat)
{
    const WindowCase& c = GetParam();
    Starting();
    RunMain([&](HWND h) {
        desktop.Advance(kMinute);
        // One step first, so that the verse on show (Ref 1) differs from the one that fell due
        // (Ref 0) and the test can tell which of them the pop-up takes.
        desktop.Notice(NOTICE_NEXT);
        // Has to be set before the event, as the pop-up has come and gone by the time `Notice`
        // returns.
        NextPopup([&](HWND popup) {
            EXPECT_FALSE(Timer(h)) << "not while the pop-up is up";
            // The pop-up steps on from the verse the notification showed.
            driver::Click(popup, IDC_NEXT);
            EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), "Ref 2");
        });
        desktop.Notice(c.event);
        ASSERT_EQ(shown.size(), 1u);
        // Holds the verse the pop-up opened with, though the handler above had stepped it on to
        // Ref 2.
        EXPECT_EQ(shown[0].reference, "Ref 1");
        EXPECT_EQ(Timer(h), UINT(kMinute));
        EXPECT_FALSE(desktop.noticeShown);
        Quit(h, true);
    });
}

INSTANTIATE_TEST_SUITE_P(Window, NoticeWindowTest,
                         ::testing::Values(WindowCase{"Clicked", NOTICE_OPEN}, WindowCase{"ServerFailed", NOTICE_FAILED}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- which way a verse is shown ----

struct ModeCase {
    const char* name;
    // Complete lines for [Settings], or empty to leave the key out.
    std::string settings;
    bool serverRuns;
    bool notice;  // false: the pop-up
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class NoticeModeTest : public NoticeTest, public ::testing::WithParamInterface<ModeCase> {};

// A notification needs both the setting and a running server; in the other combinations tried here
// the verse comes in the pop-up. Either way the timer then holds a full interval.
TEST_P(NoticeModeTest, TheSettingAndTheServerChooseTheWay)
{
    const ModeCase& c = GetParam();
    Starting(c.settings);
    desktop.notificationServer.running = c.serverRuns;
    RunMain([&](HWND h) {
        // A pop-up is prepared for only where one should come.
        if (!c.notice)
            NextPopup();
        desktop.Advance(kMinute);
        EXPECT_EQ(desktop.notices.size(), c.notice ? 1u : 0u);
        EXPECT_EQ(shown.size(), c.notice ? 0u : 1u);
        if (c.notice)
            desktop.Notice(NOTICE_CLOSED);
        EXPECT_EQ(Timer(h), UINT(kMinute));
        Quit(h, true);
    });
}

// The value must match exactly: "Notifications" is not "notification" and falls back to the
// window, as a missing key does. With no server the setting alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Modes, NoticeModeTest,
    ::testing::Values(ModeCase{"Notification", "ShowAs=notification\n", true, true},
                      ModeCase{"WindowByDefault", "", true, false},
                      ModeCase{"Window", "ShowAs=window\n", true, false},
                      ModeCase{"UnreadableValueIsTheWindow", "ShowAs=Notifications\n", true, false},
                      ModeCase{"NoServerRunning", "ShowAs=notification\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NoticeTest, ShowAVerseNowUsesTheNotificationAndLeavesTheTimerAlone)
{
    Starting();
    RunMain([&](HWND h) {
        // Half an interval in, a restarted timer would show: the verse is due at 60 seconds, but a
        // restart at 30 would move it to 90.
        desktop.Advance(kMinute / 2);
        const auto due = desktop.TimerDue(h, DISPLAY_TIMER_ID);
        Tray("Show a Verse Now");
        ASSERT_EQ(desktop.notices.size(), 1u);
        EXPECT_EQ(Summary(), "Ref 0");
        desktop.Notice(NOTICE_CLOSED);
        EXPECT_EQ(desktop.TimerDue(h, DISPLAY_TIMER_ID), due);
        Quit(h, true);
    });
}

// Covers the two ways a notification can outlive the running display: Stop is pressed while it is
// out, and the program quits while it is out.
TEST_F(NoticeTest, StopWhileOutLeavesTheDisplayStoppedAndQuitTakesTheNotificationBack)
{
    Starting();
    RunMain([&](HWND h) {
        desktop.Advance(kMinute);
        driver::Click(h, IDC_START_STOP);
        desktop.Notice(NOTICE_CLOSED);
        EXPECT_FALSE(Timer(h)) << "closing it after Stop starts nothing";

        // The same button starts the display again, and the full minute after it brings the second
        // notification.
        driver::Click(h, IDC_START_STOP);
        desktop.Advance(kMinute);
        EXPECT_EQ(desktop.notices.size(), 2u);
        EXPECT_TRUE(desktop.noticeShown);
        Quit(h, true);
        // Checked inside the lambda right after `Quit`, so it is the closing itself that took the
        // notification down.
        EXPECT_FALSE(desktop.noticeShown);
    });
}

} // namespace

// ---- what the Options window says of the notifications and the tray ----

struct FactsCase {
    const char* name;
    DesktopFact notifications;
    DesktopFact tray;
    std::vector<std::string> lines;  // expected among "This desktop:"
    // Searched for anywhere in the text, case included, whereas an entry of `lines` must equal a
    // whole line.
    std::vector<std::string> absent;
};
void PrintTo(const FactsCase& c, std::ostream* os) { *os << c.name; }

class NoticeFactsTest : public NoticeTest, public ::testing::WithParamInterface<FactsCase> {};

TEST_P(NoticeFactsTest, ThisDesktopNamesTheServerAndOnGnomeWithoutATrayOffersNotifications)
{
    using Topic = DesktopFact::Topic;
    const FactsCase& c = GetParam();
    desktop.facts = {DesktopFact{Topic::FullScreen, true, "X11"}, c.notifications, c.tray};
    RunMain([&](HWND h) {
        desktop.OnDialog("Tumo Options", [&](HWND options) {
            const std::string text = driver::Text(options, IDC_DESKTOP_FACTS);
            std::vector<std::string> got;
            // Splits at line breaks. Running while `at <= text.size()` keeps the last line, which
            // has no break after it: for "a\nb", `at` goes 0, 2, 4 and the loop ends with "a" and
            // "b".
            for (size_t at = 0; at <= text.size();) {
                const size_t end = std::min(text.find('\n', at), text.size());
                got.push_back(text.substr(at, end - at));
                at = end + 1;
            }
            for (const std::string& line : c.lines)
                EXPECT_NE(std::find(got.begin(), got.end(), line), got.end()) << "no line \"" << line << "\" in:\n" << text;
            for (const std::string& line : c.absent)
                EXPECT_EQ(text.find(line), std::string::npos) << text;
            driver::Key(options, Qt::Key_Escape);
        });
        driver::MenuCommand(h, "&File", "Options...");
        Quit(h, false);
    });
}

DesktopFact Notifications(bool seen, const char* name, bool actions)
{
    DesktopFact fact{DesktopFact::Topic::Notifications, seen, name};
    fact.actions = actions;
    return fact;
}
DesktopFact Tray(bool seen, const char* how) { return DesktopFact{DesktopFact::Topic::Tray, seen, how}; }

// The advice to use notifications depends on both facts: it is expected with no tray on GNOME, and
// must be absent with no tray elsewhere and with a tray present.
INSTANTIATE_TEST_SUITE_P(
    Facts, NoticeFactsTest,
    ::testing::Values(
        FactsCase{"ServerWithActions", Notifications(true, "dunst", true), Tray(true, ""),
                  {"Full screen: seen (X11)", "Notifications: dunst, with actions"}, {"GNOME", "tray"}},
        FactsCase{"ServerWithoutActions", Notifications(true, "notify-osd", false), Tray(true, ""),
                  {"Notifications: notify-osd, without actions"}, {}},
        FactsCase{"NoServer", Notifications(false, "", false), Tray(true, ""),
                  {"Notifications: none running; verses come as a window"}, {}},
        FactsCase{"GnomeWithoutATray", Notifications(true, "gnome-shell", true), Tray(false, "GNOME"),
                  {"No tray: install gnome-shell-extension-appindicator", "On GNOME, verses fit best as notifications"}, {}},
        FactsCase{"OtherDesktopWithoutATray", Notifications(true, "dunst", true), Tray(false, ""),
                  {"Notifications: dunst, with actions"}, {"On GNOME"}}),
    [](const auto& info) { return std::string(info.param.name); });
