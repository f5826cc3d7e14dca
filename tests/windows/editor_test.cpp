// The verse file editor, run as the user runs it: from the main window's File > Setup.
#include <gtest/gtest.h>

#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/versefile.h"
#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

// The test cases script the desktop before they act: the editor is picked out by this caption, and
// a box or file dialog gets its answer queued ahead of the click or menu command that raises it.
// Queuing it afterwards would be too late, because that command has already run into the box.
const char kEditor[] = "Verses File Setup";
// Asked before New, Open, Close, or a quit from the tray would drop changes. Yes saves first, No
// goes on without saving, and Cancel leaves the editor as it was.
const char kSaveQuestion[] = "Save changes?";
// Shown by ADD when either field is empty. A Yes to the save question raises it too when just one
// field is typed, because Yes adds the typed verse before it saves.
const char kFillInBoth[] = "You must fill in a reference and a verse before you can add.";

// Reduces verses to their references in file order, so a test about order or membership can
// compare a short list and leave the texts out.
std::vector<std::string> References(const std::vector<TestVerse>& verses)
{
    std::vector<std::string> refs;
    for (const TestVerse& v : verses)
        refs.push_back(v.reference);
    return refs;
}

// BM_GETCHECK yields BST_CHECKED or BST_UNCHECKED here; the cast narrows the LRESULT so that it
// compares with those constants as an int.
int Check(HWND h, int id) { return static_cast<int>(SendMessage(GetDlgItem(h, id), BM_GETCHECK)); }
// Gives the zero-based row of the chosen verse, or LB_ERR when no row is chosen, which is the
// state after ADD, NEW, DELETE and Open.
int Selected(HWND h) { return static_cast<int>(SendMessage(GetDlgItem(h, IDC_VERSE_LIST), LB_GETCURSEL)); }

// Shared steps for the editor tests. The helpers that raise a box or file dialog queue its answer
// first and only then issue the command, and new helpers have to keep that order.
class EditorTest : public WindowTest {
protected:
    // Runs the editor from the main window's File > Setup; `action` runs inside it and closes it.
    // An editor the action leaves open fails the test and is ended without its question.
    void RunEditor(std::function<void(HWND)> action)
    {
        // The steps nest: RunMain hands over the main window, the menu command opens the modal
        // editor, and the scripted action runs inside it. Control comes back to the line after the
        // menu command once the editor has closed, so checks on saved files belong after
        // RunEditor.
        RunMain([&](HWND main) {
            // The action has to be registered before the menu command below, which does not return
            // while the editor is up. It is captured by value, so the stored callback holds its
            // own copy.
            desktop.OnDialog(kEditor, [action](HWND h) {
                action(h);
                // A failed ASSERT_ inside the action returns from the action alone, with the
                // editor still up. This catches that case as well as a forgotten close, so the run
                // ends with a failure and does not hang in the modal loop.
                if (driver::IsVisible(h)) {
                    ADD_FAILURE() << "the editor is still open";
                    // EndDialog is called directly because the Close button could raise the save
                    // question, for which no answer would be queued here.
                    static_cast<CDialog*>(CWnd::FromHandle(h))->EndDialog(IDCANCEL);
                }
            });
            driver::MenuCommand(main, "&File", "Setup");
            Quit(main, false);
        });
    }

    // Picks from the editor's own menu, whose title has no ampersand, unlike the main window's
    // "&File".
    static void File(HWND h, const char* item) { driver::MenuCommand(h, "File", item); }

    // Types into both fields and presses ADD. Typing goes on from what a field already holds, so
    // this relies on the fields being empty; a successful ADD empties them, which is what lets
    // calls follow one another. A refused ADD keeps the text.
    static void AddVerse(HWND h, const std::string& reference, const std::string& text)
    {
        driver::Type(h, IDC_REFERENCE, reference);
        driver::Type(h, IDC_VERSE_TEXT, text);
        driver::Click(h, IDC_ADD);
    }

    // Replaces the whole text of an edit, as a user selecting it all and typing does.
    static void Retype(HWND h, int id, const std::string& text)
    {
        // The keys go to the control that has the focus, so the focus must be set before Ctrl+A.
        // With an empty text the call simply clears the field, as the tests for an empty reference
        // and empty minutes do.
        driver::Widget(h, id)->setFocus();
        driver::Key(h, Qt::Key_A, Qt::ControlModifier);
        driver::Key(h, Qt::Key_Delete);
        driver::Type(h, id, text);
    }

    // For a save that succeeds: it queues the chosen path and then the success box. A test of a
    // cancelled or failing save queues its own answers, because the success box would not come.
    void SaveAs(HWND h, const std::string& path)
    {
        desktop.ExpectFileDialog(CString(path));
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        File(h, "Save As");
    }

    // A successful open shows no box, so just the file dialog is queued. If the editor has unsaved
    // changes, the caller must queue an answer to the save question before calling this.
    void Open(HWND h, const std::string& path)
    {
        desktop.ExpectFileDialog(CString(path));
        File(h, "Open");
    }

    // Doubles as a check that the editor counts as changed, since the question is expected. IDNO
    // ends the editor without writing; IDCANCEL would leave it open.
    void CloseAsking(HWND h, int answer)
    {
        desktop.ExpectBox(kSaveQuestion, answer, CString("Question"));
        driver::Click(h, IDC_CLOSE);
    }

    // A, B and C with texts a, b and c, added one after the other.
    static void AddABC(HWND h)
    {
        // Leaves rows 0, 1 and 2 filled, empty fields, no chosen row and an editor that counts as
        // changed, so a test starting here must save or answer the question at the end.
        AddVerse(h, "A", "a");
        AddVerse(h, "B", "b");
        AddVerse(h, "C", "c");
    }
};

// ---- the window ----

TEST_F(EditorTest, AFreshWindowIsEmptyInOrderOnTopEverySixtyMinutesAndClosesWithoutAsking)
{
    // These are the values of an editor with no file. Later tests lean on them: a file or a step
    // that should alter an option uses something other than in order, on top and 60 minutes, so
    // that a reset would show.
    RunEditor([&](HWND h) {
        EXPECT_EQ(driver::Caption(h), kEditor);
        EXPECT_TRUE(driver::ListItems(h, IDC_VERSE_LIST).empty());
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "0 Verses:");
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_ALWAYS_ON_TOP), BST_CHECKED);
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "60");
        EXPECT_TRUE(driver::HasFocus(h, IDC_REFERENCE));
        driver::SavePng(h, "editor-fresh");
        driver::Click(h, IDC_CLOSE);  // no question: nothing was changed
    });
}

TEST_F(EditorTest, EscAndTheCloseBoxCloseItAndEnterDoesNothingButBreakTheVerseLine)
{
    RunEditor([&](HWND h) {
        // Enter is the usual default-button key of a dialog, so it is tried in a plain edit, the
        // number field and the list. The window has to survive it in all three.
        for (int id : {IDC_REFERENCE, IDC_MINUTES, IDC_VERSE_LIST}) {
            driver::Widget(h, id)->setFocus();
            driver::Key(h, Qt::Key_Return);
            EXPECT_TRUE(driver::IsVisible(h)) << "Enter in control " << id;
        }
        // The multi-line field keeps the focus after the first Type, so Enter lands there as a
        // line break. The control reports it as \r\n, while the verse files hold a single \n.
        driver::Type(h, IDC_VERSE_TEXT, "one");
        driver::Key(h, Qt::Key_Return);
        driver::Type(h, IDC_VERSE_TEXT, "two");
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "one\r\ntwo");
        // The two ways out are tried in turn: Esc with Cancel must leave the window up, so that
        // the close box can raise the same question again and be answered No.
        desktop.ExpectBox(kSaveQuestion, IDCANCEL);
        driver::Key(h, Qt::Key_Escape);
        EXPECT_TRUE(driver::IsVisible(h)) << "Cancel keeps the window open";
        desktop.ExpectBox(kSaveQuestion, IDNO);
        driver::CloseBox(h);
    });
}

TEST_F(EditorTest, TheMinutesFieldTakesThreeDigitsAtMost)
{
    RunEditor([&](HWND h) {
        // The letters are dropped and the fourth digit is refused: from 1, a, 2, b, 3, 4 the field
        // takes 1, 2 and 3, giving "123".
        Retype(h, IDC_MINUTES, "1a2b34");
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "123");
        CloseAsking(h, IDNO);  // typing the minutes is a change
    });
}

// ---- ADD, NEW and choosing ----

struct HalfVerse {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters and digits.
    const char* name;
    const char* reference;
    const char* text;
};

