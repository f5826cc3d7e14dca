// The Add From File window: its source file, "<", "<<", DELETE, viewing, CLOSE and CANCEL, and
// the editor's take-over of the collected verses.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

// Only Gen 1:2 has a line break in its text, which the viewing and grouping tests rely on. "light"
// stands in the last three verses, but "the light" only in the last two; the searches below depend
// on that.
const std::vector<TestVerse> kSource = {
    {"Gen 1:1", "In the beginning"},
    {"Gen 1:2", "And the earth\nwas without form"},
    {"Gen 1:3", "Let there be light"},
    {"Gen 1:4", "And God saw the light"},
    {"Gen 1:5", "And God called the light Day"},
};

const std::vector<TestVerse> kOther = {{"Ps 23:1", "The LORD is my shepherd"}, {"Ps 23:2", "He maketh me"}};

using Strings = std::vector<std::string>;

std::vector<std::string> References(const std::vector<TestVerse>& verses)
{
    Strings refs;
    for (const TestVerse& v : verses)
        refs.push_back(v.reference);
    return refs;
}

// ---- opening ----

TEST_F(AddFromFileTest, OpensEmptyAndCancelClosesAtOnceLeavingTheEditorAsItWas)
{
    // RunAddFromFile is told of no change here, so no "Save changes?" is scripted. An editor that
    // took itself for changed would ask, and the unexpected box would fail the test.
    RunAddFromFile([&](HWND h) {
        EXPECT_EQ(driver::Caption(h), "Add From File");
        EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(0));
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(0));
        EXPECT_TRUE(driver::ListItems(h, IDC_SOURCE_LIST).empty());
        EXPECT_TRUE(driver::HasFocus(h, IDC_DESCRIPTION));
        driver::Click(h, IDCANCEL);  // nothing added: no question
    });
}

// The two lists are independent: opening a file replaces the source list, its label and the
// caption, while the collected verses stay.
TEST_F(AddFromFileTest, OpenFillsTheSourceAndASecondFileReplacesItKeepingTheCollected)
{
    const std::string first = WriteVerses("first.tum", kSource);
    const std::string second = WriteVerses("second.tum", kOther);
    const std::string empty = WriteVerses("empty.tum", {});
    RunAddFromFile(
        [&](HWND h) {
            desktop.ExpectFileDialog(std::nullopt);  // the chooser cancelled: nothing changes
            driver::MenuCommand(h, "File", "Open");
            EXPECT_EQ(driver::Caption(h), "Add From File");

            Open(h, first);
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), References(kSource));
            EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(5));
            EXPECT_EQ(driver::Caption(h), first);
            ASSERT_TRUE(desktop.fileDialogs.back().open);

            // Collected from the first file before the second replaces it, so the entry checked
            // below has lost its source by then.
            Pick(h, IDC_SOURCE_LIST, {0});
            driver::Click(h, IDC_ADD_SELECTED);
            Open(h, second);
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), References(kOther));
            EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(2));
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"Gen 1:1"});
            EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(1));

            // A file with no verses is still a valid one: it is taken without a message and
            // empties the source list, unlike the broken files of BadSourceTest.
            Open(h, empty);
            EXPECT_TRUE(driver::ListItems(h, IDC_SOURCE_LIST).empty());
            EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(0));
            EXPECT_EQ(driver::Caption(h), empty);
            driver::Click(h, IDOK);
        },
        true);
}

