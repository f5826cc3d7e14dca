// The display scheduler: Start and Stop, the interval timer on the virtual clock, the choice of
// the next verse, and what a tick does when the verse file is not what it was.
#include <gtest/gtest.h>

#include <QWidget>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// The virtual clock and the timers count in milliseconds. The type is unsigned so that the longest
// interval tested still fits when it is multiplied out.
constexpr unsigned kMinute = 60000;

const std::vector<TestVerse> kThree = {
    {"Ref 0", "zero, line one\nzero, line two"},
    {"Ref 1", "one"},
    {"Ref 2", "two\n\nafter an empty line"},
};

// The random-order tests use five verses, so the index shown is less often the same by chance as
// the one a tick in file order would give.
const std::vector<TestVerse> kFive = {
    {"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}, {"Ref 3", "three"}, {"Ref 4", "four"},
};

class SchedulerTest : public WindowTest {
protected:
    // Chooses `path` with File > Open.
    void Open(HWND main, const std::string& path)
    {
        // The dialog's answer is queued first, because the menu command opens the dialog while it
        // is being handled.
        desktop.ExpectFileDialog(CString(path.c_str()));
        driver::MenuCommand(main, "&File", "Open");
    }

    // Checks the button, the tray tip and the caption together, since they must agree on the
    // state. The button names what a click would do next, so it reads "Stop" while the display
    // runs; the caption is the same in both states.
    void ExpectRunning(HWND main, bool running)
    {
        EXPECT_EQ(driver::Text(main, IDC_START_STOP), running ? "Stop" : "Start");
        // ASSERT leaves this helper, not the calling test; it is here so that the next line does
        // not read the tip of an icon that is absent.
        ASSERT_TRUE(desktop.TrayIcon());
        EXPECT_EQ(desktop.TrayIcon()->tip, running ? RunningTip(main) : "Tumo Stopped");
        EXPECT_EQ(driver::Caption(main), "Tumo (Version 1.0)");
    }

    // The index a "Ref <n>" reference names.
    static int IndexOf(const Shown& s) { return std::stoi(s.reference.substr(4)); }
};

// ---- Start ----

struct StartFailure {
    const char* name;
    // There are three situations: no value means that Open is not used at all, "<missing>" means
    // that a path is chosen but no file is written there, and other bytes become the file's
    // contents.
    std::optional<std::string> bytes;  // the file chosen with Open; nothing: no file chosen
    std::string message;               // "<path>" stands for the file's full path
};
void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }

class StartFailureTest : public SchedulerTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, ShowsItsMessageAndStaysStoppedWithNothingWritten)
{
    const StartFailure& c = GetParam();
    // The path is made whether or not the file gets written, as the missing-file case needs it
    // both for the dialog and for the message.
    const std::string path = Path("chosen.tum");
    std::string message = c.message;
    if (auto at = message.find("<path>"); at != std::string::npos)
        message.replace(at, 6, path);
    if (c.bytes && *c.bytes != "<missing>")
        WriteFile("chosen.tum", *c.bytes);

    RunMain([&](HWND h) {
        if (c.bytes)
            Open(h, path);
        desktop.ExpectBox(message.c_str(), IDOK, CString("tumo"));
        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(desktop.boxes.size(), 1u);
        // Reading the last element of an empty list is undefined, and the EXPECT above does not
        // stop the test when no box was shown.
        if (!desktop.boxes.empty()) {
            EXPECT_EQ(desktop.boxes.back().type, UINT(MB_OK));
        }
        ExpectRunning(h, false);
        EXPECT_EQ(driver::Text(h, IDC_STATUS), "");
        EXPECT_FALSE(Timer(h));
        EXPECT_FALSE(Exists("tumo.ini")) << "a failed Start writes no settings";
        // The second argument follows the state: false where the display is stopped, true where it
        // runs.
        Quit(h, false);
    });
}