class AddRefusedTest : public EditorTest, public ::testing::WithParamInterface<HalfVerse> {};

// Runs once for each way a field can be missing. A refused ADD must not touch the list, its count
// or the typed text, and it puts the focus in the reference field even when it is the verse that
// is missing.
TEST_P(AddRefusedTest, KeepsTheFieldsAndAddsNothing)
{
    const HalfVerse c = GetParam();
    RunEditor([&](HWND h) {
        desktop.ExpectBox(kFillInBoth, IDOK, CString("tumo"));
        AddVerse(h, c.reference, c.text);
        EXPECT_TRUE(driver::ListItems(h, IDC_VERSE_LIST).empty());
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "0 Verses:");
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), c.reference);
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), c.text);
        EXPECT_TRUE(driver::HasFocus(h, IDC_REFERENCE));
        // Text typed into one field alone already counts as a change, so those two cases raise the
        // save question. With both fields empty nothing was changed, and an answer queued for a
        // question that never comes would be wrong.
        if (*c.reference || *c.text)
            CloseAsking(h, IDNO);
        else
            driver::Click(h, IDC_CLOSE);
    });
}

INSTANTIATE_TEST_SUITE_P(Editor, AddRefusedTest,
                         ::testing::Values(HalfVerse{"NoText", "John 3:16", ""}, HalfVerse{"NoReference", "", "For God"},
                                           HalfVerse{"Neither", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AddAppendsEmptiesTheFieldsAndCountsAsAChange)
{
    RunEditor([&](HWND h) {
        // The second call also proves that the first one emptied the fields; otherwise the second
        // reference would come out as "AB".
        AddVerse(h, "A", "a");
        AddVerse(h, "B", "b");
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "2 Verses:");
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), "");
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "");
        EXPECT_EQ(Selected(h), LB_ERR);
        EXPECT_TRUE(driver::HasFocus(h, IDC_REFERENCE));
        CloseAsking(h, IDNO);  // the added verses are not lost silently
    });
}

// ADD does two things while a row is chosen: it writes the fields back to that row, then appends
// the fields as a new verse. One verse {A, a} edited to "changed" therefore ends as two rows of
// {A, changed}, not as the old text plus the new one.
TEST_F(EditorTest, AddWithAVerseChosenCommitsItAndAppendsACopy)
{
    const std::string path = Path("copy.tum");
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        driver::SelectListItem(h, IDC_VERSE_LIST, 0);
        Retype(h, IDC_VERSE_TEXT, "changed");
        driver::Click(h, IDC_ADD);
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), (std::vector<std::string>{"A", "A"}));
        EXPECT_EQ(Selected(h), LB_ERR);
        SaveAs(h, path);
        driver::Click(h, IDC_CLOSE);
    });
    // The list shows references alone, so the committed text can be checked only in the written
    // file.
    EXPECT_EQ(ReadVerseFileBack(path).verses, (std::vector<TestVerse>{{"A", "changed"}, {"A", "changed"}}));
}

// Fields are written back to the chosen row when the choice moves on. Row 1 gets its new reference
// and text when row 2 is chosen, and row 2 gets "c2" when NEW is pressed; the saved file then
// shows both edits beside the untouched row 0.
TEST_F(EditorTest, ChoosingAVerseShowsItAndCommitsTheOneBefore)
{
    const std::string path = Path("chosen.tum");
    RunEditor([&](HWND h) {
        AddABC(h);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), "B");
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "b");
        Retype(h, IDC_REFERENCE, "");  // an empty reference is kept as it is
        Retype(h, IDC_VERSE_TEXT, "b1\nb2");
        driver::SelectListItem(h, IDC_VERSE_LIST, 2);
        // The middle row turning blank shows that the commit also refreshes the list, and that it
        // hit row 1 and not the newly chosen row 2.
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), (std::vector<std::string>{"A", "", "C"}));
        EXPECT_EQ(Selected(h), 2);
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "c");
        // NEW commits the chosen verse, empties the fields and chooses nothing.
        Retype(h, IDC_VERSE_TEXT, "c2");
        driver::Click(h, IDC_NEW);
        EXPECT_EQ(Selected(h), LB_ERR);
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "");
        EXPECT_TRUE(driver::HasFocus(h, IDC_REFERENCE));
        SaveAs(h, path);
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(ReadVerseFileBack(path).verses, (std::vector<TestVerse>{{"A", "a"}, {"", "b1\nb2"}, {"C", "c2"}}));
}

TEST_F(EditorTest, ChoosingAVerseWithoutTypingStillAsksOnClose)
{
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        // The file has no name yet, so Save behaves like Save As and asks for one. The save clears
        // the change mark, which leaves the choosing below as the sole cause of the question.
        desktop.ExpectFileDialog(Path("a.tum"));
        desktop.ExpectBox(CString(Path("a.tum") + "\nsaved successfully."));
        File(h, "Save");
        driver::SelectListItem(h, IDC_VERSE_LIST, 0);
        CloseAsking(h, IDNO);
    });
}

// ---- the moves ----

struct MoveCase {
    // Each case starts from A, B, C: choose a row, press one move button, then compare the order
    // and the row that is chosen afterwards.
    const char* name;
    int select;  // -1: none
    int button;
    std::vector<std::string> after;
    // The choice goes with the verse, not with the row number, so after a move this is the verse's
    // new index; LB_ERR stands where nothing was chosen.
    int selectedAfter;
};

class MoveTest : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

// A move that has nowhere to go, or no verse to move, leaves order and choice alone and raises no
// box. The close still asks in every case, because the three added verses are unsaved.
TEST_P(MoveTest, MovesTheChosenVerseAndFollowsIt)
{
    const MoveCase c = GetParam();
    RunEditor([&](HWND h) {
        AddABC(h);
        if (c.select >= 0)
            driver::SelectListItem(h, IDC_VERSE_LIST, c.select);
        driver::Click(h, c.button);  // a move that cannot be made shows no message
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), c.after);
        EXPECT_EQ(Selected(h), c.selectedAfter);
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "3 Verses:");
        CloseAsking(h, IDNO);
    });
}

// In BottomOnA the verse at row 0 goes to row 2 and the two below it close up, so A, B, C becomes
// B, C, A with row 2 chosen. The first four cases move a verse; the other six must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Editor, MoveTest,
    ::testing::Values(MoveCase{"UpOnB", 1, IDC_UP, {"B", "A", "C"}, 0}, MoveCase{"DownOnA", 0, IDC_DOWN, {"B", "A", "C"}, 1},
                      MoveCase{"TopOnC", 2, IDC_TOP, {"C", "A", "B"}, 0}, MoveCase{"BottomOnA", 0, IDC_BOTTOM, {"B", "C", "A"}, 2},
                      MoveCase{"UpOnFirst", 0, IDC_UP, {"A", "B", "C"}, 0}, MoveCase{"TopOnFirst", 0, IDC_TOP, {"A", "B", "C"}, 0},
                      MoveCase{"DownOnLast", 2, IDC_DOWN, {"A", "B", "C"}, 2},
                      MoveCase{"BottomOnLast", 2, IDC_BOTTOM, {"A", "B", "C"}, 2},
                      MoveCase{"UpWithNothingChosen", -1, IDC_UP, {"A", "B", "C"}, LB_ERR},
                      MoveCase{"BottomWithNothingChosen", -1, IDC_BOTTOM, {"A", "B", "C"}, LB_ERR}),
    [](const auto& info) { return std::string(info.param.name); });

// An uncommitted edit must stay tied to its verse when the rows shift. B is edited at row 1 and
// moved to row 0; choosing C then commits the edit. Had the commit gone to the old row 1, A would
// have received "b changed".
TEST_F(EditorTest, AnEditFollowsItsVerseThroughAMove)
{
    const std::string path = Path("moved.tum");
    RunEditor([&](HWND h) {
        AddABC(h);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        Retype(h, IDC_VERSE_TEXT, "b changed");
        driver::Click(h, IDC_UP);
        driver::SelectListItem(h, IDC_VERSE_LIST, 2);
        SaveAs(h, path);
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(ReadVerseFileBack(path).verses, (std::vector<TestVerse>{{"B", "b changed"}, {"A", "a"}, {"C", "c"}}));
}

// Choosing a verse is itself a change, so the file is saved after the choice and before the move.
// The question at the end can then come from the move alone.
TEST_F(EditorTest, AMoveOfASavedFileIsAChange)
{
    const std::string path = WriteVerses("abc.tum", {{"A", "a"}, {"B", "b"}});
    RunEditor([&](HWND h) {
        Open(h, path);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        File(h, "Save");
        driver::Click(h, IDC_TOP);
        // The file has a name, so Yes writes straight to it: the success box follows the question
        // with no file dialog in between.
        desktop.ExpectBox(kSaveQuestion, IDYES, CString("Question"));
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(References(ReadVerseFileBack(path).verses), (std::vector<std::string>{"B", "A"}));
}

// ---- DELETE ----

TEST_F(EditorTest, DeleteWithNothingChosenIsRefused)
{
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        desktop.ExpectBox("You must select a verse to delete.", IDOK, CString("tumo"));
        driver::Click(h, IDC_DELETE);
        // The refusal leaves the list as it was; the question below is for the verse added at the
        // start.
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), std::vector<std::string>{"A"});
        CloseAsking(h, IDNO);
    });
}