struct BadSource {
    const char* name;
    std::string bytes;  // empty: no file at all
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

// The file's bytes without the last `cut`. `cut` must not exceed the size: the subtraction would
// wrap, and substr would return the whole, intact file.
std::string Truncated(size_t cut)
{
    const std::string whole = VerseFileBytes(kOther, false, "60");
    return whole.substr(0, whole.size() - cut);
}

// A file whose second text claims `length` bytes while everything else stays as written, so only
// the claim is wrong.
std::string WithTextLength(unsigned length)
{
    // The length is stored with the lowest byte first: 100000 is 0x186A0 and becomes A0 86 01 00
    // in bytes 24 to 27.
    std::string bytes = VerseFileBytes(kOther, false, "60");
    // The second entry's text length, at 8 + 12 + 4.
    for (int i = 0; i < 4; ++i)
        bytes[24 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return bytes;
}

class BadSourceTest : public AddFromFileTest, public ::testing::WithParamInterface<BadSource> {};

// A file that cannot be taken leaves the window as it was: the first file's list, labels and
// caption, and the verses collected from it.
TEST_P(BadSourceTest, LeavesTheWindowAsItWas)
{
    const BadSource& c = GetParam();
    const std::string good = WriteVerses("good.tum", kSource);
    const std::string bad = Path("bad.tum");
    std::string message = "Doesn't seem to be a vlid Tumo file.";
    // Two cases have no bytes, and the name tells them apart. "Missing" writes no file and expects
    // the message with the path; "EmptyFile" writes a file of length 0, which opens but is refused
    // for its content.
    if (c.bytes.empty() && std::string(c.name) == "Missing")
        message = "Couldn't open " + bad;
    else
        WriteFile("bad.tum", c.bytes);
    RunAddFromFile(
        [&](HWND h) {
            // A good file and one collected verse come first, so there is something a
            // half-finished load could spoil.
            Open(h, good);
            Pick(h, IDC_SOURCE_LIST, {1});
            driver::Click(h, IDC_ADD_SELECTED);
            desktop.ExpectBox(CString(message));
            Open(h, bad);
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), References(kSource));
            EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(5));
            EXPECT_EQ(driver::Caption(h), good);
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"Gen 1:2"});
            // Every entry still stands for its verse.
            ExpectView(h, IDC_SOURCE_LIST, 4, kSource[4].text, kSource[4].reference);
            driver::Click(h, IDOK);
        },
        true);
}

// The lengths 8 and 2 are given because a string built from a plain literal ends at its first zero
// byte. Some cases fail at the very start of the file, others only at a length, a count or the
// end, after part of it has been read. The names become part of the test names, where GoogleTest
// allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    AddFromFile, BadSourceTest,
    ::testing::Values(BadSource{"Missing", ""}, BadSource{"EmptyFile", ""},
                      BadSource{"WrongMagic", std::string("\x08\x03\0\0\0\0\0\0", 8)},
                      BadSource{"ShortOfTheMagic", std::string("\x09\x03", 2)},
                      BadSource{"CountBeyondTheFile", VerseFileBytes(kOther, false, "60", false, 1000)},
                      BadSource{"TextLengthBeyondTheFile", WithTextLength(100000)},
                      BadSource{"TrailerCut", Truncated(3)},
                      BadSource{"TextCut", Truncated(20)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- "<" and "<<" ----

TEST_F(AddFromFileTest, AddSelectedTakesThePicksInFileOrderAsOftenAsAsked)
{
    const std::string source = WriteVerses("source.tum", kSource);
    RunAddFromFile(
        [&](HWND h) {
            Open(h, source);
            // Nothing is selected yet, as opening a file selects nothing; the button must say so
            // and add nothing.
            desktop.ExpectBox("You must select a verse to add.");
            driver::Click(h, IDC_ADD_SELECTED);
            EXPECT_TRUE(driver::ListItems(h, IDC_ADD_LIST).empty());

            // Picked as 3, then 0, but the list reports its selection in ascending order, and the
            // verses are added in that order, not in the order of the clicks.
            Pick(h, IDC_SOURCE_LIST, {3, 0});
            EXPECT_EQ(Selected(h, IDC_SOURCE_LIST), (std::vector<int>{0, 3}));
            driver::Click(h, IDC_ADD_SELECTED);
            // The selection survives the first click, so the second adds the same two verses
            // again. Duplicates are kept, which gives 4 entries.
            driver::Click(h, IDC_ADD_SELECTED);
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), (Strings{"Gen 1:1", "Gen 1:4", "Gen 1:1", "Gen 1:4"}));
            EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(4));
            EXPECT_EQ(Selected(h, IDC_SOURCE_LIST), (std::vector<int>{0, 3})) << "the selection stays";
            driver::Click(h, IDOK);
        },
        true);
}