// The byte strings are given with their lengths, because a literal with zero bytes in it would
// otherwise end at the first of them, and the damaged file would be cut down to a much shorter
// one.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, StartFailureTest,
    ::testing::Values(StartFailure{"NoFileChosen", std::nullopt, "You must select a verse file."},
                      StartFailure{"MissingFile", "<missing>", "Couldn't open <path>"},
                      StartFailure{"NotAVerseFile", "hello, world", "Doesn't seem to be a vlid Tumo file."},
                      StartFailure{"ShorterThanTheMagic", std::string("\x09\x03", 2),
                                   "Doesn't seem to be a vlid Tumo file."},
                      StartFailure{"CountPromisesMoreThanTheFileHolds", std::string("\x09\x03\0\0\x05\0\0\0", 8),
                                   "The verse file is damaged."}),
    [](const auto& info) { return std::string(info.param.name); });

class StartTimerTest : public SchedulerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StartTimerTest, SettingsAndStatusAreWrittenBeforeTheTimerIsSet)
{
    const bool refused = GetParam();
    const std::string path = WriteVerses("a.tum", kThree, false, "5");
    RunMain([&](HWND h) {
        Open(h, path);
        // Set before Start is clicked, so that the very first timer is refused.
        desktop.refuseTimers = refused;
        if (refused)
            desktop.ExpectBox("Failed to create timer in startstop function.", IDOK, CString("BAD ERROR"));
        driver::Click(h, IDC_START_STOP);
        if (refused) {
            ASSERT_EQ(desktop.boxes.size(), 1u);
            EXPECT_EQ(desktop.boxes[0].type, UINT(MB_OK | MB_ICONERROR));
        }
        // These checks hold in both cases. When the timer is refused, the file name, the counter
        // and the status line are there all the same, which shows that Start had written them
        // before it asked for the timer.
        EXPECT_EQ(Setting("FileName"), path);
        EXPECT_EQ(Setting("LastVerse"), "0");
        EXPECT_EQ(driver::Text(h, IDC_STATUS), "Verses will be shown in order every 5 minutes.");
        ExpectRunning(h, !refused);
        // With "5" in the file the timer runs for 5 * 60000 = 300000 milliseconds; when refused
        // there must be none, and the display counts as stopped.
        EXPECT_EQ(Timer(h), refused ? std::nullopt : std::optional<UINT>(5 * kMinute));
        Quit(h, !refused);
    });
}

INSTANTIATE_TEST_SUITE_P(Scheduler, StartTimerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TimerRefused" : "TimerSet"; });

// ---- the status line, the states, the interval ----

struct StatusCase {
    const char* name;
    bool random;
    // Kept as text and not as a number, so that a case can hold signs, letters or nothing at all.
    std::string minutesField;  // the 5 bytes of the file, as they stand
    unsigned minutes;          // the interval that results
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class StatusTest : public SchedulerTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, StartStopAndStartAgain)
{
    const StatusCase& c = GetParam();
    // Written raw, so the field reaches the reader exactly as the case spells it.
    WriteSettings(WriteRawVerses("a.tum", kThree, c.random, c.minutesField), "0");
    const std::string status = std::string("Verses will be shown ") + (c.random ? "randomly" : "in order") +
                               " every " + std::to_string(c.minutes) + " minutes.";
    RunMain([&](HWND h) {
        // Started by the settings file.
        ExpectRunning(h, true);
        EXPECT_EQ(driver::Text(h, IDC_STATUS), status);
        EXPECT_EQ(Timer(h), c.minutes * kMinute);

        driver::Click(h, IDC_START_STOP);
        ExpectRunning(h, false);
        EXPECT_EQ(driver::Text(h, IDC_STATUS), status) << "Stop keeps the status line";
        EXPECT_FALSE(Timer(h));

        // A second Start must give the same full interval as the first, with the verse file chosen
        // at start-up still in use.
        driver::Click(h, IDC_START_STOP);
        ExpectRunning(h, true);
        EXPECT_EQ(Timer(h), c.minutes * kMinute);
        Quit(h, true);
    });
}

// A field that gives no usable number falls back to 60 minutes. The upper limit comes from 32-bit
// milliseconds: 71582 * 60000 = 4294920000 still fits below 4294967296, while 71583 * 60000 =
// 4294980000 does not. Leading blanks and a plus sign are accepted, and reading stops at the first
// other character, so "12x4" gives 12.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, StatusTest,
    ::testing::Values(StatusCase{"InOrder", false, "5", 5}, StatusCase{"Randomly", true, "7", 7},
                      StatusCase{"Zero", false, "0", 60}, StatusCase{"Empty", false, "", 60},
                      StatusCase{"NoDigits", false, "abc", 60}, StatusCase{"Negative", false, "-5", 60},
                      StatusCase{"FiveDigitsNoZeroByte", false, "99999", 60},
                      StatusCase{"JustTooLongForTheMilliseconds", false, "71583", 60},
                      StatusCase{"LongestThatFits", false, "71582", 71582},
                      StatusCase{"LeadingSpaceAndSign", false, " +7", 7},
                      StatusCase{"StopsAtTheFirstOtherCharacter", false, "12x4", 12},
                      StatusCase{"FourDigits", true, "9999", 9999}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- ticks ----

TEST_F(SchedulerTest, ATickShowsTheVerseAndTheNextComesOneFullIntervalAfterThePopupCloses)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "2"), "0");
    RunMain([&](HWND h) {
        // One millisecond short of the interval, 119999 of 120000, so that a tick that came early
        // would be seen.
        desktop.Advance(2 * kMinute - 1);
        EXPECT_TRUE(shown.empty()) << "no tick before the interval";

        NextPopup([&](HWND popup) {
            EXPECT_EQ(driver::Caption(popup), "Tumo");
            EXPECT_FALSE(Timer(h)) << "the timer is killed while the tick's pop-up is open";
            // Ten minutes are five intervals, so a timer left running would have opened more
            // pop-ups here.
            desktop.Advance(10 * kMinute);  // the user reads for ten minutes: no tick comes
        });
        // One millisecond brings the tick, and the ten minutes are those that pass inside its
        // pop-up. The step therefore ends as the pop-up closes, and the checks below measure the
        // new interval from that moment.
        desktop.Advance(1 + 10 * kMinute);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].reference, "Ref 0");
        EXPECT_EQ(shown[0].text, "zero, line one\r\nzero, line two");
        EXPECT_EQ(Timer(h), 2 * kMinute);

        desktop.Advance(2 * kMinute - 1);
        EXPECT_EQ(shown.size(), 1u) << "the interval runs from the close of the pop-up";
        NextPopup();
        desktop.Advance(1);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].reference, "Ref 1");
        Quit(h, true);
    });
}