TEST_F(EditorTest, DeleteAnsweredNoChangesNothing)
{
    RunEditor([&](HWND h) {
        AddABC(h);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        // This edit is still uncommitted when DELETE is pressed, so the test also shows that a No
        // answer neither drops the text in the field nor loses the choice.
        Retype(h, IDC_VERSE_TEXT, "pending");
        desktop.ExpectBox("Delete B", IDNO, CString("Question"));
        driver::Click(h, IDC_DELETE);
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(Selected(h), 1);
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "pending");
        CloseAsking(h, IDNO);
    });
}

TEST_F(EditorTest, DeleteRemovesTheVerseAndKeepsTheOptionsAsTheyAre)
{
    // The middle verse has no reference, which makes the question end right after "Delete " and
    // shows that a nameless verse can still be deleted.
    const std::string path = WriteVerses("abc.tum", {{"A", "a"}, {"", "nameless"}, {"C", "c"}});
    const std::string saved = Path("saved.tum");
    RunEditor([&](HWND h) {
        Open(h, path);
        // The options are altered before the delete, to values unlike a fresh window's 60 minutes
        // and in order, so that a delete which reset the controls would be noticed on screen and
        // in the saved file.
        Retype(h, IDC_MINUTES, "7");
        driver::Click(h, IDC_RANDOM_ORDER);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        desktop.ExpectBox("Delete ", IDYES, CString("Question"));  // the stored reference, empty here
        driver::Click(h, IDC_DELETE);
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(Selected(h), LB_ERR);
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), "");
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "");
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "2 Verses:");
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "7");
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        SaveAs(h, saved);
        driver::Click(h, IDC_CLOSE);
    });
    const VerseFileContents contents = ReadVerseFileBack(saved);
    EXPECT_EQ(References(contents.verses), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(GetMinutesText(contents.options), "7");
    EXPECT_EQ(contents.options.randomOrder, 1);
}

TEST_F(EditorTest, DeletingTheOnlyVerseLeavesAnEmptyListAndAChange)
{
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        driver::SelectListItem(h, IDC_VERSE_LIST, 0);
        // The box is matched here without its caption, which is optional.
        desktop.ExpectBox("Delete A", IDYES);
        driver::Click(h, IDC_DELETE);
        EXPECT_TRUE(driver::ListItems(h, IDC_VERSE_LIST).empty());
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "0 Verses:");
        CloseAsking(h, IDNO);
    });
}

// ---- saving ----

TEST_F(EditorTest, TheExampleVerseIsWrittenByteForByte)
{
    const std::string path = Path("example.tum");
    RunEditor([&](HWND h) {
        // Typed by hand and not through AddVerse, so that the line break comes from a real Enter
        // key in the verse field.
        driver::Type(h, IDC_REFERENCE, "abc");
        driver::Type(h, IDC_VERSE_TEXT, "de");
        driver::Key(h, Qt::Key_Return);
        driver::Type(h, IDC_VERSE_TEXT, "f");
        driver::Click(h, IDC_ADD);
        SaveAs(h, path);
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), path);
        driver::Click(h, IDC_CLOSE);  // saved: nothing to ask
    });
    // The length is passed because the data holds zero bytes, at which a plain literal would end:
    // 4 + 4 + 12 + 3 + 3 + 1 + 7 = 34. The "f" stands in a literal of its own, since \x0af would
    // be read as one hex escape. Any edit of the bytes must keep the length in step.
    const std::string expected("\x09\x03\x00\x00"
                               "\x01\x00\x00\x00"
                               "\x03\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00"
                               "abc"
                               "de\x0a"
                               "f"
                               "\x00\x36\x30\x00\x00\x00\x01",
                               34);
    EXPECT_EQ(ReadFile("example.tum"), expected);
}

TEST_F(EditorTest, NothingToSaveComesBeforeAnyDialog)
{
    RunEditor([&](HWND h) {
        // An empty list is refused before a name is asked for, by Save As and by Save alike. No
        // file dialog is queued, and the recorded list of dialogs is checked to be empty.
        desktop.ExpectBox("Nothing to save.", IDOK, CString("tumo"));
        File(h, "Save As");
        desktop.ExpectBox("Nothing to save.");
        File(h, "Save");
        EXPECT_TRUE(desktop.fileDialogs.empty());
        driver::Click(h, IDC_CLOSE);
    });
}

// Passing nullopt cancels the dialog. After that the editor must still have no file name and must
// still count as changed.
TEST_F(EditorTest, SaveOfAnUnnamedFileAsksForANameAndCancellingWritesNothing)
{
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        desktop.ExpectFileDialog(std::nullopt);
        File(h, "Save");
        // Must be an ASSERT, as the next line reads element 0.
        ASSERT_EQ(desktop.fileDialogs.size(), 1u);
        const FileDialogRequest& request = desktop.fileDialogs[0];
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.defaultExt, "tum");
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        CloseAsking(h, IDNO);
    });
    EXPECT_FALSE(Exists("a.tum"));
}

// The 60 is filled in while writing and is not put back into the field: the control stays empty,
// while the file reads back "60".
TEST_F(EditorTest, AnEmptyMinutesFieldIsSavedAsSixtyAndStaysEmpty)
{
    const std::string path = Path("m.tum");
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        Retype(h, IDC_MINUTES, "");
        SaveAs(h, path);
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "");
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(GetMinutesText(ReadVerseFileBack(path).options), "60");
}

// Save writes the list, and a verse still sitting in the fields is not in it. So the file gets A
// alone, and the fields holding B keep the editor changed even right after a successful save.
TEST_F(EditorTest, AVerseTypedButNotAddedIsNotSavedAndStillAsks)
{
    const std::string path = Path("typed.tum");
    RunEditor([&](HWND h) {
        AddVerse(h, "A", "a");
        driver::Type(h, IDC_REFERENCE, "B");
        driver::Type(h, IDC_VERSE_TEXT, "b");
        SaveAs(h, path);
        CloseAsking(h, IDNO);
    });
    EXPECT_EQ(References(ReadVerseFileBack(path).verses), std::vector<std::string>{"A"});
}

TEST_F(EditorTest, AFailedSaveLeavesTheOldFileAndTheChanges)
{
    const std::string path = WriteVerses("old.tum", {{"Old", "verse"}});
    // The folder does not exist, so the file cannot be created there. This fails for root as well,
    // which a test based on permissions would not.
    const std::string missing = Path("no such folder/new.tum");
    RunEditor([&](HWND h) {
        Open(h, path);
        AddVerse(h, "New", "verse");
        desktop.ExpectFileDialog(CString(missing));
        desktop.ExpectBox(CString("Couldn't open " + missing));
        File(h, "Save As");
        CloseAsking(h, IDNO);  // the changes are still unsaved
    });
    // The file opened earlier must not have been touched by the failed Save As to another path.
    EXPECT_EQ(References(ReadVerseFileBack(path).verses), std::vector<std::string>{"Old"});
}

// ---- a round trip through Save As, New and Open ----