TEST_F(AddFromFileTest, AddGroupedMergesThePicksUnderTheDescription)
{
    const std::string source = WriteVerses("source.tum", kSource);
    RunAddFromFile(
        [&](HWND h) {
            Open(h, source);
            // The description is filled in here and still the box asks for a verse: a missing
            // selection is refused even when the description is there.
            driver::Type(h, IDC_DESCRIPTION, "Creation");
            desktop.ExpectBox("You must select a verse to add.");
            driver::Click(h, IDC_ADD_GROUPED);

            Pick(h, IDC_SOURCE_LIST, {1, 0});
            // Moves the focus away, so that finding it in the description after the refusal proves
            // that the window put it there.
            driver::Type(h, IDC_SEARCH_TEXT, "x");  // the focus leaves the description
            // Ctrl+A and Delete clear "Creation", leaving a selection without a description, the
            // second ground for refusal.
            QTest::keyClick(driver::Widget(h, IDC_DESCRIPTION), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(driver::Widget(h, IDC_DESCRIPTION), Qt::Key_Delete);
            desktop.ExpectBox("You must enter a new description for the grouped verses.");
            driver::Click(h, IDC_ADD_GROUPED);
            EXPECT_TRUE(driver::HasFocus(h, IDC_DESCRIPTION));
            EXPECT_EQ(Selected(h, IDC_SOURCE_LIST), (std::vector<int>{0, 1})) << "a refusal keeps the selection";
            EXPECT_TRUE(driver::ListItems(h, IDC_ADD_LIST).empty());

            driver::Type(h, IDC_DESCRIPTION, "Day one");
            driver::Click(h, IDC_ADD_GROUPED);
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"Day one"});
            EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(1));
            // Success clears the description and the selection, unlike a refusal, which keeps the
            // selection, and unlike the plain add button, which keeps it too.
            EXPECT_EQ(driver::Text(h, IDC_DESCRIPTION), "");
            EXPECT_EQ(Selected(h, IDC_SOURCE_LIST), std::vector<int>{});
            // The texts are joined by a line break in file order, although entry 1 was picked
            // before entry 0. Their references are gone; the description stands in their place.
            ExpectView(h, IDC_ADD_LIST, 0, "In the beginning\nAnd the earth\nwas without form", "Day one");

            // One verse under a description of blanks: its text as it is.
            Pick(h, IDC_SOURCE_LIST, {2});
            // Only an empty description is refused; a single blank counts as one and is kept
            // untrimmed as the caption.
            driver::Type(h, IDC_DESCRIPTION, " ");
            driver::Click(h, IDC_ADD_GROUPED);
            ExpectView(h, IDC_ADD_LIST, 1, "Let there be light", " ");
            driver::Click(h, IDOK);
        },
        true);
}

// ---- DELETE and viewing ----

TEST_F(AddFromFileTest, DeleteAsksAndRemovesThePicksAndCancelStillAsksAfterwards)
{
    const std::string source = WriteVerses("source.tum", kSource);
    RunAddFromFile([&](HWND h) {
        Open(h, source);
        driver::Click(h, IDC_DELETE);  // nothing selected: no question
        Pick(h, IDC_SOURCE_LIST, {0, 1, 2, 3});
        driver::Click(h, IDC_ADD_SELECTED);

        // Two entries with another between them. Removing 1 shifts the old 3 to 2, so a removal
        // that went upwards with unchanged indexes would miss its second entry. Gen 1:1 and Gen
        // 1:3 must remain.
        Pick(h, IDC_ADD_LIST, {3, 1});
        // The first answer is No, and all four entries must still be there.
        desktop.ExpectBox("Delete selected verses?", IDNO, CString("Question"));
        driver::Click(h, IDC_DELETE);
        EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST).size(), 4u);
        EXPECT_EQ(desktop.boxes.back().type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));

        desktop.ExpectBox("Delete selected verses?", IDYES, CString("Question"));
        driver::Click(h, IDC_DELETE);
        EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), (Strings{"Gen 1:1", "Gen 1:3"}));
        EXPECT_EQ(driver::Text(h, IDC_ADD_LIST_LABEL), AddLabel(2));
        // Looks behind the list: after the removal, entry 1 must open the verse Gen 1:3, not
        // merely show its reference.
        ExpectView(h, IDC_ADD_LIST, 1, kSource[2].text, kSource[2].reference);

        // Removes the rest to reach the state the last step needs: an empty list in a window that
        // has had verses added.
        Pick(h, IDC_ADD_LIST, {0, 1});
        desktop.ExpectBox("Delete selected verses?", IDYES, CString("Question"));
        driver::Click(h, IDC_DELETE);
        EXPECT_TRUE(driver::ListItems(h, IDC_ADD_LIST).empty());

        // The list is empty but verses were added: CANCEL asks, and Yes closes without a
        // second question and without adding anything.
        desktop.ExpectBox("Add verses?", IDYES, CString("Question"));
        driver::Click(h, IDCANCEL);
    });
}