TEST_F(SchedulerTest, ATickWhileTheWindowIsHiddenShowsThePopupAndLeavesTheWindowHidden)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "0");
    RunMain([&](HWND h) {
        // Enter hides the main window, which the next line makes sure of before the tick is tried.
        driver::Key(h, Qt::Key_Return);
        ASSERT_FALSE(driver::IsVisible(h));
        NextPopup([&](HWND popup) { EXPECT_TRUE(driver::IsVisible(popup)); });
        desktop.Advance(kMinute);
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_FALSE(driver::IsVisible(h));
        // The window is hidden, so the program is ended from the tray. The answer to the question
        // and the menu choice are both queued before the click that leads to them.
        desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES);
        desktop.ExpectMenu("Quit Tumo");
        desktop.TrayRightClick();
        driver::Process();
    });
}

// Stop from the tray while a tick's pop-up is up; the display stays as the tray left it.
class StopDuringPopupTest : public SchedulerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopDuringPopupTest, TheTickDoesNotSetTheTimerAgainOnceStopped)
{
    const bool startedAgain = GetParam();
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "0");
    RunMain([&](HWND h) {
        NextPopup([&](HWND) {
            // The whole stop happens inside the pop-up's handler, while the tick that opened the
            // pop-up has not yet returned. When it does, it must look at the state as it is now,
            // not as it was when the tick began.
            desktop.ExpectMenu("Stop Tumo");
            desktop.TrayRightClick();
            driver::Process();
            if (startedAgain) {
                desktop.ExpectMenu("Start Tumo");
                desktop.TrayRightClick();
                driver::Process();
            }
        });
        desktop.Advance(kMinute);
        ASSERT_EQ(shown.size(), 1u);
        ExpectRunning(h, startedAgain);
        // Stopped, no timer may be left once the tick has returned; started again, there is one
        // with the full interval.
        EXPECT_EQ(Timer(h), startedAgain ? std::optional<UINT>(kMinute) : std::nullopt);
        // Stopped, ten minutes bring nothing; started again, the next minute brings a verse.
        if (startedAgain)
            NextPopup();
        // Ten intervals pass in the stopped case, so a timer set again by mistake would show up as
        // further verses.
        desktop.Advance(startedAgain ? kMinute : 10 * kMinute);
        EXPECT_EQ(shown.size(), startedAgain ? 2u : 1u);
        Quit(h, startedAgain);
    });
}