TEST_F(EditorTest, SaveAsNewAndOpenGiveBackTheVersesAndEveryOption)
{
    // The verses are picked for what a round trip could spoil: a break inside a text, an accent, a
    // no-break space, an empty line and a break at the very end.
    const std::string path = Path("round.tum");
    const std::vector<TestVerse> verses = {{"Psalm 23:1", "The LORD is my shepherd;\nI shall not want."},
                                           {"Caf\u00e9 \u00a0 sign", "line\n\nafter an empty line\n"},
                                           {"One", "x"}};
    RunEditor([&](HWND h) {
        for (const TestVerse& v : verses)
            AddVerse(h, v.reference, v.text);
        // A fresh window is in order, on top and at 60 minutes, so these steps give all three
        // options a value that differs from the default.
        driver::Click(h, IDC_RANDOM_ORDER);
        driver::Click(h, IDC_ALWAYS_ON_TOP);
        Retype(h, IDC_MINUTES, "15");
        SaveAs(h, path);

        File(h, "New");  // saved: no question
        EXPECT_TRUE(driver::ListItems(h, IDC_VERSE_LIST).empty());
        // New empties the list, the file name and the fields and puts the minutes back to 60, but
        // it leaves the order and the on-top choice alone.
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "60");
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED) << "New keeps the options";
        EXPECT_EQ(Check(h, IDC_ALWAYS_ON_TOP), BST_UNCHECKED);
        // Sets both options to the opposite of what the file holds. Without this the checks after
        // Open would pass even if Open ignored the file's options.
        driver::Click(h, IDC_IN_ORDER);
        driver::Click(h, IDC_ALWAYS_ON_TOP);

        desktop.ExpectBox(kSaveQuestion, IDNO);  // New counts as a change
        Open(h, path);
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), References(verses));
        EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), "3 Verses:");
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), path);
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_ALWAYS_ON_TOP), BST_UNCHECKED);
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "15");
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), "");
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "");
        EXPECT_EQ(Selected(h), LB_ERR);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        // The text is held with \n and shown with \r\n, so the empty line comes out as two pairs
        // in a row and the final break is kept.
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "line\r\n\r\nafter an empty line\r\n");
        driver::SavePng(h, "editor-opened");
        CloseAsking(h, IDNO);  // choosing a verse is a change
    });
    const VerseFileContents contents = ReadVerseFileBack(path);
    EXPECT_EQ(contents.verses, verses);
    EXPECT_EQ(contents.options.randomOrder, 1);
    EXPECT_EQ(contents.options.alwaysOnTop, 0);
    EXPECT_EQ(GetMinutesText(contents.options), "15");
}

// One file that Open must refuse, as raw bytes.
struct BadFile {
    const char* name;
    std::string bytes;
};

class BadOpenTest : public EditorTest, public ::testing::WithParamInterface<BadFile> {};

// A refused Open must leave the whole editor on the old file: verses, options and, above all, the
// name. The later Save shows why, since a name already switched over would send the verses into
// the bad file.
TEST_P(BadOpenTest, ChangesNothingAndALaterSaveWritesTheOldFile)
{
    // Random order and 5 minutes are not a fresh window's values, so a half-done open that cleared
    // the options would be caught.
    const std::string good = WriteVerses("good.tum", {{"Kept", "verse"}}, true, "5");
    WriteFile("bad.tum", GetParam().bytes);
    RunEditor([&](HWND h) {
        Open(h, good);
        desktop.ExpectFileDialog(Path("bad.tum"));
        desktop.ExpectBox("Doesn't seem to be a valid Tumo file.", IDOK, CString("tumo"));
        File(h, "Open");
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), std::vector<std::string>{"Kept"});
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), good);
        EXPECT_EQ(driver::Text(h, IDC_MINUTES), "5");
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        AddVerse(h, "Added", "verse");
        desktop.ExpectBox(CString(good + "\nsaved successfully."));
        File(h, "Save");
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(References(ReadVerseFileBack(good).verses), (std::vector<std::string>{"Kept", "Added"}));
    // Compares the raw bytes, because this file cannot be read back as verses.
    EXPECT_EQ(ReadFile("bad.tum"), GetParam().bytes);
}

