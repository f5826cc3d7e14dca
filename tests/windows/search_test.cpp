// The search of the Add From File window and its Search Results window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the Add From File window through its controls: a test types criteria, presses SEARCH and
// checks what the results window or a message box shows. SearchTest writes these verses to a file
// before each test, and the tests name them by reference or by their place here, counted from 0.
// Expected boxes and the handler for the results window are set up first, because both come up
// while the click on SEARCH is still being handled. Picks made in the results window then turn up
// in the add list of the window below, where the tests check them.
const std::vector<TestVerse> kSource = {
    {"Gen 1:3", "Let there be light"},
    {"Gen 1:4", "And God saw the light,\nthat it was good"},
    {"Light", "darkness"},  // the word only in the reference
    {"Gen 1:5", "God called the LIGHT Day"},
    {"Apples", "\u00C4pfel und \u00E4PFEL"},           // Äpfel und äPFEL
    {"Works", "\u0152UVRE \u0153uvre \u0160vejk"},    // ŒUVRE œuvre Švejk
    {"Signs", "3 \u00F7 4, why? \u0178"},              // 3 ÷ 4, why? Ÿ
    {"John 1:1", "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F66\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2"},  // Ἐν ἀρχῇ ἦν ὁ λόγος
    {"Genesis 1:1 ru", "\u0412 \u043D\u0430\u0447\u0430\u043B\u0435 \u0441\u043E\u0442\u0432\u043E\u0440\u0438\u043B "
                       "\u0411\u043E\u0433"},                     // В начале сотворил Бог
    {"Genesis 1:1 he", "\u05D1\u05B8\u05BC\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD"},  // בָּרָא אֱלֹהִים
    {"Jing Ye Si", "\u5E8A\u524D\u660E\u6708\u5149"},            // 床前明月光
    {"Kelvin", "at 273 \u212A"},                                   // the Kelvin sign
    {"1611", "Je\u017Fus Chri\u017Ft"},                           // with long s
};

// The number is the count of matches, so three of them give "3 Verses: (double click to add)".
std::string ResultsLabel(int count) { return std::to_string(count) + " Verses: (double click to add)"; }

class SearchTest : public AddFromFileTest {
protected:
    // Types `criteria` and presses SEARCH.
    void Search(HWND h, const std::string& criteria)
    {
        driver::Type(h, IDC_SEARCH_TEXT, criteria);
        driver::Click(h, IDC_SEARCH);
    }
    // The same for criteria given in UTF-8, which may hold what Windows-1252 lacks: each
    // character comes as the key event a keyboard layout sends for it.
    void SearchUtf8(HWND h, const char* criteria)
    {
        QWidget* edit = driver::Widget(h, IDC_SEARCH_TEXT);
        edit->setFocus(Qt::MouseFocusReason);
        // QString holds UTF-16, so this sends one press and one release for each 16-bit unit. The
        // criteria used here need one unit per character; a character above U+FFFF would arrive as
        // two halves.
        for (const QChar c : QString::fromUtf8(criteria)) {
            // A line edit inserts the text that the event carries, so the key code can stay
            // unknown for any script.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
        // Shows that the keys arrived before the search is judged. ASSERT_EQ leaves only this
        // function, so on a failure SEARCH is not pressed, but the calling test goes on.
        ASSERT_EQ(qobject_cast<QLineEdit*>(edit)->text(), QString::fromUtf8(criteria));
        driver::Click(h, IDC_SEARCH);
    }
    void SetUp() override
    {
        AddFromFileTest::SetUp();
        m_source = WriteVerses("source.tum", kSource);
    }
    std::string m_source;
};

// ---- refusals ----

TEST_F(SearchTest, RefusesEmptyCriteriaAndAWindowWithoutVerses)
{
    // A valid file with no verses, for the second round of the loop below.
    const std::string empty = WriteVerses("empty.tum", {});
    RunAddFromFile([&](HWND h) {
        desktop.ExpectBox("You must enter some search criteria.");
        driver::Click(h, IDC_SEARCH);
        EXPECT_TRUE(driver::HasFocus(h, IDC_SEARCH_TEXT));

        // The same refusal must come with no file opened at all and with a file opened that holds
        // no verses. The criteria are not empty here, so the first refusal cannot hide the second.
        for (const bool opened : {false, true}) {
            if (opened)
                Open(h, empty);
            driver::Type(h, IDC_DESCRIPTION, "d");
            desktop.ExpectBox("No verses to search. You must open a verse file first.");
            Search(h, "light");
            EXPECT_TRUE(driver::HasFocus(h, IDC_SEARCH_TEXT));
        }
        driver::Click(h, IDCANCEL);
    });
    // A refusal must stop before the results window; an opened and quickly closed one would still
    // be in this list.
    EXPECT_EQ(std::count(desktop.dialogsOpened.begin(), desktop.dialogsOpened.end(), CString("Search Results")), 0);
}

// ---- what matches ----

struct MatchCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from the others.
    const char* name;
    const char* criteria;  // as typed, UTF-8
    Strings matches;  // references, in source order; none: "No matches found."
};
// GoogleTest finds this by argument type and prints the name in its reports; without it the raw
// bytes of the struct would be shown.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchTest : public SearchTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchTest, FindsTheTextsThatHoldTheCriteriaInAnyCase)
{
    const MatchCase& c = GetParam();
    if (c.matches.empty()) {
        // An empty match list means a box in place of the results window, so no handler for that
        // window is set on this path.
        desktop.ExpectBox("No matches found.");
    } else {
        desktop.OnDialog("Search Results", [&](HWND results) {
            // Compares the whole list, so a missing match, an extra one or a changed order fails
            // the test.
            EXPECT_EQ(driver::ListItems(results, IDC_RESULTS_LIST), c.matches);
            EXPECT_EQ(driver::Text(results, IDC_LIST_LABEL), ResultsLabel(static_cast<int>(c.matches.size())));
            driver::Click(results, IDC_CLOSE);
        });
    }
    RunAddFromFile([&](HWND h) {
        Open(h, m_source);
        SearchUtf8(h, c.criteria);
        // Searching must not filter the source list: all 13 verses are still there afterwards.
        EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST).size(), kSource.size()) << "the source stays";
        driver::Click(h, IDCANCEL);  // nothing was picked: no question
    });
}