INSTANTIATE_TEST_SUITE_P(Scheduler, StopDuringPopupTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "StartedAgain" : "Stopped"; });

struct OrderCase {
    const char* name;
    // Text, as it stands in the settings file, so that the cases can hold negative and
    // out-of-range counters.
    std::string lastVerse;      // in the settings file at start-up
    std::vector<int> shown;     // the indexes the ticks show
    std::string lastVerseAfter; // written at Quit
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class FileOrderTest : public SchedulerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FileOrderTest, TicksRunThroughTheFileAndStartAgain)
{
    const OrderCase& c = GetParam();
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), c.lastVerse);
    // Collected while each pop-up is open, since the next tick overwrites the value, and reading
    // it afterwards would not tell when it was written.
    std::vector<std::string> written;  // the settings file's counter while each pop-up is up
    RunMain([&](HWND h) {
        for (size_t i = 0; i < c.shown.size(); ++i) {
            NextPopup([&](HWND) { written.push_back(Setting("LastVerse")); });
            desktop.Advance(kMinute);
        }
        Quit(h, true);
    });
    std::vector<int> indexes;
    std::vector<std::string> next;
    for (const Shown& s : shown) {
        indexes.push_back(IndexOf(s));
        // In file order the counter is the index shown plus one, with no wrap when it is written:
        // after the last verse, index 2 of three, it holds 3, and the next tick turns that into 0.
        next.push_back(std::to_string(IndexOf(s) + 1));
    }
    EXPECT_EQ(indexes, c.shown);
    EXPECT_EQ(written, next) << "the counter is written with every verse shown";
    EXPECT_EQ(Setting("LastVerse"), c.lastVerseAfter);
}

// From "2" the ticks show 2 and write 3, find 3 equal to the count and show 0, then show 1 and
// leave "2". A counter at or above the count, or below zero, starts again at the first verse.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, FileOrderTest,
    ::testing::Values(OrderCase{"FromTheStart", "0", {0, 1, 2, 0}, "1"},
                      OrderCase{"LastThenWraps", "2", {2, 0, 1}, "2"},
                      OrderCase{"CounterAtTheCount", "3", {0, 1}, "2"},
                      OrderCase{"CounterAboveTheCount", "7", {0}, "1"},
                      OrderCase{"NegativeCounter", "-1", {0}, "1"},
                      OrderCase{"MostNegativeCounter", "-2147483648", {0}, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, StopAndStartKeepThePositionInFileOrder)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "0");
    RunMain([&](HWND h) {
        NextPopup();
        desktop.Advance(kMinute);
        // The first click stops the display and the second starts it. The counter must come
        // through both, so the next tick shows "Ref 1" and not the first verse again.
        driver::Click(h, IDC_START_STOP);
        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(Setting("LastVerse"), "1") << "Start writes the counter as it stands";
        NextPopup();
        desktop.Advance(kMinute);
        Quit(h, true);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].reference, "Ref 1");
}

TEST_F(SchedulerTest, RandomOrderLeavesTheIndexShownInTheCounter)
{
    const std::string path = WriteVerses("a.tum", kFive, true, "1");
    WriteSettings(path, "0");
    RunMain([&](HWND h) {
        for (int i = 0; i < 6; ++i) {
            std::string written;
            // Random order writes the index shown itself, not the one after it, and does so before
            // the pop-up closes.
            NextPopup([&](HWND) { written = Setting("LastVerse"); });
            desktop.Advance(kMinute);
            // ASSERT, because the next line reads the last verse shown, which must exist.
            ASSERT_EQ(shown.size(), size_t(i + 1));
            EXPECT_EQ(written, std::to_string(IndexOf(shown.back()))) << "written as the verse shows";
            // Stop and Start write the counter.
            driver::Click(h, IDC_START_STOP);
            driver::Click(h, IDC_START_STOP);
            EXPECT_EQ(Setting("LastVerse"), std::to_string(IndexOf(shown.back())));
        }
        // Switched to file order, the first verse is the one shown last.
        WriteVerses("a.tum", kFive, false, "1");
        // The file is read again at the tick, so the new order counts at once. The counter still
        // holds the index of the sixth verse shown; file order takes it as the next one to show,
        // and the same verse comes twice.
        NextPopup();
        desktop.Advance(kMinute);
        Quit(h, true);
    });
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[6].reference, shown[5].reference);
    // Back in file order the counter again goes one past the verse shown: after index 4 it reads
    // 5.
    EXPECT_EQ(Setting("LastVerse"), std::to_string(IndexOf(shown[5]) + 1));
}