TEST_F(AddFromFileTest, DoubleClickShowsTheVerseWithItsLines)
{
    const std::string source = WriteVerses("source.tum", kSource);
    RunAddFromFile([&](HWND h) {
        Open(h, source);
        ExpectView(h, IDC_SOURCE_LIST, 1, "And the earth\nwas without form", "Gen 1:2");
        // MB_OK is 0, so this also says that the box has no icon.
        EXPECT_EQ(desktop.boxes.back().type, static_cast<UINT>(MB_OK));
        // Viewing adds nothing, so CANCEL closes without the question; no box is scripted for it.
        driver::Click(h, IDCANCEL);
    });
}

// ---- closing ----

TEST_F(AddFromFileTest, CloseWithNothingToAddAsksNothingAndLeavesTheEditorUnchanged)
{
    const std::string source = WriteVerses("source.tum", kSource);
    RunAddFromFile([&](HWND h) {
        Open(h, source);
        // IDOK is the CLOSE button, which hands over what was collected. Here that is nothing, so
        // the editor must not count as changed.
        driver::Click(h, IDOK);
    });  // closing the editor asks nothing: it did not change
}

TEST_F(AddFromFileTest, EnterInTheDescriptionOrTheCriteriaActsAsClose)
{
    const std::string source = WriteVerses("source.tum", kSource);
    // The whole way from the main window is walked anew for each of the two edits, so the second
    // round starts from a fresh editor.
    for (const int edit : {IDC_DESCRIPTION, IDC_SEARCH_TEXT}) {
        SCOPED_TRACE(edit);
        RunEditor(
            [&](HWND editor) {
                AddFromFile(editor, [&](HWND h) {
                    Open(h, source);
                    Pick(h, IDC_SOURCE_LIST, {4});
                    driver::Click(h, IDC_ADD_SELECTED);
                    // Typing brings the focus into the edit under test, so the Return that follows
                    // is pressed from there.
                    driver::Type(h, edit, "x");
                    driver::Key(h, Qt::Key_Return);
                });
                // That the verse arrived shows that Return acted as CLOSE: CANCEL would have asked
                // "Add verses?", for which no answer is scripted.
                EXPECT_EQ(driver::ListItems(editor, IDC_VERSE_LIST), Strings{"Gen 1:5"});
            },
            true);
    }
}

// `editorList` serves twice: it is the list the editor must show, and whether it is empty tells
// RunEditor if "Save changes?" must come.
struct CancelCase {
    const char* name;
    int answer;
    Strings editorList;  // what the editor holds afterwards
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelTest : public AddFromFileTest, public ::testing::WithParamInterface<CancelCase> {};

// One verse is collected and CANCEL pressed. Yes hands it over, No drops it, and Cancel goes back
// to the window, which the test must then close itself.
TEST_P(CancelTest, AsksAddVersesAndDoesAsAnswered)
{
    const CancelCase& c = GetParam();
    const std::string source = WriteVerses("source.tum", kSource);
    RunEditor(
        [&](HWND editor) {
            AddFromFile(editor, [&](HWND h) {
                Open(h, source);
                Pick(h, IDC_SOURCE_LIST, {2});
                driver::Click(h, IDC_ADD_SELECTED);
                desktop.ExpectBox("Add verses?", c.answer, CString("Question"));
                driver::Click(h, IDCANCEL);
                // Read from the desktop's record, which outlives the window: after Yes or No the
                // window has already been closed.
                EXPECT_EQ(desktop.boxes.back().type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
                if (c.answer == IDCANCEL) {
                    // ASSERT leaves only this lambda, not the test. It keeps the steps below from
                    // working on a window that has closed.
                    ASSERT_TRUE(driver::IsVisible(h)) << "Cancel keeps the window open";
                    EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"Gen 1:3"});
                    // Closes with CLOSE, which adds the verse without asking. That is why the
                    // Cancel case expects Gen 1:3 in the editor, just as Yes does.
                    driver::Click(h, IDOK);
                }
            });
            EXPECT_EQ(driver::ListItems(editor, IDC_VERSE_LIST), c.editorList);
        },
        !c.editorList.empty());
}

