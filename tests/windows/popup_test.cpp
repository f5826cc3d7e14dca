// The verse pop-up: what it shows, how it closes, where it stands, and its steps through the
// verse file with wrap-around, also when the file changes under it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <fstream>

#include "display/VersePopupDlg.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// The number in each reference and text is the verse's index, so what the pop-up shows tells which
// verse it stands on: Numbered(5) runs from "Ref 0" to "Ref 4". The second line makes every
// comparison cover a line break too.
std::vector<TestVerse> Numbered(int count, const std::string& prefix = "Ref ")
{
    std::vector<TestVerse> verses;
    for (int i = 0; i < count; ++i)
        verses.push_back({prefix + std::to_string(i), "text " + std::to_string(i) + "\nsecond line"});
    return verses;
}

// RunPopup opens the pop-up by itself, without the main window or its timer. DoModal blocks until
// the pop-up closes, so a test does all its work in the action it passes, and each action ends by
// closing the pop-up.
class PopupTest : public WindowTest {
protected:
    // Runs a pop-up on verse `index` of `verses`, filled as the scheduler fills it, with `action`
    // inside its loop; returns what DoModal returned.
    INT_PTR RunPopup(const std::string& path, const std::vector<TestVerse>& verses, std::uint32_t index,
                     std::function<void(HWND)> action, bool onTop = false)
    {
        // Registered before DoModal, which does not return while the pop-up is open.
        desktop.OnDialog("Tumo", std::move(action));
        CVersePopupDlg dlg;
        dlg.m_strFileName = path.c_str();
        dlg.m_nIndex = index;
        dlg.m_strReference = verses[index].reference.c_str();
        // The test verses break lines with a bare \n while the dialog is given \r\n, so "a\nb"
        // goes in as "a\r\nb".
        CString text(verses[index].text.c_str());
        text.Replace("\n", "\r\n");
        dlg.m_strText = text;
        dlg.m_bAlwaysOnTop = onTop;
        return dlg.DoModal();
    }

    // Expects bare \n breaks; a \r\n already in the text would become \r\r\n. After a replacement
    // the search goes on two characters further, past the pair just written. In "a\nb" the break
    // is found at 1, its \n moves to 2 and the search resumes at 3; a step of one would find the
    // same \n for ever.
    static std::string Crlf(std::string text)
    {
        for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2)
            text.replace(at, 1, "\r\n");
        return text;
    }

    // Takes the verse as it stands in the test data and converts its breaks, because the text
    // control gives its lines back with \r\n.
    void ExpectShows(HWND popup, const TestVerse& verse)
    {
        EXPECT_EQ(driver::Text(popup, IDC_REFERENCE), verse.reference);
        EXPECT_EQ(driver::Text(popup, IDC_VERSE_TEXT), Crlf(verse.text));
    }
};

// Single breaks and an empty line in one verse, so that a pop-up that drops or merges breaks fails
// the comparison.
const std::vector<TestVerse> kPsalm = {
    {"Psalm 23:1-3",
     "The LORD is my shepherd; I shall not want.\nHe maketh me to lie down in green pastures:\n"
     "he leadeth me beside the still waters.\n\nHe restoreth my soul."},
};