// The short case passes a length so that exactly two bytes are written. In the last case, counted
// as in the 34-byte example, 20 bytes come before the reference "A" and five letters of text, 26
// in all; cutting at 25 leaves the text one byte short of its stated length.
INSTANTIATE_TEST_SUITE_P(Editor, BadOpenTest,
                         ::testing::Values(BadFile{"WrongMagic", "not a verse file at all"},
                                           BadFile{"Short", std::string("\x09\x03", 2)},
                                           BadFile{"CountBeyondTheFile", VerseFileBytes({{"A", "a"}}, false, "60", true, 1000)},
                                           BadFile{"LengthBeyondTheFile", VerseFileBytes({{"A", std::string(5, 'a')}}, false, "60")
                                                                              .substr(0, 25)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, OpenOfAFileThatCannotBeReadSaysSo)
{
    // The path is never created, so this is the failure to open the file, with its own message
    // that names the path, as opposed to a file that opens but is not valid.
    const std::string missing = Path("missing.tum");
    RunEditor([&](HWND h) {
        desktop.ExpectFileDialog(CString(missing));
        desktop.ExpectBox(CString("Couldn't open " + missing));
        File(h, "Open");
        EXPECT_EQ(driver::Text(h, IDC_FILENAME), "");
        driver::Click(h, IDC_CLOSE);
    });
}

// ---- the save question ----

enum class Command { New, Open, Close };

// One combination of the command that raises the question, the answer given, and whether the
// command is then carried out.
struct QuestionCase {
    const char* name;
    Command command;
    int answer;
    bool saveDialogCancelled;  // Yes only: the Save As dialog is cancelled
    // False when the user backs out, either by Cancel in the question or by cancelling the Save As
    // dialog that Yes leads to.
    bool goesOn;
};

class SaveQuestionTest : public EditorTest, public ::testing::WithParamInterface<QuestionCase> {};

// The editor starts with one unsaved verse and no file name, so Yes has to go through Save As. The
// test queues what should appear, gives the command, then checks the editor and at last whether
// the file exists.
TEST_P(SaveQuestionTest, CancelStopsNoGoesOnYesGoesOnOnlyAfterASave)
{
    const QuestionCase c = GetParam();
    const std::string other = WriteVerses("other.tum", {{"Other", "verse"}});
    const std::string saved = Path("saved.tum");
    RunEditor([&](HWND h) {
        AddVerse(h, "Mine", "verse");
        // Answers are queued in the order they will be used. For OpenYes that is the question, the
        // Save As dialog, the success box and then the Open dialog; swapping the two file dialogs
        // would save over the file that is to be opened.
        desktop.ExpectBox(kSaveQuestion, c.answer, CString("Question"));
        if (c.answer == IDYES) {
            // The second branch names the optional type in full, because nullopt and a plain
            // string have no common type for the conditional operator.
            desktop.ExpectFileDialog(c.saveDialogCancelled ? std::nullopt : std::optional<CString>(saved));
            if (!c.saveDialogCancelled)
                desktop.ExpectBox(CString(saved + "\nsaved successfully."));
        }
        // The Open dialog is queued only if it will be reached; a stopped command must not get
        // that far.
        if (c.goesOn && c.command == Command::Open)
            desktop.ExpectFileDialog(CString(other));
        switch (c.command) {
        case Command::New: File(h, "New"); break;
        case Command::Open: File(h, "Open"); break;
        case Command::Close: driver::Click(h, IDC_CLOSE); break;
        }
        // A stopped command leaves the verse in the list and the editor changed, so the same
        // question comes up once more to end the test.
        if (!c.goesOn) {
            EXPECT_TRUE(driver::IsVisible(h));
            EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST), std::vector<std::string>{"Mine"});
            CloseAsking(h, IDNO);
            return;
        }
        // After a completed Close the controls are gone and there is nothing left to read from
        // them.
        if (c.command == Command::Close)
            return;
        EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST),
                  c.command == Command::Open ? std::vector<std::string>{"Other"} : std::vector<std::string>{});
        // A file just opened counts as unchanged, so the Open cases close without a question.
        if (c.command == Command::New)
            desktop.ExpectBox(kSaveQuestion, IDNO);  // after New the editor counts as changed
        driver::Click(h, IDC_CLOSE);
    });
    // With YesSaveCancelled the answer is Yes but nothing is written, so both conditions are
    // needed. CloseYes gives true and CloseYesSaveCancelled gives false.
    const bool wasSaved = c.answer == IDYES && !c.saveDialogCancelled;
    EXPECT_EQ(Exists("saved.tum"), wasSaved);
    if (wasSaved) {
        EXPECT_EQ(References(ReadVerseFileBack(saved).verses), std::vector<std::string>{"Mine"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SaveQuestionTest,
    ::testing::Values(QuestionCase{"NewCancel", Command::New, IDCANCEL, false, false},
                      QuestionCase{"NewNo", Command::New, IDNO, false, true},
                      QuestionCase{"NewYes", Command::New, IDYES, false, true},
                      QuestionCase{"NewYesSaveCancelled", Command::New, IDYES, true, false},
                      QuestionCase{"OpenCancel", Command::Open, IDCANCEL, false, false},
                      QuestionCase{"OpenNo", Command::Open, IDNO, false, true},
                      QuestionCase{"OpenYes", Command::Open, IDYES, false, true},
                      QuestionCase{"OpenYesSaveCancelled", Command::Open, IDYES, true, false},
                      QuestionCase{"CloseCancel", Command::Close, IDCANCEL, false, false},
                      QuestionCase{"CloseNo", Command::Close, IDNO, false, true},
                      QuestionCase{"CloseYes", Command::Close, IDYES, false, true},
                      QuestionCase{"CloseYesSaveCancelled", Command::Close, IDYES, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering Yes treats a complete pair of fields as if ADD had been pressed, then saves. This
// differs from the Save command, which leaves a typed verse out.
TEST_F(EditorTest, YesAddsAVerseTypedIntoBothFieldsAndSavesItWithTheRest)
{
    const std::string path = WriteVerses("file.tum", {{"A", "a"}});
    RunEditor([&](HWND h) {
        Open(h, path);
        driver::Type(h, IDC_REFERENCE, "Typed");
        driver::Type(h, IDC_VERSE_TEXT, "verse");
        desktop.ExpectBox(kSaveQuestion, IDYES);
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(ReadVerseFileBack(path).verses, (std::vector<TestVerse>{{"A", "a"}, {"Typed", "verse"}}));
}

TEST_F(EditorTest, YesWithOnlyOneFieldTypedShowsAddsMessageAndStops)
{
    const std::string path = WriteVerses("file.tum", {{"A", "a"}});
    RunEditor([&](HWND h) {
        Open(h, path);
        driver::Type(h, IDC_REFERENCE, "Half");
        // Two boxes follow each other: the question, then ADD's refusal. No save box is queued,
        // because the refusal stops both the save and the close.
        desktop.ExpectBox(kSaveQuestion, IDYES);
        desktop.ExpectBox(kFillInBoth);
        driver::Click(h, IDC_CLOSE);
        EXPECT_TRUE(driver::IsVisible(h));
        EXPECT_EQ(driver::Text(h, IDC_REFERENCE), "Half");
        CloseAsking(h, IDNO);
    });
    EXPECT_EQ(References(ReadVerseFileBack(path).verses), std::vector<std::string>{"A"});
}

// Yes adds what stands in the fields, but fields that merely show a verse already in the list must
// not be added again. Taking over verses drops the choice while the fields go on showing "Two",
// and without that distinction the file would end as One, Two, One, Two.
TEST_F(EditorTest, YesAfterVersesTakenOverSavesNoCopyOfWhatTheFieldsStillShow)
{
    const std::string path = WriteVerses("edit.tum", {{"One", "first"}, {"Two", "second"}});
    RunEditor([&](HWND h) {
        Open(h, path);
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        // Registered before the menu command, because the second dialog is modal inside the editor
        // and its action runs during that command.
        desktop.OnDialog("Add From File", [&](HWND add) {
            Open(add, path);
            driver::SelectListItem(add, IDC_SOURCE_LIST, 0);
            driver::Click(add, IDC_ADD_SELECTED);
            driver::Click(add, IDOK);
        });
        File(h, "Add From File");
        EXPECT_EQ(Selected(h), LB_ERR);
        EXPECT_EQ(driver::Text(h, IDC_VERSE_TEXT), "second");
        desktop.ExpectBox(kSaveQuestion, IDYES);
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(References(ReadVerseFileBack(path).verses), (std::vector<std::string>{"One", "Two", "One"}));
}

// New marks the editor as changed, so closing asks although the list is empty. Yes then finds
// nothing to save, says so, and lets the editor close; the check in RunEditor would fail if it
// stayed open.
TEST_F(EditorTest, NewThenYesWithNothingToSaveCloses)
{
    RunEditor([&](HWND h) {
        File(h, "New");
        desktop.ExpectBox(kSaveQuestion, IDYES);
        desktop.ExpectBox("Nothing to save.");
        driver::Click(h, IDC_CLOSE);
    });
}

// ---- the display options ----

class OptionChangeTest : public EditorTest, public ::testing::WithParamInterface<int> {};

// Touches a single control after opening a file, so the question at the end can come from that
// control alone.
TEST_P(OptionChangeTest, IsAChangeOfASavedFile)
{
    const std::string path = WriteVerses("file.tum", {{"A", "a"}});
    RunEditor([&](HWND h) {
        Open(h, path);
        if (GetParam() == IDC_MINUTES)
            driver::Type(h, IDC_MINUTES, "5");
        else
            driver::Click(h, GetParam());
        CloseAsking(h, IDNO);
    });
}

// The parameter is a bare control id, so its number goes into the test name after "Control".
INSTANTIATE_TEST_SUITE_P(Editor, OptionChangeTest,
                         ::testing::Values(IDC_RANDOM_ORDER, IDC_IN_ORDER, IDC_ALWAYS_ON_TOP, IDC_MINUTES),
                         [](const auto& info) { return "Control" + std::to_string(info.param); });

// Checking one button must clear the other in both directions. The second click goes back to the
// starting state, yet the close still asks.
TEST_F(EditorTest, TheRadioButtonsAreOneGroup)
{
    RunEditor([&](HWND h) {
        driver::Click(h, IDC_RANDOM_ORDER);
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_UNCHECKED);
        driver::Click(h, IDC_IN_ORDER);
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_CHECKED);
        CloseAsking(h, IDNO);
    });
}

// A user without a mouse: Tab stops at the checked order button, the arrow keys move between the
// two and check the one they reach; arrows elsewhere never pass through them.
TEST_F(EditorTest, TheOrderIsReachedAndChangedFromTheKeyboard)
{
    // The file is written in order, so the random order found in the saved copy must come from the
    // arrow keys.
    const std::string path = WriteVerses("in-order.tum", {{"A", "a"}}, false);
    const std::string saved = Path("saved.tum");
    RunEditor([&](HWND h) {
        Open(h, path);
        driver::Widget(h, IDC_REFERENCE)->setFocus();
        // Tab skips the order buttons (no tab stop); the arrows go on from the check box in
        // the same group, and each order button they reach is checked.
        for (int i = 0; i < 4; ++i)
            driver::Key(h, Qt::Key_Tab);
        // An ASSERT, because the arrow steps below mean something only if they start from this
        // check box. Down goes to random, Down again to in order, and Up back to random.
        ASSERT_TRUE(driver::HasFocus(h, IDC_ALWAYS_ON_TOP));
        driver::Key(h, Qt::Key_Down);
        EXPECT_TRUE(driver::HasFocus(h, IDC_RANDOM_ORDER));
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_UNCHECKED);
        driver::Key(h, Qt::Key_Down);
        EXPECT_TRUE(driver::HasFocus(h, IDC_IN_ORDER));
        EXPECT_EQ(Check(h, IDC_IN_ORDER), BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_UNCHECKED);
        driver::Key(h, Qt::Key_Up);
        EXPECT_TRUE(driver::HasFocus(h, IDC_RANDOM_ORDER));
        EXPECT_EQ(Check(h, IDC_RANDOM_ORDER), BST_CHECKED);
        driver::Key(h, Qt::Key_Tab);
        EXPECT_FALSE(driver::HasFocus(h, IDC_IN_ORDER) || driver::HasFocus(h, IDC_RANDOM_ORDER))
            << "Tab leaves the order buttons";
        SaveAs(h, saved);
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(ReadVerseFileBack(saved).options.randomOrder, 1);
}

// ---- the picture buttons ----

TEST_F(EditorTest, EachPictureButtonTakesItsPictureSizeAndExplainsItself)
{
    RunEditor([&](HWND h) {
        // The seven list and entry buttons share one picture size and Close has a larger one. The
        // edit's row carries zeros and an empty tip.
        ExpectFurniture(h, {{IDC_UP, 22, 23, "Move Selected Verse Up in List."},
                            {IDC_DOWN, 22, 23, "Move Selected Verse Down in List."},
                            {IDC_TOP, 22, 23, "Move Selected Verse to Top of List."},
                            {IDC_BOTTOM, 22, 23, "Move Selected Verse to Bottom of List."},
                            {IDC_DELETE, 22, 23, "Delete Selected Verse From List."},
                            {IDC_NEW, 22, 23, "Enter New Ref and Verse."},
                            {IDC_ADD, 22, 23, "Add Ref and Verse to List."},
                            {IDC_CLOSE, 40, 38, "Close."},
                            {IDC_REFERENCE, 0, 0, ""}});  // an edit has no tip
        driver::Click(h, IDC_CLOSE);
    });
}

// ---- beside the display ----

constexpr unsigned kMinute = 60000;

// Shows that the display goes on while the modal editor is open and picks up a save made there:
// the first tick shows Zero, then One is edited and saved, and the second tick shows One with its
// new text.
TEST_F(EditorTest, TicksComeWhileTheEditorIsOpenAndShowWhatItSaved)
{
    const std::string path = WriteVerses("shown.tum", {{"Zero", "0"}, {"One", "1"}, {"Two", "2"}}, false, "1");
    WriteSettings(path, "0");
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            // NextPopup goes before each Advance so that the coming tick can show its verse. The
            // file is set to one minute, so advancing by one minute gives one tick, and `shown`
            // grows by one entry.
            NextPopup();
            desktop.Advance(kMinute);
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].reference, "Zero");

            Open(h, path);
            // Row 1 is edited because it is the verse due at the next tick; an edit to another row
            // would not be seen in this test.
            driver::SelectListItem(h, IDC_VERSE_LIST, 1);
            Retype(h, IDC_VERSE_TEXT, "one\nchanged");
            desktop.ExpectBox(CString(path + "\nsaved successfully."));
            File(h, "Save");

            NextPopup();
            desktop.Advance(kMinute);
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1].reference, "One");
            EXPECT_EQ(shown[1].text, "one\r\nchanged");
            driver::Click(h, IDC_CLOSE);  // saved: no question
        });
        driver::MenuCommand(main, "&File", "Setup");
        Quit(main, true);
    });
}

