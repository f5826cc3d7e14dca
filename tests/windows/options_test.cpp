// The Options window: it shows what the settings file says (and what it cannot read as the
// default), OK writes what was set and the display takes it up, a bad entry is refused with the
// window left open, Cancel changes nothing, and every control is reached and named from the
// keyboard.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <set>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// Opens the Options window over a running display, works its controls as a user would, and
// compares the settings file, the tray and the window afterwards. `Starting` writes the settings
// and sets the monitors before `RunMain`. The dialog's handler is registered before the command
// that opens the window, because it runs while that command is still in progress. What was saved
// can therefore be checked as soon as `InOptions` returns.
const std::vector<TestVerse> kThree = {{"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}};
// Indexed from Monday as 0, the same offset that is added to IDC_DAY_FIRST, IDC_FROM_FIRST and
// IDC_TO_FIRST to reach a day's controls.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

class OptionsTest : public WindowTest {
protected:
    // The display runs (a verse an hour away, from Tuesday 14:00) with `settings` after its keys.
    void Starting(const std::string& settings)
    {
        // An interval of 60 minutes: started at 14:00, the first verse is due at 15:00, and active
        // hours that rule that time out show in the tray's tip.
        const std::string path = WriteVerses("a.tum", kThree, false, "60");
        // `settings` follows the keys of [Tumo], so it has to open its own sections.
        WriteFile("tumo.ini", "[Tumo]\nFileName=" + path + "\nLastVerse=0\n" + settings);
        // Two monitors, which come after the two fixed entries in the screen list, at indexes 2
        // and 3.
        desktop.monitors = {{"DP-1", 1920, 1080}, {"HDMI-1", 1280, 1024}};
    }
    // Opens the window from the tray and runs `action` in it; `action` ends it.
    void InOptions(HWND main, std::function<void(HWND)> action)
    {
        // The handler must be in place first: the tray command returns only after the window has
        // ended.
        desktop.OnDialog("Tumo Options", action);
        Tray("Options...");
    }

    static bool Checked(HWND h, int id) { return ::SendMessage(::GetDlgItem(h, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The cast gives null when the control is not a combo box; callers use the result unchecked.
    static QComboBox* Screens(HWND h) { return qobject_cast<QComboBox*>(driver::Widget(h, IDC_SCREEN)); }
    // In list order, so that a position here is the index `setCurrentIndex` takes.
    static std::vector<std::string> ScreenEntries(HWND h)
    {
        std::vector<std::string> entries;
        for (int i = 0; i < Screens(h)->count(); ++i)
            entries.push_back(Screens(h)->itemText(i).toStdString());
        return entries;
    }
    // Replaces a field's text as the keyboard does.
    static void SetField(HWND h, int id, const std::string& text)
    {
        // Focus comes first so that the keys land in this field. Selecting all and deleting before
        // typing means an empty `text` leaves the field empty, which the empty-field cases need.
        driver::Widget(h, id)->setFocus(Qt::TabFocusReason);
        driver::Key(h, Qt::Key_A, Qt::ControlModifier);
        driver::Key(h, Qt::Key_Backspace);
        driver::Type(h, id, text);
    }
    static std::string AccessibleName(QWidget* w)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A widget without an accessible interface gives a readable mismatch rather than a null
        // dereference.
        return a ? a->text(QAccessible::Name).toStdString() : "<none>";
    }
};

// Makes a full round: file to controls, controls to file, and file to the running display. The
// settings mix valid, unreadable and missing values so that each kind of default is seen.
TEST_F(OptionsTest, ShowsTheSettingsAndOKWritesWhatWasSet)
{
    // "whenever" is not a range of hours, so Wednesday is shown like the days with no key at all:
    // on, from 00:00 to 24:00. HoldWhileAway is left out to show that it is on by default.
    Starting("[Settings]\nHoldWhileBusy=0\nAwayMinutes=10\nScreen=HDMI-1\nShowAs=notification\n"
             "[Active Hours]\nMonday=08:00-18:00\nTuesday=off\nWednesday=whenever\n");
    using Topic = DesktopFact::Topic;
    // The text expected further down has one line per fact, in this order.
    desktop.facts = {{Topic::FullScreen, true, "X11"}, {Topic::DoNotDisturb, false, ""},
                     {Topic::LockedScreen, true, "GNOME"}, {Topic::IdleTime, true, "X11"},
                     {Topic::Notifications, false, ""}, {Topic::Tray, false, ""}};
    RunMain([&](HWND main) {
        InOptions(main, [&](HWND h) {
            EXPECT_EQ(driver::Caption(h), "Tumo Options");
            driver::SavePng(h, "options");
            for (int d = 0; d < 7; ++d) {
                EXPECT_EQ(driver::Text(h, IDC_DAY_FIRST + d), kDays[d]);
                EXPECT_EQ(driver::Text(h, IDC_FROM_LABEL_FIRST + d), "From");
                EXPECT_EQ(driver::Text(h, IDC_TO_LABEL_FIRST + d), "To");
                // Day 1 is Tuesday, the one set to "off".
                EXPECT_EQ(Checked(h, IDC_DAY_FIRST + d), d != 1) << kDays[d];
                EXPECT_EQ(driver::IsEnabled(h, IDC_FROM_FIRST + d), d != 1) << "an off day's times are not asked for";
                EXPECT_EQ(driver::Text(h, IDC_FROM_FIRST + d), d == 0 ? "08:00" : "00:00") << kDays[d];
                EXPECT_EQ(driver::Text(h, IDC_TO_FIRST + d), d == 0 ? "18:00" : "24:00") << kDays[d];
            }
            EXPECT_EQ(driver::Text(h, IDC_SCREEN_LABEL), "Show the pop-up on:");
            EXPECT_EQ(ScreenEntries(h), (std::vector<std::string>{"The primary screen", "The screen with the mouse pointer",
                                                                  "DP-1 (1920x1080)", "HDMI-1 (1280x1024)"}));
            // HDMI-1 is the second monitor: two fixed entries, then DP-1 at 2 and HDMI-1 at 3.
            EXPECT_EQ(Screens(h)->currentIndex(), 3);
            EXPECT_EQ(driver::Text(h, IDC_SHOW_WINDOW), "Show verses in a window");
            EXPECT_EQ(driver::Text(h, IDC_SHOW_NOTIFICATION), "Show verses as notifications");
            EXPECT_FALSE(Checked(h, IDC_SHOW_WINDOW));
            EXPECT_TRUE(Checked(h, IDC_SHOW_NOTIFICATION));
            EXPECT_EQ(driver::Text(h, IDC_HOLD_BUSY), "Hold while busy");
            EXPECT_EQ(driver::Text(h, IDC_HOLD_AWAY), "Hold while away after");
            EXPECT_FALSE(Checked(h, IDC_HOLD_BUSY));
            // No key says so; this is the default, while AwayMinutes comes from the file.
            EXPECT_TRUE(Checked(h, IDC_HOLD_AWAY));
            EXPECT_EQ(driver::Text(h, IDC_AWAY_MINUTES), "10");
            EXPECT_EQ(driver::Text(h, IDC_MINUTES_LABEL), "minutes");
            EXPECT_EQ(driver::Text(h, IDC_DESKTOP_LABEL), "This desktop:");
            EXPECT_EQ(driver::Text(h, IDC_DESKTOP_FACTS),
                      "Full screen: seen (X11)\nDo not disturb: not visible on this desktop\n"
                      "Locked screen: seen (GNOME)\nIdle time: seen (X11)\n"
                      "Notifications: none running; verses come as a window\n"
                      "No tray: install gnome-shell-extension-appindicator");
            EXPECT_EQ(driver::Text(h, IDOK), "OK");
            EXPECT_EQ(driver::Text(h, IDCANCEL), "Cancel");

            // Tuesday (today) from 16:00, Monday later, the pointer's screen, a window, both holds.
            driver::Click(h, IDC_DAY_FIRST + 1);
            // Turning the day on has to enable its times before they can be typed.
            EXPECT_TRUE(driver::IsEnabled(h, IDC_FROM_FIRST + 1));
            SetField(h, IDC_FROM_FIRST + 1, "16:00");
            // Typed without the leading zero, it is accepted and written below as 09:30.
            SetField(h, IDC_FROM_FIRST, "9:30");
            Screens(h)->setCurrentIndex(1);
            driver::Click(h, IDC_SHOW_WINDOW);
            driver::Click(h, IDC_HOLD_BUSY);
            // The highest number of minutes accepted; 241 is refused in the bad entries below.
            SetField(h, IDC_AWAY_MINUTES, "240");
            driver::Click(h, IDOK);
        });
        EXPECT_EQ(Setting("Monday", "Active Hours"), "09:30-18:00");
        // Only the start was typed. The end is the 24:00 the window showed for the day while it
        // was off.
        EXPECT_EQ(Setting("Tuesday", "Active Hours"), "16:00-24:00");
        // Not touched in the window, yet OK replaced the unreadable value with the hours that were
        // shown.
        EXPECT_EQ(Setting("Wednesday", "Active Hours"), "00:00-24:00");
        EXPECT_EQ(Setting("Screen", "Settings"), "pointer");
        EXPECT_EQ(Setting("ShowAs", "Settings"), "window");
        EXPECT_EQ(Setting("HoldWhileBusy", "Settings"), "1");
        EXPECT_EQ(Setting("HoldWhileAway", "Settings"), "1");
        EXPECT_EQ(Setting("AwayMinutes", "Settings"), "240");
        // The display took it up: the verse due at 15:00 waits for 16:00, and the tray agrees.
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nNext verse at 16:00");
        // Chooses nothing; it is called for the menu it brings up, which is then the last in
        // `desktop.menus`.
        Tray("");
        for (const MenuItem& item : desktop.menus.back())
            if (item.text == "Hold While Busy")
                EXPECT_TRUE(item.flags & MF_CHECKED);
        Quit(main, true);
    });
}

// Goes both ways: a hold switched off in the tray must show as off in the window, and one switched
// off in the window must lose its check mark in the tray.
TEST_F(OptionsTest, TheTrayHoldEntriesAndTheWindowAgree)
{
    // With no keys both holds are on, so a click on either turns it off.
    Starting("");
    RunMain([&](HWND main) {
        Tray("Hold While Away");
        InOptions(main, [&](HWND h) {
            EXPECT_TRUE(Checked(h, IDC_HOLD_BUSY));
            EXPECT_FALSE(Checked(h, IDC_HOLD_AWAY));
            driver::Click(h, IDC_HOLD_BUSY);
            driver::Click(h, IDOK);
        });
        Tray("");
        // Away was turned off in the tray and Busy in the window, so OK must also have kept the
        // tray's change.
        for (const MenuItem& item : desktop.menus.back()) {
            if (item.text == "Hold While Busy" || item.text == "Hold While Away")
                EXPECT_FALSE(item.flags & MF_CHECKED) << item.text.c_str();
        }
        Quit(main, true);
    });
}

// One entry the window must refuse: what is typed, where, and the exact message. `otherField`
// serves faults that lie between two fields, each valid by itself.
struct BadEntry {
    const char* name;
    int field;
    const char* text;
    int otherField;  // 0: none
    const char* otherText;
    const char* message;
};
void PrintTo(const BadEntry& c, std::ostream* os) { *os << c.name; }

class BadEntryTest : public OptionsTest, public ::testing::WithParamInterface<BadEntry> {};

// Clicks OK on a bad entry, then Cancel, and compares the whole settings file with its earlier
// text, so a partly written change would show as well.
TEST_P(BadEntryTest, IsRefusedNamingTheDayOrFieldAndTheWindowStaysOpen)
{
    const BadEntry& c = GetParam();
    Starting("[Active Hours]\nMonday=08:00-18:00\n");
    const std::string before = ReadFile("tumo.ini");
    RunMain([&](HWND main) {
        InOptions(main, [&](HWND h) {
            SetField(h, c.field, c.text);
            if (c.otherField)
                SetField(h, c.otherField, c.otherText);
            // The box is announced before the click that raises it, together with the answer it
            // gets.
            desktop.ExpectBox(c.message, IDOK, CString("Tumo Options"));
            driver::Click(h, IDOK);
            EXPECT_EQ(desktop.boxes.size(), 1u);
            EXPECT_TRUE(driver::IsVisible(h)) << "the window stays open";
            // With two fields the end time is the one to correct, so the keyboard goes to the
            // second.
            EXPECT_TRUE(driver::HasFocus(h, c.otherField ? c.otherField : c.field)) << "the keyboard is where the fault is";
            driver::Click(h, IDCANCEL);
        });
        EXPECT_EQ(ReadFile("tumo.ini"), before);
        Quit(main, true);
    });
}

// Offsets count from Monday: 4 is Friday, 6 Sunday, 2 Wednesday. A start may be 00:00 to 23:59 and
// an end 00:01 to 24:00, so the two messages differ. 18:00 and 08:00 are both good times and fail
// only as a pair. The minutes 0 and 241 lie just outside 1 to 240.
INSTANTIATE_TEST_SUITE_P(
    Options, BadEntryTest,
    ::testing::Values(
        BadEntry{"HourPastTheDay", IDC_FROM_FIRST, "25:00", 0, nullptr,
                 "The \"From\" time of Monday is not a time from 00:00 to 23:59, such as 08:00."},
        BadEntry{"Letters", IDC_TO_FIRST + 4, "17:3x", 0, nullptr,
                 "The \"To\" time of Friday is not a time from 00:01 to 24:00, such as 18:00."},
        BadEntry{"EndBeforeStart", IDC_FROM_FIRST + 6, "18:00", IDC_TO_FIRST + 6, "08:00",
                 "On Sunday, the \"To\" time must come after the \"From\" time."},
        BadEntry{"EmptyField", IDC_TO_FIRST + 2, "", 0, nullptr,
                 "The \"To\" time of Wednesday is not a time from 00:01 to 24:00, such as 18:00."},
        BadEntry{"NoMinutes", IDC_AWAY_MINUTES, "0", 0, nullptr,
                 "\"Hold while away after\" takes a number of minutes from 1 to 240."},
        BadEntry{"TooManyMinutes", IDC_AWAY_MINUTES, "241", 0, nullptr,
                 "\"Hold while away after\" takes a number of minutes from 1 to 240."},
        BadEntry{"EmptyMinutes", IDC_AWAY_MINUTES, "", 0, nullptr,
                 "\"Hold while away after\" takes a number of minutes from 1 to 240."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsTest, CancelLeavesEverythingAsItWas)
{
    Starting("[Settings]\nScreen=HDMI-1\n[Active Hours]\nTuesday=off\n");
    const std::string before = ReadFile("tumo.ini");
    RunMain([&](HWND main) {
        InOptions(main, [&](HWND h) {
            // Three kinds of control are changed, a day, a hold and the screen, so that Cancel has
            // something to drop.
            driver::Click(h, IDC_DAY_FIRST);
            driver::Click(h, IDC_HOLD_BUSY);
            Screens(h)->setCurrentIndex(0);
            driver::Click(h, IDCANCEL);
        });
        EXPECT_EQ(ReadFile("tumo.ini"), before);
        // Today is Tuesday, which is off, so the next verse waits for Wednesday's first minute.
        // The tip would change if the display had taken up other hours.
        EXPECT_EQ(desktop.TrayIcon()->tip, "Tumo Started\nNext verse tomorrow at 00:00");
        Quit(main, true);
    });
}

// Two values must survive OK: the hours of a day that is off, whatever its fields hold, and a
// screen name that matches no monitor.
TEST_F(OptionsTest, AnOffDaysTimesAreNotCheckedAndAMonitorNotConnectedIsKept)
{
    Starting("[Settings]\nScreen=HDMI-2\n[Active Hours]\nTuesday=off\n");
    RunMain([&](HWND main) {
        InOptions(main, [&](HWND h) {
            // The unknown name is added after the monitors, at index 4, and selected. Without that
            // entry, OK would have to write some other screen over the user's choice.
            EXPECT_EQ(ScreenEntries(h).back(), "HDMI-2 (not connected)");
            EXPECT_EQ(Screens(h)->currentIndex(), 4);
            // The day is turned on just to make its fields editable, so that a bad time can be
            // left in them.
            driver::Click(h, IDC_DAY_FIRST + 1);
            SetField(h, IDC_FROM_FIRST + 1, "99:99");
            driver::Click(h, IDC_DAY_FIRST + 1);  // off again
            driver::Click(h, IDOK);
        });
        // Neither a message nor 99:99 in the file: the check box decides before the times are
        // looked at.
        EXPECT_EQ(Setting("Tuesday", "Active Hours"), "off");
        EXPECT_EQ(Setting("Screen", "Settings"), "HDMI-2");
        Quit(main, true);
    });
}

TEST_F(OptionsTest, OpensFromTheFileMenuAndEveryControlIsReachedAndNamedFromTheKeyboard)
{
    Starting("");
    RunMain([&](HWND main) {
        desktop.OnDialog("Tumo Options", [&](HWND h) {
            const auto name = [h](int id) { return AccessibleName(driver::Widget(h, id)); };
            EXPECT_EQ(name(IDC_FROM_FIRST + 3), "From");
            EXPECT_EQ(name(IDC_TO_FIRST + 3), "To");
            // The drop-down list's name is its entry; its label is found through the relation.
            QAccessibleInterface* screens = QAccessible::queryAccessibleInterface(driver::Widget(h, IDC_SCREEN));
            ASSERT_TRUE(screens);
            std::vector<std::string> labels;
            // `relations` gives pairs of an interface and its relation to the list; with the Label
            // filter the first of each pair is a label.
            for (const auto& [other, relation] : screens->relations(QAccessible::Label))
                labels.push_back(other->text(QAccessible::Name).toStdString());
            EXPECT_EQ(labels, std::vector<std::string>{"Show the pop-up on:"});
            EXPECT_EQ(name(IDC_AWAY_MINUTES), "Hold while away after");

            // The controls Tab must stop at, with the 21 of the seven days added below. Of the two
            // ways to show a verse just the window is listed, which is the one chosen when ShowAs
            // is missing.
            std::vector<int> controls = {IDC_SCREEN, IDC_SHOW_WINDOW, IDC_HOLD_BUSY, IDC_HOLD_AWAY,
                                         IDC_AWAY_MINUTES, IDOK, IDCANCEL};
            for (int d = 0; d < 7; ++d)
                controls.insert(controls.end(), {IDC_DAY_FIRST + d, IDC_FROM_FIRST + d, IDC_TO_FIRST + d});
            std::set<int> reached;
            // The list holds 28 controls, so 40 presses go all the way round from wherever the
            // focus starts. The focus is noted before each press, which counts the starting
            // control too.
            for (int i = 0; i < 40; ++i) {
                for (int id : controls)
                    if (driver::HasFocus(h, id))
                        reached.insert(id);
                driver::Key(h, Qt::Key_Tab);
            }
            for (int id : controls)
                EXPECT_TRUE(reached.count(id)) << "control " << id << " is never reached with Tab";
            Tray("Options...");  // the one open comes forward; no second window
            // Counted while the first window is still open, since the second request must not have
            // opened another.
            EXPECT_EQ(std::count(desktop.dialogsOpened.begin(), desktop.dialogsOpened.end(), "Tumo Options"), 1);
            driver::Key(h, Qt::Key_Escape);
        });
        // The handler above runs within this call, so the checks after it see the window already
        // ended.
        driver::MenuCommand(main, "&File", "Options...");
        EXPECT_EQ(desktop.dialogsOpened.back(), "Tumo Options");
        Quit(main, true);
    });
}

} // namespace