TEST_F(SchedulerTest, OptionsSavedWhileRunningTakeEffectAtTheNextTickAndTheIntervalAtTheReArm)
{
    const std::string path = WriteVerses("a.tum", kFive, false, "1", false);
    WriteSettings(path, "0");
    RunMain([&](HWND h) {
        // Rewrites the file under the running display with three changes at once: random order,
        // three minutes and always on top.
        WriteVerses("a.tum", kFive, true, "3", true);
        EXPECT_EQ(Timer(h), kMinute) << "the timer set at Start runs on";
        EXPECT_EQ(driver::Text(h, IDC_STATUS), "Verses will be shown in order every 1 minutes.");

        // The status line is looked at while the pop-up is still open, so the tick must have
        // refreshed it before showing the verse and not after.
        NextPopup([&](HWND popup) {
            EXPECT_TRUE(driver::Window(popup)->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(driver::Text(h, IDC_STATUS), "Verses will be shown randomly every 3 minutes.");
        });
        desktop.Advance(kMinute);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(Timer(h), 3 * kMinute);

        // In random order the counter is the index shown, not the one after it.
        driver::Click(h, IDC_START_STOP);
        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(Setting("LastVerse"), std::to_string(IndexOf(shown[0])));

        // The new interval counts in full: nothing comes one millisecond before the three minutes
        // are over, and the verse comes with the last one.
        desktop.Advance(3 * kMinute - 1);
        EXPECT_EQ(shown.size(), 1u);
        NextPopup();
        desktop.Advance(1);
        EXPECT_EQ(shown.size(), 2u);
        Quit(h, true);
    });
}

// What the verse file becomes while the display runs, and the message every tick then gives.
struct TickFailure {
    const char* name;
    std::optional<std::string> bytes;  // nothing: the file is deleted
    std::string message;               // "<path>": the file's full path
};
void PrintTo(const TickFailure& c, std::ostream* os) { *os << c.name; }

class TickFailureTest : public SchedulerTest, public ::testing::WithParamInterface<TickFailure> {};

TEST_P(TickFailureTest, EveryTickGivesTheMessageAndTheDisplayRunsOn)
{
    const TickFailure& c = GetParam();
    const std::string path = WriteVerses("a.tum", kThree, false, "2");
    std::string message = c.message;
    if (auto at = message.find("<path>"); at != std::string::npos)
        message.replace(at, 6, path);
    // A counter other than 0 shows at the end whether a failed tick has moved it or set it back to
    // the start.
    WriteSettings(path, "1");
    RunMain([&](HWND h) {
        // The file is changed only here, after the display has started with the good one, so the
        // failure meets a tick and not Start.
        if (c.bytes)
            WriteFile("a.tum", *c.bytes);
        else
            std::filesystem::remove(path);
        for (int tick = 0; tick < 3; ++tick) {
            // One box is queued for each tick. The count below grows by one each time, so a tick
            // that gave no message, or gave two, would be noticed.
            desktop.ExpectBox(message.c_str(), IDOK, CString("tumo"));
            desktop.Advance(2 * kMinute);
            EXPECT_EQ(desktop.boxes.size(), size_t(tick + 1));
            ExpectRunning(h, true);
            EXPECT_EQ(Timer(h), 2 * kMinute) << "re-armed with the interval last read";
        }
        Quit(h, true);
    });
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Setting("LastVerse"), "1") << "no tick moved the counter";
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TickFailureTest,
    ::testing::Values(TickFailure{"Deleted", std::nullopt, "Couldn't open <path>"},
                      TickFailure{"NoLongerAVerseFile", "plain text", "Doesn't seem to be a vlid Tumo file."},
                      TickFailure{"NoVerses", VerseFileBytes({}, false, "2"), "This verse file holds no verses."},
                      TickFailure{"CutShort", VerseFileBytes(kThree, false, "2").substr(0, 30),
                                  "The verse file is damaged."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ATimerRefusedAfterATickLeavesTheDisplayRunningWithoutTicks)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "0");
    RunMain([&](HWND h) {
        // Refused only now, when the display has its first timer. That timer still brings one
        // tick, and it is the setting of the next one, after the pop-up, that fails.
        desktop.refuseTimers = true;
        NextPopup();
        desktop.ExpectBox("Failed to create timer in ontimer function.", IDOK, CString("BAD ERROR"));
        desktop.Advance(kMinute);
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].type, UINT(MB_OK | MB_ICONERROR));
        // Unlike a refusal at Start, this one leaves the state as it was: the button and the tray
        // tip still say that the display runs, though no timer is left.
        ExpectRunning(h, true);
        EXPECT_FALSE(Timer(h));
        desktop.Advance(10 * kMinute);
        EXPECT_EQ(shown.size(), 1u) << "no tick without a timer";

        // Stop and Start set it again.
        desktop.refuseTimers = false;
        // One click would only stop the display, as it still counts as running; the second starts
        // it and asks for a new timer.
        driver::Click(h, IDC_START_STOP);
        driver::Click(h, IDC_START_STOP);
        EXPECT_EQ(Timer(h), kMinute);
        Quit(h, true);
    });
}