// Some rows guard against near misses. "light " finds only Gen 1:5, because Gen 1:3 ends with the
// word and Gen 1:4 has a comma after it. The signs × and ÷ lie 0x20 apart in Windows-1252, just as
// many capitals and small letters do, yet they are not a pair. With "whyλ", a λ turned into "?"
// for want of a Windows-1252 code would wrongly find "why?". The capital Σ must find ς as well as
// σ, and the Kelvin sign and the long s match plain k and s.
INSTANTIATE_TEST_SUITE_P(
    Search, MatchTest,
    ::testing::Values(
        MatchCase{"CapitalsMatchAnyCaseButNotTheReference", "LiGHT", {"Gen 1:3", "Gen 1:4", "Gen 1:5"}},
        MatchCase{"InsideAWord", "arkn", {"Light"}},
        MatchCase{"ATrailingBlankCounts", "light ", {"Gen 1:5"}},
        MatchCase{"NotAcrossALineBreak", "light, that", {}},
        MatchCase{"TheReferenceIsNotSearched", "gen", {}},
        MatchCase{"Windows1252Umlauts", "äpfel und Äpfel", {"Apples"}},
        MatchCase{"Windows1252Ligatures", "œuvre ŒUVRE švejk", {"Works"}},
        MatchCase{"YDiaeresis", "ÿ", {"Signs"}},
        MatchCase{"TimesIsNotDivide", "×", {}},
        MatchCase{"AQuestionMarkIsItself", "why?", {"Signs"}},
        MatchCase{"ACharacterNoTextHoldsMatchesNothing", "whyλ", {}},
        MatchCase{"GreekCapitalsFindTheFinalSigma", "ΛΌΓΟΣ", {"John 1:1"}},
        MatchCase{"GreekWithBreathings", "ἀρχῇ", {"John 1:1"}},
        MatchCase{"CyrillicCapitals", "БОГ", {"Genesis 1:1 ru"}},
        MatchCase{"CyrillicSmall", "сотворил бог", {"Genesis 1:1 ru"}},
        MatchCase{"HebrewWithPoints", "אֱלֹהִים", {"Genesis 1:1 he"}},
        MatchCase{"HebrewPointsCount", "אלהים", {}},
        MatchCase{"Chinese", "明月", {"Jing Ye Si"}},
        MatchCase{"KelvinSignIsK", "273 k", {"Kelvin"}},
        MatchCase{"LongSIsS", "JESUS", {"1611"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the results window ----

TEST_F(SearchTest, ResultsShowTheTextAndHandBackEveryPickInOrder)
{
    // The handler works on the three matches for "light": 0 is Gen 1:3, 1 is Gen 1:4 and 2 is Gen
    // 1:5.
    desktop.OnDialog("Search Results", [&](HWND results) {
        EXPECT_EQ(driver::Caption(results), "Search Results");
        EXPECT_EQ(driver::Text(results, IDC_VERSE_TEXT), "");
        driver::SelectListItem(results, IDC_RESULTS_LIST, 1);
        // The text control gives line ends as "\r\n", though the verse holds a plain "\n"; the
        // view checked further down has "\n" again.
        EXPECT_EQ(driver::Text(results, IDC_VERSE_TEXT), "And God saw the light,\r\nthat it was good");
        auto* text = qobject_cast<QPlainTextEdit*>(driver::Widget(results, IDC_VERSE_TEXT));
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isReadOnly());

        // Five picks in all: three from ADD ALL, then Gen 1:5 twice more. Duplicates are kept, so
        // the second double click gets the same message as the first.
        desktop.ExpectBox("All Verses Added.");
        driver::Click(results, IDC_ADD_ALL);
        desktop.ExpectBox("Added Gen 1:5");
        driver::DoubleClickListItem(results, IDC_RESULTS_LIST, 2);
        desktop.ExpectBox("Added Gen 1:5");
        driver::DoubleClickListItem(results, IDC_RESULTS_LIST, 2);
        driver::Click(results, IDC_CLOSE);
    });
    RunAddFromFile(
        [&](HWND h) {
            Open(h, m_source);
            // Index 6 is "Signs". It is added before the search to show that picks go behind what
            // the list already holds: 1 + 3 + 2 makes the 6 verses of the label.
            Pick(h, IDC_SOURCE_LIST, {6});
            driver::Click(h, IDC_ADD_SELECTED);
            Search(h, "LIGHT");
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST),
                      (Strings{"Signs", "Gen 1:3", "Gen 1:4", "Gen 1:5", "Gen 1:5", "Gen 1:5"}));
            EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), "6 Verses: (double click to view)");
            EXPECT_EQ(Selected(h, IDC_SOURCE_LIST), std::vector<int>{6}) << "the source keeps its selection";
            // Row 2 of the add list is Gen 1:4, which came by way of the search; its text must
            // have come along with its reference.
            ExpectView(h, IDC_ADD_LIST, 2, "And God saw the light,\nthat it was good", "Gen 1:4");

            // The stored criteria are in lower case; the next Open writes them back.
            EXPECT_EQ(driver::Text(h, IDC_SEARCH_TEXT), "LIGHT");
            Open(h, m_source);
            EXPECT_EQ(driver::Text(h, IDC_SEARCH_TEXT), "light");
            driver::Click(h, IDOK);
        },
        true);
    // Adding copies verses out of the source, so its file must still hold the full number.
    EXPECT_EQ(ReadBack(m_source).size(), kSource.size());
}