INSTANTIATE_TEST_SUITE_P(AddFromFile, CancelTest,
                         ::testing::Values(CancelCase{"Yes", IDYES, {"Gen 1:3"}}, CancelCase{"No", IDNO, {}},
                                           CancelCase{"Cancel", IDCANCEL, {"Gen 1:3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the editor's take-over ----

// The source is the very file under edit, with a verse chosen and changed in the editor: the
// change survives the take-over, the new verses follow the old in to-add order, and the file
// stays as it was until the editor saves it.
TEST_F(AddFromFileTest, TheEditorKeepsTheEditedVerseAndAppendsTheCollected)
{
    const std::vector<TestVerse> edited = {
        {"One", "first"}, {"Two", "second\nline"}, {"Three", "third"}, {"Four", "fourth"}, {"Five", "fifth"}};
    const std::string path = WriteVerses("edit.tum", edited);
    // The raw bytes, compared again after the window has closed and before the editor saves.
    const std::string before = ReadFile("edit.tum");
    RunEditor(
        [&](HWND editor) {
            Open(editor, path);
            driver::SelectListItem(editor, IDC_VERSE_LIST, 1);
            // The new line goes to the end of the text and is not saved, so the editor and the
            // file now differ in verse "Two".
            driver::Type(editor, IDC_VERSE_TEXT, "\nchanged");
            AddFromFile(editor, [&](HWND h) {
                Open(h, path);
                // Picked as 4, then 1, but collected in file order, so "Two" comes before "Five"
                // at the end of the editor's list.
                Pick(h, IDC_SOURCE_LIST, {4, 1});
                driver::Click(h, IDC_ADD_SELECTED);
                driver::Click(h, IDOK);
            });
            EXPECT_EQ(ReadFile("edit.tum"), before) << "the source is only read";
            EXPECT_EQ(driver::ListItems(editor, IDC_VERSE_LIST),
                      (Strings{"One", "Two", "Three", "Four", "Five", "Two", "Five"}));
            // The take-over leaves no entry selected, while the fields go on showing the verse
            // that was being edited.
            EXPECT_EQ(SendMessage(GetDlgItem(editor, IDC_VERSE_LIST), LB_GETCURSEL), LB_ERR);
            EXPECT_EQ(driver::Text(editor, IDC_LIST_LABEL), "7 Verses:");
            EXPECT_EQ(driver::Text(editor, IDC_VERSE_TEXT), "second\r\nline\r\nchanged") << "the fields keep what they show";

            // Entry 5 is the "Two" that came from the file, so it has the text without "changed":
            // the window reads the file on disk, not what the editor holds.
            driver::SelectListItem(editor, IDC_VERSE_LIST, 5);
            EXPECT_EQ(driver::Text(editor, IDC_VERSE_TEXT), "second\r\nline") << "the editor's line breaks";
            // The original "Two" has kept its edit, although the selection was lost and another
            // verse has been shown in the meantime.
            driver::SelectListItem(editor, IDC_VERSE_LIST, 1);
            EXPECT_EQ(driver::Text(editor, IDC_VERSE_TEXT), "second\r\nline\r\nchanged");

            // The box must be scripted before the command, as Save shows it before it returns.
            // With the file saved, the editor closes without a question, hence the `false` below.
            desktop.ExpectBox(CString(path + "\nsaved successfully."));
            driver::MenuCommand(editor, "File", "Save");
        },
        false);
    std::vector<TestVerse> expected = edited;
    // In the file the lines end in \n alone; the \r\n seen above belongs to the edit field.
    expected[1].text = "second\nline\nchanged";
    // Taken from `edited`, not from `expected`, whose second verse now carries the change; the
    // appended copy must be the unchanged one.
    expected.push_back(edited[1]);
    expected.push_back(edited[4]);
    EXPECT_EQ(ReadBack(path), PairsOf(expected));
}

// ---- picture buttons and tips ----

TEST_F(AddFromFileTest, PictureButtonsTakeTheirPictureSizeAndTheButtonsExplainThemselves)
{
    const std::string source = WriteVerses("source.tum", kSource);
    // Scripted before the main road starts, because the results window opens in the middle of the
    // click on SEARCH and must find its action waiting.
    desktop.OnDialog("Search Results", [&](HWND results) {
        ExpectFurniture(results, {{IDC_CLOSE, 40, 38, ""}, {IDC_ADD_ALL, 0, 0, ""}});
        driver::Click(results, IDC_CLOSE);
    });
    RunAddFromFile([&](HWND h) {
        ExpectFurniture(h,
                        {{IDC_DELETE, 22, 23, "Delete Selected Verse From List."},
                         {IDC_SEARCH, 64, 24, "Search Verses."},
                         {IDOK, 40, 38, "Close and Add Verses."},
                         {IDCANCEL, 40, 38, "Close Without Adding Verses."},
                         {IDC_ADD_SELECTED, 0, 0, "Add Verses to New File."},
                         {IDC_ADD_GROUPED, 0, 0, "Add Grouped Verses to New File."},
                         {IDC_SEARCH_TEXT, 0, 0, ""},
                         {IDC_SOURCE_LIST, 0, 0, ""}});
        Open(h, source);
        // Three of the source verses hold "light", so the search has something to show and the
        // results window opens.
        driver::Type(h, IDC_SEARCH_TEXT, "light");
        driver::Click(h, IDC_SEARCH);
        // The results window was closed without adding a verse, so CANCEL has nothing to ask
        // about.
        driver::Click(h, IDCANCEL);
    });
}

// ---- screen readers ----

// Every edit and list is named by the label beside it; the search criteria, which have none, by
// the SEARCH button under them.
TEST_F(AddFromFileTest, EditsAndListsAreNamedForScreenReaders)
{
    const std::string source = WriteVerses("source.tum", kSource);
    // The accessible name is what Qt hands to a screen reader for the widget.
    const auto name = [](HWND h, int id) { return driver::Widget(h, id)->accessibleName().toStdString(); };
    desktop.OnDialog("Search Results", [&](HWND results) {
        // "the light" is found in Gen 1:4 and Gen 1:5 but not in "Let there be light", hence 2.
        // The list's name carries the count because it is taken from the label.
        EXPECT_EQ(name(results, IDC_RESULTS_LIST), "2 Verses: (double click to add)");
        EXPECT_EQ(name(results, IDC_VERSE_TEXT), "Verse:");
        driver::Click(results, IDC_CLOSE);
    });
    RunAddFromFile([&](HWND h) {
        EXPECT_EQ(name(h, IDC_DESCRIPTION), "Description: (only for grouped verses)");
        EXPECT_EQ(name(h, IDC_ADD_LIST), AddLabel(0));
        // No label belongs to this edit, so the text of the button has to serve.
        EXPECT_EQ(name(h, IDC_SEARCH_TEXT), "Search");
        // Opening the file changes the label from 0 to 5 verses; a name set once when the window
        // opened would now be out of date.
        Open(h, source);
        EXPECT_EQ(name(h, IDC_SOURCE_LIST), AddLabel(5)) << "the name follows the label";
        driver::Type(h, IDC_SEARCH_TEXT, "the light");
        driver::Click(h, IDC_SEARCH);
        driver::Click(h, IDCANCEL);
    });
}

} // namespace
