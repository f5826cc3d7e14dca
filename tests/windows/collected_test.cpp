// Verses collected in Add From File when Tumo ends: Quit asks for them as CANCEL does, and the
// end of the session keeps them in the recovery file after the editor's verses.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

// The tests pick rows of this list by position, so its order matters: row 2 is Gen 1:3 and row 1
// is Gen 1:2. A search for "light" matches Gen 1:3 and Gen 1:4, which makes Gen 1:4 row 1 of the
// results. A verse added in between, or another one with "light" in it, would shift what the tests
// choose.
const std::vector<TestVerse> kSource = {
    {"Gen 1:1", "In the beginning"},
    {"Gen 1:2", "And the earth\nwas without form"},
    {"Gen 1:3", "Let there be light"},
    {"Gen 1:4", "And God saw the light"},
};

const char kEditor[] = "Verses File Setup";

using Strings = std::vector<std::string>;

enum class Way { Tray, CloseBox };

struct QuitCase {
    const char* name;
    Way way;
    bool running;    // the display runs, so the main window asks first
    bool inResults;  // Quit comes while a Search Results window with a pick is still open
    int answer;      // to "Add verses?"
    std::vector<TestVerse> saved;  // what the editor's question, answered Yes, then saves
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name for a failing
// parameter instead of a dump of its bytes.
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class CollectedQuitTest : public AddFromFileTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    // Sets up every answer before it quits, because the boxes come up while the quit is being
    // handled. They are listed in the order they are to appear: the main window's question, the
    // collected verses, then the editor's save.
    void QuitNow(HWND main)
    {
        const QuitCase& c = GetParam();
        if (c.running)
            desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES, CString("Question"));
        desktop.ExpectBox("Add verses?", c.answer, CString("Question"));
        // Only the Yes cases have verses in saved. The editor in these tests has no file name yet,
        // so its save goes through the file dialog before it reports success.
        if (!c.saved.empty()) {
            desktop.ExpectBox("Save changes?", IDYES, CString("Question"));
            desktop.ExpectFileDialog(CString(Path("saved.tum")));
            desktop.ExpectBox(CString(Path("saved.tum") + "\nsaved successfully."));
        }
        if (c.way == Way::Tray) {
            desktop.ExpectMenu("Quit Tumo");
            desktop.TrayRightClick();
        } else {
            driver::CloseBox(main);
        }
        driver::Process();
    }
};

// Yes hands the verses to the editor, whose own question then saves them; No drops them, and the
// unchanged editor asks nothing; Cancel keeps every window, and Tumo, running.
TEST_P(CollectedQuitTest, AsksAddVersesAndDoesAsAnswered)
{
    const QuitCase& c = GetParam();
    const std::string source = WriteVerses("source.tum", kSource);
    // The settings name a file of verses to show, so the display runs and the main window asks its
    // own question before the quit goes further.
    if (c.running)
        WriteSettings(WriteVerses("shown.tum", {{"Ps 1:1", "Blessed"}}), "0");
    const INT_PTR result = RunMain([&](HWND main) {
        // The nested handlers are only registered here. The editor's runs once the Setup command
        // below opens it, and the inner ones as Add From File and Search Results open in turn.
        desktop.OnDialog(kEditor, [&](HWND editor) {
            AddFromFile(editor, [&](HWND h) {
                Open(h, source);
                Pick(h, IDC_SOURCE_LIST, {2});
                driver::Click(h, IDC_ADD_SELECTED);
                if (c.inResults) {
                    desktop.OnDialog("Search Results", [&](HWND results) {
                        desktop.ExpectBox("Added Gen 1:4");
                        // The results of "light" are Gen 1:3 and Gen 1:4, so row 1 picks Gen 1:4.
                        // With Gen 1:3 already collected, a Yes must hand over both.
                        driver::DoubleClickListItem(results, IDC_RESULTS_LIST, 1);
                        // The quit comes from inside the innermost window, with Search Results,
                        // Add From File and the editor all open above the main window.
                        QuitNow(main);
                        EXPECT_FALSE(driver::IsVisible(results));
                    });
                    driver::Type(h, IDC_SEARCH_TEXT, "light");
                    driver::Click(h, IDC_SEARCH);
                } else {
                    QuitNow(main);
                }
                // After Yes or No the window is gone, so the handler has to return before the
                // steps below use it. The editor's handler returns early for the same reason.
                if (c.answer != IDCANCEL) {
                    EXPECT_FALSE(driver::IsVisible(h));
                    return;
                }
                ASSERT_TRUE(driver::IsVisible(h)) << "Cancel keeps the window open";
                // The Cancel cases never open Search Results, so Gen 1:3 is the only verse that
                // can be in the list.
                EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"Gen 1:3"});
                EXPECT_TRUE(driver::IsVisible(editor));
                EXPECT_TRUE(desktop.TrayIcon());
                // A cancelled quit must not stop the display: the timer is there exactly when the
                // case had it running.
                EXPECT_EQ(desktop.TimerInterval(main, DISPLAY_TIMER_ID).has_value(), c.running);
                driver::Click(h, IDOK);
            });
            if (c.answer != IDCANCEL)
                return;
            // OK still works after the cancelled quit and hands the collected verse to the editor,
            // which then counts as changed and asks when it is closed.
            EXPECT_EQ(driver::ListItems(editor, IDC_VERSE_LIST), Strings{"Gen 1:3"});
            desktop.ExpectBox("Save changes?", IDNO);
            driver::Click(editor, IDC_CLOSE);
        });
        driver::MenuCommand(main, "&File", "Setup");
        // Only a cancelled quit leaves the main window open. In the other cases the quit under
        // test has already ended it, and RunMain returns by itself.
        if (c.answer == IDCANCEL)
            Quit(main, c.running);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(desktop.TrayIcon());
    // With No the verses are dropped, and with Cancel the editor is later closed without saving,
    // so neither may leave a file behind.
    if (c.saved.empty()) {
        EXPECT_FALSE(Exists("saved.tum"));
    } else {
        EXPECT_EQ(ReadVerseFileBack(Path("saved.tum")).verses, c.saved);
    }
}