struct EndCase {
    const char* name;
    bool pick;
    bool escape;  // Esc; otherwise CLOSE
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class ResultsEndTest : public SearchTest, public ::testing::WithParamInterface<EndCase> {};

// Picks are handed back however the results window ends, and they count as verses added: CANCEL
// asks before it drops them. Without picks nothing changes and CANCEL asks nothing.
TEST_P(ResultsEndTest, PicksSurviveTheEndAndCancelAsksForThem)
{
    const EndCase& c = GetParam();
    // Set before the window is opened, since the handler has to be in place when the search brings
    // up the results.
    desktop.OnDialog("Search Results", [&](HWND results) {
        if (c.pick) {
            desktop.ExpectBox("Added Gen 1:4");
            // Row 1 of the results is Gen 1:4, the second match for "light".
            driver::DoubleClickListItem(results, IDC_RESULTS_LIST, 1);
        }
        if (c.escape)
            driver::Key(results, Qt::Key_Escape);
        else
            driver::Click(results, IDC_CLOSE);
    });
    RunAddFromFile([&](HWND h) {
        Open(h, m_source);
        Search(h, "light");
        // Read right after the results window has closed: one pick gives one row and no pick
        // leaves the list empty, whichever way the window ended.
        EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), c.pick ? Strings{"Gen 1:4"} : Strings{});
        EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(c.pick ? 1 : 0));
        // The question is expected only with a pick. IDNO is the answer given to it, which drops
        // the verse and lets the window close.
        if (c.pick)
            desktop.ExpectBox("Add verses?", IDNO, CString("Question"));
        driver::Click(h, IDCANCEL);
    });
}

// Both ways out are tried with a pick; the run without one uses CLOSE.
INSTANTIATE_TEST_SUITE_P(Search, ResultsEndTest,
                         ::testing::Values(EndCase{"PickThenClose", true, false}, EndCase{"PickThenEsc", true, true},
                                           EndCase{"NoPick", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