TEST_F(SchedulerTest, ShowAVerseNowAdvancesLikeATickAndTheTimerRunsOnBesideIt)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "1");
    RunMain([&](HWND h) {
        // Half of the interval is used up first, so that the other half, passed inside the pop-up
        // below, makes the tick fall due while that pop-up is open.
        desktop.Advance(kMinute / 2);
        NextPopup([&](HWND) {
            EXPECT_EQ(Timer(h), kMinute) << "the timer is not touched by Show a Verse Now";
            // A tick that falls due meanwhile opens a pop-up of its own.
            NextPopup();
            // The tick opens the second pop-up inside the handler of the first. The counter has
            // moved on by then, so the second shows "Ref 2" and not "Ref 1" again.
            desktop.Advance(kMinute / 2);
        });
        desktop.ExpectMenu("Show a Verse Now");
        desktop.TrayRightClick();
        driver::Process();
        ASSERT_EQ(shown.size(), 2u);
        NextPopup();
        // The tick set its timer again when its own pop-up closed, so one more interval brings the
        // third verse. The counter stood at 3, equal to the count, so this is "Ref 0", and "1" is
        // written.
        desktop.Advance(kMinute);
        Quit(h, true);
    });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].reference, "Ref 1");
    EXPECT_EQ(shown[1].reference, "Ref 2");
    EXPECT_EQ(shown[2].reference, "Ref 0");
    EXPECT_EQ(Setting("LastVerse"), "1");
}

TEST_F(SchedulerTest, SteppingInThePopupChangesNothingOfTheScheduler)
{
    WriteSettings(WriteVerses("a.tum", kThree, false, "1"), "0");
    RunMain([&](HWND h) {
        NextPopup([&](HWND popup) {
            // The pop-up keeps an index of its own. From 0, two steps forward reach 2; three steps
            // back go to 1, 0 and, around the start, 2 again.
            driver::Click(popup, IDC_NEXT);
            driver::Click(popup, IDC_NEXT);
            EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), "Ref 2");
            driver::Click(popup, IDC_PREV);
            driver::Click(popup, IDC_PREV);
            driver::Click(popup, IDC_PREV);
            EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), "Ref 2");
            EXPECT_FALSE(Timer(h));
        });
        desktop.Advance(kMinute);
        EXPECT_EQ(Timer(h), kMinute);
        NextPopup();
        desktop.Advance(kMinute);
        Quit(h, true);
    });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].reference, "Ref 0");
    // The scheduler goes on from the verse it showed itself: "Ref 1" follows "Ref 0", although the
    // pop-up was left on "Ref 2".
    EXPECT_EQ(shown[1].reference, "Ref 1");
    EXPECT_EQ(Setting("LastVerse"), "2");
}

} // namespace