// ---- text in every script ----

const std::string kMarker("UTF-8\0\0\0", 8);

// Tells from the raw bytes which encoding a file was saved in, since reading it back gives the
// same verses either way.
bool EndsWithMarker(const std::string& bytes)
{
    // The size is compared first: for a file shorter than the 8-byte marker the unsigned
    // subtraction would wrap to a huge offset, and compare would throw.
    return bytes.size() >= kMarker.size() && bytes.compare(bytes.size() - kMarker.size(), kMarker.size(), kMarker) == 0;
}

// Typed into a file that held only Windows-1252: the save writes UTF-8 with its marker, and the
// pop-up shows every verse as typed.
TEST_F(EditorTest, VersesTypedInEveryScriptAreSavedAndShown)
{
    // Greek with stacked accents, Hebrew with vowel points, Russian, and Chinese, two of them with
    // a line break. None of these scripts fits into Windows-1252.
    const std::vector<TestVerse> typed = {
        {"\u0399\u03C9\u03AC\u03BD\u03BD\u03B7\u03C2 1:1", "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2"},
        {"\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA 1:1", "\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA \u05D1\u05B8\u05BC\u05E8\u05B8\u05D0"},
        {"\u0411\u044B\u0442\u0438\u0435 1:1", "\u0412 \u043D\u0430\u0447\u0430\u043B\u0435\n\u0441\u043E\u0442\u0432\u043E\u0440\u0438\u043B \u0411\u043E\u0433"},
        {"\u975C\u591C\u601D", "\u5E8A\u524D\u660E\u6708\u5149\n\u7591\u662F\u5730\u4E0A\u971C"},
    };
    const std::string path = WriteVerses("scripts.tum", {{"Caf\u00E9", "na\u00EFve"}}, false, "1");
    // A precondition: if the file started out with the marker, finding it after the save would
    // prove nothing.
    ASSERT_FALSE(EndsWithMarker(ReadFile("scripts.tum")));
    WriteSettings(path, "0");
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            Open(h, path);
            for (const TestVerse& v : typed)
                AddVerse(h, v.reference, v.text);
            EXPECT_EQ(driver::ListItems(h, IDC_VERSE_LIST),
                      (std::vector<std::string>{"Caf\u00E9", typed[0].reference, typed[1].reference, typed[2].reference,
                                                typed[3].reference}));
            desktop.ExpectBox(CString(path + "\nsaved successfully."));
            File(h, "Save");
            driver::Click(h, IDC_CLOSE);
        });
        driver::MenuCommand(main, "&File", "Setup");
        // Five ticks, one for the verse already in the file and one for each of the four typed,
        // hence <= and not <.
        for (size_t i = 0; i <= typed.size(); ++i) {
            NextPopup();
            desktop.Advance(kMinute);
        }
        Quit(main, true);
    });
    EXPECT_TRUE(EndsWithMarker(ReadFile("scripts.tum")));
    // The verse from before the save comes first, since ADD appends. The same list serves for the
    // file and for the pop-ups.
    std::vector<TestVerse> all = {{"Caf\u00E9", "na\u00EFve"}};
    all.insert(all.end(), typed.begin(), typed.end());
    EXPECT_EQ(ReadVerseFileBack(path).verses, all);
    ASSERT_EQ(shown.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(shown[i].reference, all[i].reference);
        // The pop-up's text uses \r\n where the verse holds \n. Replace works in place, so it
        // needs a copy.
        CString text(all[i].text);
        text.Replace("\n", "\r\n");
        EXPECT_EQ(shown[i].text, text.str());
    }
}

// A file keeps the encoding it was read in, whatever its texts need now.
TEST_F(EditorTest, AFileKeepsItsEncodingThroughAnEdit)
{
    // Both passes make the same edit; what differs is the encoding the file starts in. The names
    // differ as well, so the passes do not share a file.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked" : "unmarked");
        const std::string name = marked ? "marked.tum" : "plain.tum";
        // The length keeps the zero bytes after "60". In the unmarked file é is the single byte
        // E9; the marked file holds the same word in UTF-8 with the marker added at the end.
        std::string bytes = VerseFileBytes({{"A", "\xE9t\xE9"}}, false, std::string("60\0\0\0", 5));
        if (marked)
            bytes = VerseFileBytes({{"A", "\u00E9t\u00E9"}}, false, std::string("60\0\0\0", 5)) + kMarker;
        WriteFile(name, bytes);
        RunEditor([&](HWND h) {
            Open(h, Path(name));
            driver::SelectListItem(h, IDC_VERSE_LIST, 0);
            // All of these characters exist in Windows-1252 and in UTF-8, so the text itself gives
            // no reason to switch and the result depends on how the file was read.
            Retype(h, IDC_VERSE_TEXT, "\u00E9t\u00E9 \u00E0 Paris");
            desktop.ExpectBox(CString(Path(name) + "\nsaved successfully."));
            File(h, "Save");
            driver::Click(h, IDC_CLOSE);
        });
        const std::string after = ReadFile(name);
        EXPECT_EQ(EndsWithMarker(after), marked);
        // Looks for the edited text as raw bytes. The marker check alone would not notice an
        // unmarked file whose text had been written in UTF-8.
        EXPECT_NE(after.find(marked ? "\u00E9t\u00E9 \u00E0 Paris" : "\xE9t\xE9 \xE0 Paris"), std::string::npos);
        EXPECT_EQ(ReadVerseFileBack(Path(name)).verses, (std::vector<TestVerse>{{"A", "\u00E9t\u00E9 \u00E0 Paris"}}));
    }
}

// Saved once in UTF-8, a file stays so when the verse that needed it goes: the next save is
// written in the encoding the last one wrote, not the one the file was opened in.
TEST_F(EditorTest, AFileSavedInUtf8StaysSoWhenItsLastGreekVerseGoes)
{
    const std::string path = WriteVerses("plain.tum", {{"A", "a"}});
    // One entry per save: the first while the Greek verse is in the list, the second after it is
    // deleted and plain ASCII is left. Both must be true.
    std::vector<bool> marked;
    RunEditor([&](HWND h) {
        Open(h, path);
        AddVerse(h, "\u03BB", "\u03BB\u03CC\u03B3\u03BF\u03C2");
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        File(h, "Save");
        marked.push_back(EndsWithMarker(ReadFile("plain.tum")));
        driver::SelectListItem(h, IDC_VERSE_LIST, 1);
        desktop.ExpectBox("Delete \u03BB", IDYES, CString("Question"));
        driver::Click(h, IDC_DELETE);
        desktop.ExpectBox(CString(path + "\nsaved successfully."));
        File(h, "Save");
        marked.push_back(EndsWithMarker(ReadFile("plain.tum")));
        driver::Click(h, IDC_CLOSE);
    });
    EXPECT_EQ(marked, (std::vector<bool>{true, true}));
    EXPECT_EQ(ReadVerseFileBack(path).verses, (std::vector<TestVerse>{{"A", "a"}}));
}