// The two cases over Search Results differ only in the answer: Yes saves the list's verse and then
// the pick, No drops both. The lambda makes each case's name the end of its test name, so the
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    AddFromFile, CollectedQuitTest,
    ::testing::Values(QuitCase{"TrayYes", Way::Tray, false, false, IDYES, {{"Gen 1:3", "Let there be light"}}},
                      QuitCase{"TrayNo", Way::Tray, false, false, IDNO, {}},
                      QuitCase{"TrayCancel", Way::Tray, false, false, IDCANCEL, {}},
                      QuitCase{"CloseBoxWhileRunningYes", Way::CloseBox, true, false, IDYES,
                               {{"Gen 1:3", "Let there be light"}}},
                      QuitCase{"CloseBoxWhileRunningCancel", Way::CloseBox, true, false, IDCANCEL, {}},
                      QuitCase{"TrayOverSearchResultsYesTakesThePicks", Way::Tray, false, true, IDYES,
                               {{"Gen 1:3", "Let there be light"}, {"Gen 1:4", "And God saw the light"}}},
                      QuitCase{"TrayOverSearchResultsNo", Way::Tray, false, true, IDNO, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the end of the session ----

struct SessionCase {
    const char* name;
    bool editorFile;  // the editor has "Mine.tum" open, unchanged; else it is empty, with no name
    bool inResults;   // the session ends while a Search Results window with a pick is open
    const char* recovery;
    std::vector<TestVerse> recovered;
};
void PrintTo(const SessionCase& c, std::ostream* os) { *os << c.name; }

class CollectedSessionEndTest : public AddFromFileTest, public ::testing::WithParamInterface<SessionCase> {};

TEST_P(CollectedSessionEndTest, KeepsTheCollectedVersesAfterTheEditorsInTheRecoveryFile)
{
    const SessionCase& c = GetParam();
    const std::string source = WriteVerses("source.tum", kSource);
    const std::string mine = WriteVerses("Mine.tum", {{"Mine 1", "my own"}});
    // Kept as raw bytes, so that the comparison at the end notices a rewrite of the file even if
    // its verses stayed the same.
    const std::string before = ReadFile("Mine.tum");
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND editor) {
            if (c.editorFile)
                Open(editor, mine);
            AddFromFile(editor, [&](HWND h) {
                Open(h, source);
                // Row 1 is Gen 1:2, the verse with a line break, so the recovery file has to keep
                // the break too.
                Pick(h, IDC_SOURCE_LIST, {1});
                driver::Click(h, IDC_ADD_SELECTED);
                if (!c.inResults) {
                    // No box is expected before this call: the end of the session must keep the
                    // verses without a question. It also ends the main window, which is why the
                    // test never calls Quit.
                    AfxEndSession();
                    return;
                }
                desktop.OnDialog("Search Results", [&](HWND results) {
                    desktop.ExpectBox("Added Gen 1:4");
                    driver::DoubleClickListItem(results, IDC_RESULTS_LIST, 1);
                    AfxEndSession();
                });
                driver::Type(h, IDC_SEARCH_TEXT, "light");
                driver::Click(h, IDC_SEARCH);
            });
        });
        driver::MenuCommand(main, "&File", "Setup");
    });
    EXPECT_FALSE(desktop.TrayIcon());
    EXPECT_EQ(ReadFile("Mine.tum"), before) << "the user's own file is not written";
    const VerseFileContents recovered = ReadVerseFileBack(Path(c.recovery));
    ASSERT_TRUE(recovered.read) << c.recovery;
    EXPECT_EQ(recovered.verses, c.recovered);
}

// The recovery file is named after the editor's file, "Mine.tum" giving "Mine-recovered.tum", or
// is plain "recovered.tum" when there is none. In the first case the editor's unchanged verse is
// written too, ahead of the collected one.
INSTANTIATE_TEST_SUITE_P(
    AddFromFile, CollectedSessionEndTest,
    ::testing::Values(SessionCase{"BesideTheEditorsUnchangedFile", true, false, "Mine-recovered.tum",
                                  {{"Mine 1", "my own"}, {"Gen 1:2", "And the earth\nwas without form"}}},
                      SessionCase{"WithThePicksOfOpenSearchResults", false, true, "recovered.tum",
                                  {{"Gen 1:2", "And the earth\nwas without form"}, {"Gen 1:4", "And God saw the light"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
