// How Tumo ends while windows are open above the main window: Quit answered Yes, and the end of
// the session (the session manager's end, a signal), which asks nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <csignal>

#include "display/MainDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

constexpr unsigned kMinute = 60000;

// SessionEnd calls straight into the application; the last three go through what InstallSessionEnd
// sets up, reached by a Qt event or a real signal.
enum class Way { QuitAnsweredYes, SessionEnd, QuitEvent, Sigterm, Sighup };

struct EndCase {
    const char* name;
    Way way;
    bool editorUnsaved;  // the editor is open with a verse not saved, below the pop-ups
};
// GoogleTest finds this through the argument's namespace, so a failure prints the case's name and
// not the struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingTest : public WindowTest, public ::testing::WithParamInterface<EndCase> {
protected:
    // Runs inside the upper pop-up's action. Only Quit queues answers, and it does so before the
    // tray click that uses them; the other ways queue none, because they are to ask nothing.
    void End(Way way)
    {
        switch (way) {
        case Way::QuitAnsweredYes:
            desktop.ExpectMenu("Quit Tumo");
            desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES, CString("Question"));
            if (GetParam().editorUnsaved)
                desktop.ExpectBox("Save changes?", IDNO, CString("Question"));
            desktop.TrayRightClick();
            break;
        case Way::SessionEnd: AfxEndSession(); break;
        case Way::QuitEvent: {
            InstallSessionEnd();
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &quit);
            break;
        }
        case Way::Sigterm:
        case Way::Sighup:
            // Has to come before the raise: by default either signal kills the process, and the
            // whole test run with it.
            InstallSessionEnd();
            std::raise(way == Way::Sigterm ? SIGTERM : SIGHUP);
            break;
        }
        // Lets work still queued in the event loop run before the caller looks at the windows.
        driver::Process();
    }
};

TEST_P(EndingTest, TumoEndsWithEveryWindowAboveTheMainWindowAndSavesItsPlace)
{
    const EndCase& c = GetParam();
    // Verses come in file order, one minute apart. LastVerse starts at 0, and the two pop-ups
    // bring it to the 2 expected below.
    const std::string path = WriteVerses("a.tum", {{"Ref 0", "zero"}, {"Ref 1", "one"}, {"Ref 2", "two"}}, false, "1");
    WriteSettings(path, "0");
    std::vector<HWND> popups;
    HWND mainWindow = nullptr;
    const INT_PTR result = RunMain([&](HWND main) {
        mainWindow = main;
        const auto showTwoPopups = [&] {
            // "Show a Verse Now", and above it a tick's pop-up; both stay up.
            desktop.OnDialog("Tumo", [&](HWND first) {
                popups.push_back(first);
                // Both pop-ups have the caption "Tumo", so the second's action is registered only
                // once the first is up.
                desktop.OnDialog("Tumo", [&](HWND second) {
                    popups.push_back(second);
                    End(c.way);
                    // Both dialogs are still inside their actions here, so only their hiding is
                    // checked; that the handles are gone is checked after RunMain.
                    EXPECT_FALSE(driver::IsVisible(second));
                    EXPECT_FALSE(driver::IsVisible(first));
                });
                desktop.Advance(kMinute);
            });
            desktop.ExpectMenu("Show a Verse Now");
            desktop.TrayRightClick();
            driver::Process();
        };
        if (c.editorUnsaved) {
            desktop.OnDialog("Verses File Setup", [&](HWND editor) {
                driver::Type(editor, IDC_REFERENCE, "Unsaved");
                driver::Type(editor, IDC_VERSE_TEXT, "verse");
                // The verse goes into the list but not to disk, which is what makes Quit ask "Save
                // changes?".
                driver::Click(editor, IDC_ADD);
                showTwoPopups();
            });
            driver::MenuCommand(main, "&File", "Setup");
        } else {
            showTwoPopups();
        }
    });
    EXPECT_EQ(result, IDCANCEL);
    // Without this the loop below would pass on an empty list.
    ASSERT_EQ(popups.size(), 2u);
    for (HWND popup : popups)
        EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(mainWindow));
    EXPECT_FALSE(desktop.TrayIcon()) << "the icon is removed";
    EXPECT_FALSE(desktop.TimerInterval(mainWindow, DISPLAY_TIMER_ID)) << "no timer is left";
    EXPECT_EQ(Setting("FileName"), path);
    EXPECT_EQ(Setting("LastVerse"), "2") << "two verses shown";
}

INSTANTIATE_TEST_SUITE_P(
    Ending, EndingTest,
    ::testing::Values(EndCase{"QuitAnsweredYes", Way::QuitAnsweredYes, false},
                      EndCase{"QuitAnsweredYesWithTheEditorOpen", Way::QuitAnsweredYes, true},
                      EndCase{"SessionEnd", Way::SessionEnd, false},
                      EndCase{"SessionEndWithTheEditorOpenAsksNothing", Way::SessionEnd, true},
                      EndCase{"SessionManagersQuit", Way::QuitEvent, false},
                      EndCase{"Sigterm", Way::Sigterm, false},
                      EndCase{"SighupWithTheEditorOpen", Way::Sighup, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TheSessionManagersQuestionSavesTheSettingsAndLetsTheSessionEnd)
{
    const std::string path = WriteVerses("a.tum", {{"Ref 0", "zero"}}, false, "1");
    WriteSettings(path, "0");
    RunMain([&](HWND main) {
        // Overwrites the file with other values, so reading back the old path and 0 shows that the
        // message itself wrote them.
        WriteSettings("/elsewhere.tum", "7");
        EXPECT_TRUE(SendMessage(main, WM_QUERYENDSESSION, 0, 0));
        EXPECT_EQ(Setting("FileName"), path);
        EXPECT_EQ(Setting("LastVerse"), "0");
        EXPECT_TRUE(driver::IsVisible(main)) << "the question ends nothing";
        Quit(main, true);
    });
}

} // namespace