// The tray menu can be used while the editor is open. Its command must go to the editor that is
// there, so the number of dialogs opened under this caption stays at one.
TEST_F(EditorTest, VerseSetupWhileTheEditorIsOpenOpensNoSecondOne)
{
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            desktop.ExpectMenu("Verse Setup");
            desktop.TrayRightClick();
            // The right click only queues work; the messages have to be processed before the count
            // means anything.
            driver::Process();
            EXPECT_EQ(std::count(desktop.dialogsOpened.begin(), desktop.dialogsOpened.end(), CString(kEditor)), 1);
            driver::Click(h, IDC_CLOSE);
        });
        driver::MenuCommand(main, "&File", "Setup");
        Quit(main, false);
    });
}

// Quitting from the tray passes through two questions, the tray's own and then the editor's. The
// test runs it twice: Cancel in the second question must undo the whole quit, and No must end both
// windows.
TEST_F(EditorTest, QuitFromTheTrayAsksForTheEditorsUnsavedVersesFirst)
{
    const std::string path = WriteVerses("shown.tum", {{"Zero", "0"}}, false, "1");
    WriteSettings(path, "0");
    // Set inside the dialog's action and checked after RunMain, so the test fails if the editor
    // never opened and its checks were skipped.
    HWND editor = nullptr;
    const INT_PTR result = RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            editor = h;
            AddVerse(h, "Unsaved", "verse");
            // Cancel keeps the editor, and Tumo, running.
            desktop.ExpectMenu("Quit Tumo");
            desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES, CString("Question"));
            desktop.ExpectBox(kSaveQuestion, IDCANCEL, CString("Question"));
            desktop.TrayRightClick();
            driver::Process();
            EXPECT_TRUE(driver::IsVisible(h));
            // A quit that is called off must leave the timer and the tray icon in place, so
            // neither may be removed before the editor's question has been answered.
            EXPECT_TRUE(desktop.TimerInterval(main, DISPLAY_TIMER_ID)) << "the display still runs";
            EXPECT_TRUE(desktop.TrayIcon());
            // No lets both go.
            desktop.ExpectMenu("Quit Tumo");
            desktop.ExpectBox("This will stop and close Tumo, continue?", IDYES);
            desktop.ExpectBox(kSaveQuestion, IDNO);
            desktop.TrayRightClick();
            driver::Process();
            EXPECT_FALSE(driver::IsVisible(h));
        });
        driver::MenuCommand(main, "&File", "Setup");
    });
    EXPECT_TRUE(editor);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(desktop.TrayIcon());
    EXPECT_EQ(Setting("LastVerse"), "0");
}

// ---- the end of the session ----

struct RecoveryCase {
    const char* name;
    bool named;             // editing a file of the working directory, else a file with no name
    const char* folder;     // the edited file's folder there, one that takes no new file, or none
    const char* recovery;   // where the unsaved verses go, in the working directory
    std::vector<TestVerse> recovered;
};
// GoogleTest uses this overload to print a parameter. Without it the struct would be dumped as
// bytes, pointers included, which says little and changes from run to run.
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name; }