struct CloseCase {
    const char* name;
    std::function<void(HWND)> close;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class PopupCloseTest : public PopupTest, public ::testing::WithParamInterface<CloseCase> {};

// `closed` starts false and is set only inside the action, so the test also fails when the pop-up
// never opens.
TEST_P(PopupCloseTest, ShowsTheVerseWithItsLineBreaksAndCloses)
{
    const std::string path = WriteVerses("a.tum", kPsalm);
    bool closed = false;
    RunPopup(path, kPsalm, 0, [&](HWND h) {
        EXPECT_EQ(driver::Caption(h), "Tumo");
        ExpectShows(h, kPsalm[0]);
        EXPECT_EQ(driver::Text(h, IDC_PREV), "<");
        EXPECT_EQ(driver::Text(h, IDC_NEXT), ">");
        EXPECT_TRUE(driver::HasFocus(h, IDC_CLOSE)) << "the focus starts on CLOSE";
        // The cases differ only in how they close, so one picture is enough.
        if (std::string(GetParam().name) == "CloseButton")
            driver::SavePng(h, "verse-popup");
        GetParam().close(h);
        // Noted before the fallback click below. If the case's own way of closing did nothing,
        // that click still ends DoModal, and the test fails on `closed` instead of hanging.
        closed = !driver::IsVisible(h);
        if (!closed)
            driver::Click(h, IDC_CLOSE);
    });
    EXPECT_TRUE(closed);
}

INSTANTIATE_TEST_SUITE_P(
    Popup, PopupCloseTest,
    ::testing::Values(CloseCase{"CloseButton", [](HWND h) { driver::Click(h, IDC_CLOSE); }},
                      CloseCase{"Enter", [](HWND h) { driver::Key(h, Qt::Key_Return); }},
                      CloseCase{"Esc", [](HWND h) { driver::Key(h, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

class PopupPlaceTest : public PopupTest, public ::testing::WithParamInterface<bool> {};

// Goes through the settings, the verse file and the main window rather than RunPopup, so the flag
// has to travel from the file to the window.
TEST_P(PopupPlaceTest, CentredOnTheScreenAndTopmostOnlyWhenTheFileAsks)
{
    const bool onTop = GetParam();
    WriteSettings(WriteVerses("a.tum", kPsalm, false, "1", onTop), "0");
    RunMain([&](HWND main) {
        driver::Window(main)->move(0, 0);  // the pop-up is centred on the screen, not on this
        NextPopup([&](HWND h) {
            QWidget* w = driver::Window(h);
            EXPECT_EQ(bool(w->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
            EXPECT_TRUE(w->isVisible());
            // Centred before it is first shown, when the frame it will get is not yet known: allow
            // for half of the frame.
            const QRect frame = w->frameGeometry();
            // Half of what the frame adds on each axis, plus one pixel for rounding. A window 400
            // wide in a frame 408 wide may be off by 8 / 2 + 1 = 5 pixels.
            const QPoint slack((frame.width() - w->width()) / 2 + 1, (frame.height() - w->height()) / 2 + 1);
            const QPoint centre = frame.center();
            const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
            EXPECT_LE(std::abs(centre.x() - screen.x()), slack.x()) << frame.x() << " " << frame.width();
            EXPECT_LE(std::abs(centre.y() - screen.y()), slack.y()) << frame.y() << " " << frame.height();
        });
        // The file's interval is one minute, so this makes the verse due; the action for the
        // pop-up has to be in place by then.
        desktop.Advance(60000);
        // The checks above sit in an action that runs only if the pop-up opens; without this count
        // the test would pass with none of them made.
        EXPECT_EQ(shown.size(), 1u);
        Quit(main, true);
    });
}

INSTANTIATE_TEST_SUITE_P(Popup, PopupPlaceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AlwaysOnTop" : "Ordinary"; });

// ---- steps ----

struct StepCase {
    const char* name;
    int count;
    std::uint32_t from;
    // `shows` needs an entry for each button, since the test reads both lists with the same index.
    std::vector<int> buttons;  // IDC_PREV / IDC_NEXT, clicked in turn
    std::vector<int> shows;    // the index shown after each click
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PopupStepTest : public PopupTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PopupStepTest, StepsWrapAtBothEnds)
{
    const StepCase& c = GetParam();
    const auto verses = Numbered(c.count);
    const std::string path = WriteVerses("a.tum", verses);
    RunPopup(path, verses, c.from, [&](HWND h) {
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            driver::Click(h, c.buttons[i]);
            ExpectShows(h, verses[c.shows[i]]);
        }
        driver::Click(h, IDC_CLOSE);
    });
}

// With three verses from index 1, Next gives 2, wraps to 0 and comes back to 1; Previous gives 0,
// 2, 1. With a single verse each step lands on the verse it left.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupStepTest,
    ::testing::Values(StepCase{"ForwardThroughTheEnd", 3, 1, {IDC_NEXT, IDC_NEXT, IDC_NEXT}, {2, 0, 1}},
                      StepCase{"BackwardThroughTheStart", 3, 1, {IDC_PREV, IDC_PREV, IDC_PREV}, {0, 2, 1}},
                      StepCase{"OneVerseForward", 1, 0, {IDC_NEXT, IDC_NEXT}, {0, 0}},
                      StepCase{"OneVerseBackward", 1, 0, {IDC_PREV, IDC_PREV}, {0, 0}},
                      StepCase{"BackAndForth", 4, 3, {IDC_NEXT, IDC_PREV, IDC_PREV}, {0, 3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the file becomes while the pop-up shows verse `from` of five, and what one step then shows.
struct ChangeCase {
    const char* name;
    std::uint32_t from;
    int button;
    std::function<void(const std::string& path)> change;
    std::string shows;    // the reference shown after the step
    std::string message;  // the message the step gives ("<path>": the file's path); empty: none
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// Replaces the whole file. Binary mode keeps the bytes as given, and the temporary stream closes
// at the end of the statement, so the new content is in place before the next click.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Only builds the change; the test runs it later, with the pop-up open. `count` is captured by
// value because this call has returned by then. The "New " references tell verses read from the
// changed file from those the pop-up opened with.
std::function<void(const std::string&)> Rewrite(int count)
{
    return [count](const std::string& path) { Put(path, VerseFileBytes(Numbered(count, "New "), false, "60")); };
}

class PopupChangeTest : public PopupTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PopupChangeTest, AStepReadsTheFileAsItIsNow)
{
    const ChangeCase& c = GetParam();
    const auto verses = Numbered(5);
    const std::string path = WriteVerses("a.tum", verses);
    std::string message = c.message;
    // The path is known only when the test runs, so the table holds a placeholder; 6 is the length
    // of "<path>".
    if (auto at = message.find("<path>"); at != std::string::npos)
        message.replace(at, 6, path);
    RunPopup(path, verses, c.from, [&](HWND h) {
        c.change(path);
        if (message.empty()) {
            driver::Click(h, c.button);
            EXPECT_EQ(driver::Text(h, IDC_REFERENCE), c.shows);
        } else {
            // Every step fails alike, keeps the verse shown and leaves the index where it was.
            for (int id : {c.button, c.button, IDC_PREV, IDC_NEXT}) {
                // Announced before each click, because the message box comes up during the click.
                desktop.ExpectBox(message.c_str(), IDOK, CString("tumo"));
                driver::Click(h, id);
                ExpectShows(h, verses[c.from]);
            }
            // With the file whole again, one step must land right after the verse the pop-up
            // opened on. Had the failed steps moved the index, the four clicks would not cancel
            // out: they add up to +2 when the case's button is Next and to -2 when it is Previous.
            WriteVerses("a.tum", verses);
            driver::Click(h, IDC_NEXT);
            ExpectShows(h, verses[(c.from + 1) % 5]);
        }
        driver::Click(h, IDC_CLOSE);
    });
}

// When the file has shrunk, the old index can lie at or past its end. Previous then goes to the
// last verse there is: from index 4 in a file of two it shows "New 1", not index 3. Next goes to
// the first. In "ShrunkToTheIndexStepBack" the index equals the new count, the smallest value that
// is out of range.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupChangeTest,
    ::testing::Values(
        ChangeCase{"Edited", 1, IDC_NEXT, Rewrite(3), "New 2", ""},
        ChangeCase{"ShrunkStepBack", 4, IDC_PREV, Rewrite(2), "New 1", ""},
        ChangeCase{"ShrunkToTheIndexStepBack", 2, IDC_PREV, Rewrite(2), "New 1", ""},
        ChangeCase{"ShrunkStepForward", 4, IDC_NEXT, Rewrite(2), "New 0", ""},
        ChangeCase{"ShrunkToOneStepBack", 3, IDC_PREV, Rewrite(1), "New 0", ""},
        ChangeCase{"Deleted", 1, IDC_NEXT, [](const std::string& path) { std::filesystem::remove(path); }, "",
                   "Couldn't open <path>"},
        ChangeCase{"EmptiedToNoVerses", 1, IDC_PREV,
                   [](const std::string& path) { Put(path, VerseFileBytes({}, false, "60")); }, "",
                   "This verse file holds no verses."},
        ChangeCase{"NoLongerAVerseFile", 1, IDC_NEXT, [](const std::string& path) { Put(path, "plain text now"); },
                   "", "Doesn't seem to be a vlid Tumo file."},
        ChangeCase{"CutShort", 3, IDC_NEXT,
                   [](const std::string& path) { Put(path, VerseFileBytes(Numbered(5), false, "60").substr(0, 40)); },
                   "", "The verse file is damaged."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- verses too long to lay out ----

std::string Repeat(const std::string& piece, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Calls the cutting function directly, around both limits. An empty line stands before the note in
// each cut case: a cut within a line adds a break first, while a cut just after a break uses the
// one already there. A break split by the byte limit loses its lone \r. The line cases hold only
// while POPUP_SHOWN_LINES lines of three bytes, and one byte more, fit in POPUP_SHOWN_BYTES;
// otherwise the byte limit would cut first.
TEST(PopupShownText, ShowsAVerseWholeOrItsFirstPartWithANote)
{
    const std::string note = std::string("\r\n") + VERSE_GOES_ON_TEXT;
    const size_t kBytes = POPUP_SHOWN_BYTES, kLines = POPUP_SHOWN_LINES;
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"short", "In the beginning\r\nwas the Word.", "In the beginning\r\nwas the Word."},
        {"empty", "", ""},
        {"as many bytes as are shown", std::string(kBytes, 'a'), std::string(kBytes, 'a')},
        {"one byte more", std::string(kBytes + 1, 'a'), std::string(kBytes, 'a') + "\r\n" + note},
        {"as many lines as are shown", Repeat("a\r\n", kLines), Repeat("a\r\n", kLines)},
        {"the last line without its break", Repeat("a\r\n", kLines - 1) + "a", Repeat("a\r\n", kLines - 1) + "a"},
        {"one line more", Repeat("a\r\n", kLines) + "b", Repeat("a\r\n", kLines) + note},
        {"a line after every character, 1 MB", Repeat("a\r\n", 350000), Repeat("a\r\n", kLines) + note},
        // U+4E2D is three bytes: the cut falls inside the character that straddles the limit.
        {"cut inside a character", std::string(kBytes - 1, 'a') + "\u4E2D\u4E2D",
         std::string(kBytes - 1, 'a') + "\r\n" + note},
        {"cut inside a line break", std::string(kBytes - 1, 'a') + "\r\nb", std::string(kBytes - 1, 'a') + "\r\n" + note},
        {"cut right after a line break", std::string(kBytes - 2, 'a') + "\r\nb", std::string(kBytes - 2, 'a') + "\r\n" + note},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::string(PopupShownText(CString(c.text)).str()), c.shown);
    }
}

// The first showing gets the whole text from RunPopup and the later one reads it from the file, so
// both ways into the pop-up have to cut it.
TEST_F(PopupTest, AVerseTooLongToLayOutShowsItsFirstPartAndSaysItGoesOn)
{
    // Right-to-left, so that the cut text keeps the direction of the verse.
    const std::vector<TestVerse> verses = {{"Long", Repeat("\u05D0\n", 200000)}, {"Short", "one line"}};
    const std::string path = WriteVerses("long.tum", verses);
    RunPopup(path, verses, 0, [&](HWND h) {
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT),
                  Repeat("\u05D0\r\n", POPUP_SHOWN_LINES) + "\r\n" + VERSE_GOES_ON_TEXT);
        // The cast is unchecked: it relies on the verse control being a QPlainTextEdit.
        auto* edit = static_cast<QPlainTextEdit*>(driver::Widget(h, IDC_VERSE_TEXT));
        EXPECT_EQ(edit->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
        driver::Click(h, IDC_NEXT);
        // The short verse must appear whole, with nothing left of the long one or its note.
        ExpectShows(h, verses[1]);
        driver::Click(h, IDC_PREV);  // the step reads the long verse from the file again
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT),
                  Repeat("\u05D0\r\n", POPUP_SHOWN_LINES) + "\r\n" + VERSE_GOES_ON_TEXT);
        driver::Click(h, IDC_CLOSE);
    });
}

} // namespace