// Root writes where permissions say no: where the tests run as root, nobody ends the session
// while this lives, and the working directory is open to nobody.
class NobodyWhereRoot {
public:
    // Changes the effective ids only, so the process can return to root in the destructor. The
    // permissions given to the directory are not put back; a test that needs others sets them
    // afterwards.
    explicit NobodyWhereRoot(const std::filesystem::path& workingDir,
                             std::filesystem::perms workingDirPerms = std::filesystem::perms::all)
        : m_root(geteuid() == 0)
    {
        // An ordinary user is already bound by the permissions, so the object then does nothing,
        // and does not set the directory's permissions either.
        if (!m_root)
            return;
        // Done while still root, since nobody may not change a directory it does not own.
        std::filesystem::permissions(workingDir, workingDirPerms);
        // The group goes first, because once the user id is given up there is no right left to
        // change the group.
        m_became = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
        EXPECT_TRUE(m_became) << "cannot become nobody";
    }
    ~NobodyWhereRoot()
    {
        // The reverse order of the constructor: the user id must be root again before the group
        // can be set back.
        if (m_root && (seteuid(0) != 0 || setegid(0) != 0))
            std::abort();  // the rest of the run would not be root again
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_root;
    bool m_became = false;
};

class SessionEndTest : public EditorTest, public ::testing::WithParamInterface<RecoveryCase> {};

// Ending the session allows no questions, so none is queued. Edits go to a recovery file and the
// user's own file keeps its bytes. Where the file's folder takes no new file, the recovery file
// goes to the working directory instead.
TEST_P(SessionEndTest, AsksNothingAndKeepsUnsavedVersesInARecoveryFile)
{
    const RecoveryCase c = GetParam();
    // The extension is in capitals, while the expected name is "Mine-recovered.tum": the ending
    // must be recognised whatever its case, or the name would come out as
    // "Mine.TUM-recovered.tum".
    const std::string file = c.folder ? std::string(c.folder) + "/Mine.TUM" : "Mine.TUM";
    if (c.folder)
        std::filesystem::create_directory(Path(c.folder));
    const std::string path = WriteVerses(file, {{"A", "a"}, {"B", "b"}});
    const std::string before = ReadFile(file);
    // Locked after the file has been written, as it could not be created later. Read and execute
    // for all still let the editor open the file but allow no new entry in the folder.
    if (c.folder)
        std::filesystem::permissions(Path(c.folder), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                         std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            if (c.named) {
                Open(h, path);
                driver::SelectListItem(h, IDC_VERSE_LIST, 1);
                Retype(h, IDC_VERSE_TEXT, "b edited");  // committed on the way out
            } else {
                // The expected result steers the setup: two recovered verses mean that one is
                // added before the other is typed, and one means that the list stays empty.
                if (c.recovered.size() > 1)
                    AddVerse(h, "A", "a");
                driver::Type(h, IDC_REFERENCE, "Typed");  // typed, not added: kept as well
                driver::Type(h, IDC_VERSE_TEXT, "t");
            }
            // Lives until the end of this action, so AfxEndSession runs without root's rights, and
            // they are back before the checks and the permission changes below.
            std::optional<NobodyWhereRoot> nobody;
            if (c.folder)
                nobody.emplace(m_dir);
            AfxEndSession();
        });
        driver::MenuCommand(main, "&File", "Setup");
    });
    if (c.folder) {
        // Gives the owner the write permission back, so that the folder can be cleaned up. The
        // count of one entry is the user's file itself.
        std::filesystem::permissions(Path(c.folder), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path(c.folder)), {}), 1) << "nothing new beside the file";
    }
    EXPECT_EQ(ReadFile(file), before) << "the user's own file is not written";
    const VerseFileContents recovered = ReadVerseFileBack(Path(c.recovery));
    // Stops here if no recovery file was written, so the failure names the missing file and not a
    // list of differing verses.
    ASSERT_TRUE(recovered.read) << c.recovery;
    EXPECT_EQ(recovered.verses, c.recovered);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SessionEndTest,
    ::testing::Values(RecoveryCase{"NamedAndChanged", true, nullptr, "Mine-recovered.tum", {{"A", "a"}, {"B", "b edited"}}},
                      RecoveryCase{"NamedInAFolderThatTakesNoNewFile", true, "locked", "Mine-recovered.tum",
                                   {{"A", "a"}, {"B", "b edited"}}},
                      RecoveryCase{"UnnamedWithAnAddedAndATypedVerse", false, nullptr, "recovered.tum", {{"A", "a"}, {"Typed", "t"}}},
                      RecoveryCase{"UnnamedWithATypedVerseOnly", false, nullptr, "recovered.tum", {{"Typed", "t"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A recovery file never takes the place of a file that is there: an earlier logout's, or one of
// the user's own under that name, or a link of that name (its target is not made either).
struct RecoveryNameCase {
    const char* name;
    // Decides the stem of the recovery name: "Mine-recovered" for a named file, plain "recovered"
    // otherwise.
    bool named;                      // editing "Mine.tum", else a file with no name
    std::vector<std::string> there;  // the user's files in the working directory
    const char* link;                // a link of this name to a file that is gone, or none
    const char* recovery;
};
void PrintTo(const RecoveryNameCase& c, std::ostream* os) { *os << c.name; }

class RecoveryNameTest : public EditorTest, public ::testing::WithParamInterface<RecoveryNameCase> {};

// Fills the directory with files or a link that already hold the wanted name, ends the session
// with one unsaved verse, and expects the lowest free number with the files there unchanged.
TEST_P(RecoveryNameTest, TakesTheNextFreeNameAndKeepsEveryFileThere)
{
    const RecoveryNameCase c = GetParam();
    const std::string path = WriteVerses("Mine.tum", {{"A", "a"}});
    // Each file's text contains its own name, so overwriting or swapping any of them would show in
    // the comparison afterwards.
    for (const std::string& name : c.there)
        WriteFile(name, "the user's own " + name + "\n");
    // The link's target does not exist. A check that follows links would call the name free, and
    // creating the file would then make "gone.tum" through the link.
    if (c.link)
        std::filesystem::create_symlink(Path("gone.tum"), Path(c.link));
    RunMain([&](HWND main) {
        desktop.OnDialog(kEditor, [&](HWND h) {
            if (c.named)
                Open(h, path);
            AddVerse(h, "New", "n");
            AfxEndSession();
        });
        driver::MenuCommand(main, "&File", "Setup");
    });
    for (const std::string& name : c.there)
        EXPECT_EQ(ReadFile(name), "the user's own " + name + "\n");
    EXPECT_FALSE(Exists("gone.tum")) << "a link is not followed";
    const VerseFileContents recovered = ReadVerseFileBack(Path(c.recovery));
    ASSERT_TRUE(recovered.read) << c.recovery;
    // "Mine.tum" is written in all cases but opened only in the named ones, so an unnamed editor
    // recovers the new verse alone.
    const std::vector<std::string> expected = c.named ? std::vector<std::string>{"A", "New"} : std::vector<std::string>{"New"};
    EXPECT_EQ(References(recovered.verses), expected);
}

// The first name has no number and the next is -2. In the gap case the plain name and -3 are
// taken, so -2 is used and not -4.
INSTANTIATE_TEST_SUITE_P(
    Editor, RecoveryNameTest,
    ::testing::Values(
        RecoveryNameCase{"NothingThere", true, {}, nullptr, "Mine-recovered.tum"},
        RecoveryNameCase{"OneThere", true, {"Mine-recovered.tum"}, nullptr, "Mine-recovered-2.tum"},
        RecoveryNameCase{"SeveralThere", true, {"Mine-recovered.tum", "Mine-recovered-2.tum", "Mine-recovered-3.tum"},
                         nullptr, "Mine-recovered-4.tum"},
        RecoveryNameCase{"TheFirstFreeOfAGap", true, {"Mine-recovered.tum", "Mine-recovered-3.tum"}, nullptr,
                         "Mine-recovered-2.tum"},
        RecoveryNameCase{"ALinkToAFileThatIsGone", true, {}, "Mine-recovered.tum", "Mine-recovered-2.tum"},
        RecoveryNameCase{"UnnamedOneThere", false, {"recovered.tum"}, nullptr, "recovered-2.tum"},
        RecoveryNameCase{"UnnamedSeveralThere", false, {"recovered.tum", "recovered-2.tum"}, nullptr, "recovered-3.tum"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // Keeps the name as a pointer, so it must outlive the object, as a string literal does. The
    // old value is copied before setenv, which may make the pointer from getenv invalid.
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // An unset variable is removed again and not set to an empty string, since the two can mean
    // different things to the code that reads it.
    ~ScopedEnvironment()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty if the variable was not set, which is different from set to an empty text.
    std::optional<std::string> m_old;
};

// What counts is whether the file still holds what a save would write: a verse chosen, or an
// option changed and set back, marks the editor changed but loses nothing.
TEST_F(EditorTest, AnEditorWhoseFileHoldsItsVersesLeavesNoRecoveryFile)
{
    // Each row is something done between opening the file and the end of the session, and whether
    // a recovery file must result. All the rows work on the same two verses.
    const struct {
        const char* name;
        std::function<void(HWND)> act;
        bool recovered;
    } cases[] = {
        {"nothing done", [](HWND) {}, false},
        {"a verse chosen", [](HWND h) { driver::SelectListItem(h, IDC_VERSE_LIST, 1); }, false},
        {"an option set and set back",
         [](HWND h) {
             // Two clicks bring the check box back to where it was, so a save would write what the
             // file already holds.
             driver::Click(h, IDC_ALWAYS_ON_TOP);
             driver::Click(h, IDC_ALWAYS_ON_TOP);
         },
         false},
        {"an option set", [](HWND h) { driver::Click(h, IDC_RANDOM_ORDER); }, true},
        {"a verse moved", [](HWND h) {
             driver::SelectListItem(h, IDC_VERSE_LIST, 1);
             driver::Click(h, IDC_UP);
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew on each pass, so that all cases start from the same file.
        const std::string path = WriteVerses("mine.tum", {{"A", "a"}, {"B", "b"}});
        RunMain([&](HWND main) {
            desktop.OnDialog(kEditor, [&](HWND h) {
                Open(h, path);
                c.act(h);
                AfxEndSession();
            });
            driver::MenuCommand(main, "&File", "Setup");
        });
        EXPECT_EQ(Exists("mine-recovered.tum"), c.recovered);
        // That name belongs to an editor without a file, so it must not appear here in any case.
        EXPECT_FALSE(Exists("recovered.tum"));
        // Cleared for the next pass, which would otherwise find the old recovery file and misjudge
        // its own result. It is no error if the file is not there.
        std::filesystem::remove(Path("mine-recovered.tum"));
    }
}

// A name too long to take "-recovered.tum" is cut before a character, so the verses still go
// beside their file; where neither that folder nor the working directory takes a new file, they
// go to the user's state folder.
TEST_F(EditorTest, RecoveryFileOfALongNameOrWithNoFolderToTakeIt)
{
    // 83 characters of 3 bytes make 249, and with ".tum" 253 of the 255 bytes a name may have.
    // "-recovered.tum" cannot fit behind such a stem.
    std::string stem;
    for (int i = 0; i < 83; ++i)
        stem += "\u4E2D";  // 249 bytes: with ".tum" the longest a name may be but two
    const std::filesystem::path state = std::filesystem::path(Path("state"));
    for (const bool lockedOut : {false, true}) {
        SCOPED_TRACE(lockedOut ? "no folder of the file's or the working directory" : "a long name");
        const std::string folder = lockedOut ? "locked" : "long";
        std::filesystem::create_directory(Path(folder));
        const std::string path = WriteVerses(folder + "/" + stem + ".tum", {{"A", "a"}});
        std::filesystem::create_directories(state);
        // Open to everybody, since in the locked pass the editor may be running as nobody and has
        // to create its own folder in here.
        std::filesystem::permissions(state, std::filesystem::perms::all);
        // Points the state folder into the test's directory for this pass, so the user's real one
        // is not written to.
        const ScopedEnvironment xdg("XDG_STATE_HOME", state.string());
        if (lockedOut)
            std::filesystem::permissions(Path(folder), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
        RunMain([&](HWND main) {
            desktop.OnDialog(kEditor, [&](HWND h) {
                Open(h, path);
                AddVerse(h, "New", "n");
                // The working directory takes no new file either, and nobody writes only the state folder.
                constexpr auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
                std::optional<NobodyWhereRoot> nobody;
                if (lockedOut) {
                    // Set directly as well as through the next line, because for an ordinary user
                    // NobodyWhereRoot leaves the directory alone.
                    std::filesystem::permissions(m_dir, readOnly);
                    // The permissions are passed on because the default would open the directory
                    // to all again and offer the editor a place it should not have.
                    nobody.emplace(m_dir, readOnly);
                }
                AfxEndSession();
            });
            driver::MenuCommand(main, "&File", "Setup");
        });
        // Write permission comes back first for the directory and then for the folder inside it,
        // so that the next pass can create its own folder and the clean-up can delete everything.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::permissions(Path(folder), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        // "-recovered.tum" takes 14 of the 255 bytes, leaving 241. That is 80 whole characters of
        // 3 bytes, 240 in all, with one byte unused; cutting at 241 would split a character.
        const std::string cut = stem.substr(0, 80 * 3);  // 241 bytes are left for the stem
        // The locked pass expects the file in a "tumo" folder below the state folder, the other
        // pass beside the edited file. The cut name is the same in both.
        const std::string expected = (lockedOut ? (state / "tumo").string() : Path(folder)) + "/" + cut + "-recovered.tum";
        const VerseFileContents recovered = ReadVerseFileBack(expected);
        ASSERT_TRUE(recovered.read) << expected;
        EXPECT_EQ(References(recovered.verses), (std::vector<std::string>{"A", "New"}));
    }
}

} // namespace
