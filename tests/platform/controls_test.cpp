// List boxes and edits: what their messages answer, and what a user's input does to them.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QWidget>

#include "platform/base/codepage.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

using Strings = std::vector<std::string>;

// Reads the text through the window's own GetWindowText, so the tests see what the program would
// get back, as UTF-8 bytes. driver::Text is the other view, what the user sees, and some tests
// compare both.
std::string TextOf(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text.str();
}

// The result of GetText is not looked at. The string starts out empty, and a refused index is
// expected to leave it so, which OutOfRangeIndexesGiveLbErr relies on.
std::string ItemText(const CListBox& list, int index)
{
    CString text;
    list.GetText(index, text);
    return text.str();
}

// Returns the selected indexes in the order the list gives them, with no sorting, so that the
// tests can check the order too. It takes 16 at most, more than the lists it is used on hold, and
// turns an error such as LB_ERR into an empty vector.
std::vector<int> Selected(const CListBox& list)
{
    // The -7 is no index a list could give. If the list claims more items than it wrote, the
    // leftover -7 shows in the comparison.
    std::vector<int> items(16, -7);
    const int n = list.GetSelItems(static_cast<int>(items.size()), items.data());
    items.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return items;
}

// Types characters beyond ASCII, each as the key event a keyboard layout gives for it (QTest's
// own typing takes ASCII only).
void TypeChars(QWidget* w, const QString& text)
{
    // The mouse reason matters: a QLineEdit that gets the focus by Tab selects all its text, and
    // the first character typed would then replace it.
    w->setFocus(Qt::MouseFocusReason);
    // Goes by UTF-16 unit, so each character must lie within U+FFFF. One beyond it would arrive as
    // two halves in separate key events.
    for (const QChar c : text) {
        // The character travels in the event's text alone. The key code stays unknown, because
        // such characters need not have a Qt key of their own. sendEvent returns after delivery,
        // so the events can live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Entry i reads "item i" as long as the list was empty before. TopIndexScrollsAsFarAsTheListGoes
// works out from this which entry it should find at an index.
void Fill(CListBox& list, int count)
{
    for (int i = 0; i < count; ++i)
        list.AddString(("item " + std::to_string(i)).c_str());
}

using ListTest = PlatformTest;

// Each call's answer is checked together with the order on screen, since an index that is right on
// its own may still belong to a list in the wrong order.
TEST_F(ListTest, AddInsertDeleteResetKeepOrderAndCount)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CListBox& list = dlg.m_list;
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.AddString("b"), 0);
        EXPECT_EQ(list.AddString("a"), 1) << "unsorted: appended at the end";
        EXPECT_EQ(list.InsertString(1, "between"), 1);
        EXPECT_EQ(list.InsertString(0, "first"), 0);
        // The list is first, b, between, a by now, so the appended entry gets index 4.
        EXPECT_EQ(list.InsertString(-1, "last"), 4) << "-1 appends";
        EXPECT_EQ(driver::ListItems(h, IDC_LIST), (Strings{"first", "b", "between", "a", "last"}));
        EXPECT_EQ(list.GetCount(), 5);
        EXPECT_EQ(ItemText(list, 2), "between");
        EXPECT_EQ(list.GetTextLen(2), 7);

        EXPECT_EQ(list.DeleteString(1), 4) << "the count left";
        EXPECT_EQ(driver::ListItems(h, IDC_LIST), (Strings{"first", "between", "a", "last"}));
        // Four entries are left, at 0 to 3, so 4 is the first index past the end.
        EXPECT_EQ(list.DeleteString(4), LB_ERR);

        list.ResetContent();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.AddString("caf\u00e9 \u20ac"), 0);
        EXPECT_EQ(ItemText(list, 0), "caf\u00e9 \u20ac");
        // The length counts UTF-8 bytes, not characters: 3 for "caf", 2 for the e with acute, 1
        // for the space and 3 for the euro sign make 9. A caller that sizes a buffer by it depends
        // on this.
        EXPECT_EQ(list.GetTextLen(0), 9) << "bytes";
        EXPECT_EQ(driver::ListItems(h, IDC_LIST), Strings{"caf\u00e9 \u20ac"});
    });
}

// Additions may be put off while redraw is off, but every answer must be as if they had been made.
// Counts, indexes and texts are therefore asked for between the additions, before redraw comes
// back on.
TEST_F(ListTest, EntriesAddedWhileDrawingIsHeldBackCountAtOnce)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CListBox& list = dlg.m_list;
        list.AddString("first");
        list.SetCurSel(0);
        list.SetRedraw(FALSE);
        EXPECT_EQ(list.AddString("a"), 1);
        EXPECT_EQ(list.AddString("b"), 2);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.AddString("c"), 3);
        EXPECT_EQ(list.InsertString(0, "zero"), 0);
        // "zero" went in at the front and moved "c" from 3 to 4. Reading it now, with redraw still
        // off, needs the insertion and the additions in their right order.
        EXPECT_EQ(ItemText(list, 4), "c");
        list.SetRedraw(TRUE);
        EXPECT_EQ(driver::ListItems(h, IDC_LIST), (Strings{"zero", "first", "a", "b", "c"}));
        // The selection belongs to the entry, not to the index: "first" was selected at 0 and is
        // now at 1 behind "zero".
        EXPECT_EQ(list.GetCurSel(), 1);
    });
}

TEST_F(ListTest, DeletingAnEntryKeepsTheOthersSelectedWhereTheyMoved)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND) {
        CListBox& list = dlg.m_extList;
        Fill(list, 5);
        for (int i : {1, 3, 4})
            list.SetSel(i);
        list.DeleteString(2);
        // With 1, 3 and 4 selected, the deletion of the unselected 2 moves 3 and 4 down to 2 and
        // 3, while 1 stays.
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
        list.DeleteString(1);
        // Entry 1 takes its own selection with it, and 2 and 3 move down to 1 and 2. The entry
        // that takes the deleted one's place is selected only because it was before.
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 2})) << "a selected entry deleted";
    });
}

TEST_F(ListTest, OutOfRangeIndexesGiveLbErr)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        Fill(dlg.m_list, 3);
        Fill(dlg.m_extList, 3);
        // The known content shows whether a refused LB_GETTEXT writes to the caller's buffer. It
        // must not, not even a terminator.
        char buffer[32] = "untouched";
        // Three entries make 0 to 2 valid. The indexes tried are the one before the first, the one
        // just past the last and one far off.
        for (int index : {-1, 3, 100}) {
            SCOPED_TRACE(index);
            EXPECT_EQ(dlg.m_list.GetTextLen(index), LB_ERR);
            // Sent as a raw message, because both the answer and the caller's buffer are to be
            // checked, and ItemText shows neither.
            EXPECT_EQ(dlg.m_list.SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)), LB_ERR);
            EXPECT_STREQ(buffer, "untouched");
            EXPECT_EQ(ItemText(dlg.m_list, index), "");
            EXPECT_EQ(dlg.m_list.SendMessage(LB_GETSEL, static_cast<WPARAM>(index)), LB_ERR);
            // For SetSel, -1 is a valid argument meaning every item, so 100 stands in for it in
            // this check.
            EXPECT_EQ(dlg.m_extList.SetSel(index == -1 ? 100 : index), LB_ERR);
        }
        EXPECT_EQ(dlg.m_list.DeleteString(3), LB_ERR);
        EXPECT_EQ(dlg.m_list.GetCount(), 3);
        EXPECT_EQ(dlg.m_list.SetCurSel(3), LB_ERR);
        // Selection counts belong to multiple-selection lists.
        EXPECT_EQ(dlg.m_list.GetSelCount(), LB_ERR);
        EXPECT_EQ(dlg.m_list.SetSel(0), LB_ERR);
        (void)h;
    });
}

// Follows one selected entry through changes around it: it keeps its selection while its index
// moves, and when the entry itself goes, no neighbour takes the selection over.
TEST_F(ListTest, CurrentSelectionOfASingleSelectionList)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND) {
        CListBox& list = dlg.m_list;
        EXPECT_EQ(list.GetCurSel(), LB_ERR) << "empty list";
        Fill(list, 5);
        EXPECT_EQ(list.GetCurSel(), LB_ERR) << "items but no selection";
        EXPECT_EQ(list.SetCurSel(3), 3);
        EXPECT_EQ(list.GetCurSel(), 3);
        EXPECT_EQ(list.SendMessage(LB_GETSEL, 3), 1);
        EXPECT_EQ(list.SendMessage(LB_GETSEL, 2), 0);
        EXPECT_EQ(list.SetCurSel(1), 1);
        EXPECT_EQ(list.SendMessage(LB_GETSEL, 3), 0) << "one selection at a time";

        list.DeleteString(0);
        // The selected entry was at 1. The deletion of 0 brings it to 0, and the insertion that
        // follows pushes it back to 1, where it is then deleted.
        EXPECT_EQ(list.GetCurSel(), 0) << "the selected item moved up with the deletion before it";
        list.InsertString(0, "new first");
        EXPECT_EQ(list.GetCurSel(), 1);
        list.DeleteString(1);
        EXPECT_EQ(list.GetCurSel(), LB_ERR) << "the selected item is gone";

        list.SetCurSel(2);
        // The answer is the same as for a bad index, so it does not tell success from failure.
        // GetCurSel does, and is asked next.
        EXPECT_EQ(list.SetCurSel(-1), LB_ERR) << "-1 clears, and says LB_ERR";
        EXPECT_EQ(list.GetCurSel(), LB_ERR);
        list.SetCurSel(2);
        list.ResetContent();
        EXPECT_EQ(list.GetCurSel(), LB_ERR);
    });
    // Checked after the dialog has ended, so that it covers the whole run, including any
    // notification that came late.
    EXPECT_EQ(dlg.events, Strings{}) << "the program's changes send no LBN_SELCHANGE";
}

// The entries are selected in the order 4, 1, 3 so that an answer in the order of selection would
// differ from the ascending one.
TEST_F(ListTest, ExtendedSelectionComesInAscendingOrder)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND) {
        CListBox& list = dlg.m_extList;
        Fill(list, 6);
        EXPECT_EQ(list.GetSelCount(), 0);
        EXPECT_EQ(Selected(list), std::vector<int>{});
        // SetSel answers 0 for success, not the index as SetCurSel does.
        EXPECT_EQ(list.SetSel(4), 0);
        EXPECT_EQ(list.SetSel(1), 0);
        EXPECT_EQ(list.SetSel(3), 0);
        EXPECT_EQ(list.GetSelCount(), 3);
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 4}));
        EXPECT_EQ(list.SendMessage(LB_GETSEL, 3), 1);
        EXPECT_EQ(list.SendMessage(LB_GETSEL, 2), 0);

        int two[2] = {-7, -7};
        // Three are selected but there is room for two. The two lowest come back, and the answer
        // is the number written rather than the number selected.
        EXPECT_EQ(list.GetSelItems(2, two), 2) << "no more than asked for";
        EXPECT_EQ(two[0], 1);
        EXPECT_EQ(two[1], 3);

        EXPECT_EQ(list.SetSel(3, FALSE), 0);
        EXPECT_EQ(Selected(list), (std::vector<int>{1, 4}));
        EXPECT_EQ(list.SetSel(-1, TRUE), 0) << "-1: every item";
        EXPECT_EQ(list.GetSelCount(), 6);
        EXPECT_EQ(list.SetSel(-1, FALSE), 0);
        EXPECT_EQ(list.GetSelCount(), 0);

        list.SetSel(0);
        list.SetSel(5);
        list.DeleteString(0);
        // Entries 0 and 5 were selected. The first is deleted with its selection, and the second
        // moves down to 4.
        EXPECT_EQ(Selected(list), std::vector<int>{4});
    });
    EXPECT_EQ(dlg.events, Strings{}) << "the program's changes send no LBN_SELCHANGE";
}

// Clicks go through the widget, as a user's do, and each must send one notification. The last part
// makes changes from the program after the clicks, in case the first click leaves the list
// notifying for those as well.
TEST_F(ListTest, UsersClicksNotifyTheParentWithTheNewSelectionInPlace)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        Fill(dlg.m_list, 4);
        Fill(dlg.m_extList, 6);
        driver::SelectListItem(h, IDC_LIST, 2);
        EXPECT_EQ(dlg.events, Strings{"sel list 2"});
        EXPECT_EQ(dlg.m_list.GetCurSel(), 2);

        dlg.events.clear();
        driver::SelectListItem(h, IDC_EXT_LIST, 4);
        driver::SelectListItem(h, IDC_EXT_LIST, 1, Qt::ControlModifier);
        // One event for each click, the Ctrl+click included, which adds entry 1 to the selected 4
        // instead of replacing it.
        EXPECT_EQ(dlg.events, (Strings{"sel ext", "sel ext"}));
        EXPECT_EQ(Selected(dlg.m_extList), (std::vector<int>{1, 4}));
        driver::SelectListItem(h, IDC_EXT_LIST, 5);
        driver::SelectListItem(h, IDC_EXT_LIST, 2, Qt::ShiftModifier);
        // The plain click on 5 drops the earlier selection and sets the anchor. The Shift+click on
        // 2 then takes everything between the two, also when it goes upwards.
        EXPECT_EQ(Selected(dlg.m_extList), (std::vector<int>{2, 3, 4, 5})) << "a range picked upwards";

        dlg.events.clear();
        dlg.m_extList.SetSel(5);
        dlg.m_list.SetCurSel(0);
        EXPECT_EQ(dlg.events, Strings{}) << "after the user's, the program's changes still say nothing";
    });
}

// What a user does to a single-selection list never leaves it without a selection.
TEST_F(ListTest, UserNeverEmptiesASingleSelectionList)
{
    // Ways by which Qt's own views can drop the selection: in single-selection mode, for example,
    // Ctrl+click on the selected item deselects it. A list box must keep it, and must not notify
    // either.
    const struct {
        const char* what;
        std::function<void(HWND)> act;
    } cases[] = {
        {"Ctrl+click on the selected entry", [](HWND h) { driver::SelectListItem(h, IDC_LIST, 2, Qt::ControlModifier); }},
        {"Ctrl+Space", [](HWND h) {
             // driver::Key is given the dialog and no control, so the list has to have the focus
             // first.
             driver::Widget(h, IDC_LIST)->setFocus();
             driver::Key(h, Qt::Key_Space, Qt::ControlModifier);
         }},
        {"a click below the entries", [](HWND h) {
             auto* list = qobject_cast<QListView*>(driver::Widget(h, IDC_LIST));
             // The click lands 10 pixels under the last entry's rectangle, on the empty part of
             // the view. This needs a list short enough to leave room there, as four entries do.
             const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(last.center().x(), last.bottom() + 10));
         }},
    };
    // Every case gets a dialog of its own, so that one that loses the selection does not spoil the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProbeDlg dlg;
        Run(dlg, [&](HWND h) {
            Fill(dlg.m_list, 4);
            driver::SelectListItem(h, IDC_LIST, 2);
            // The click that sets up the selection has notified. Its event is dropped so that only
            // the action's events are left to compare.
            dlg.events.clear();
            c.act(h);
            EXPECT_EQ(dlg.m_list.GetCurSel(), 2);
            EXPECT_EQ(dlg.events, Strings{}) << "nothing changed";
        });
    }
}

TEST_F(ListTest, DoubleClickSendsDblClkForTheClickedItem)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        Fill(dlg.m_list, 4);
        driver::DoubleClickListItem(h, IDC_LIST, 3);
        // front() and back() on an empty vector are undefined, so this has to be an ASSERT, which
        // leaves the script at once.
        ASSERT_FALSE(dlg.events.empty());
        EXPECT_EQ(dlg.events.front(), "sel list 3") << "the first click selects";
        EXPECT_EQ(dlg.events.back(), "dblclk list 3");
        // A double click is several mouse events, and only one of them may be reported as the
        // double click.
        EXPECT_EQ(std::count(dlg.events.begin(), dlg.events.end(), "dblclk list 3"), 1);
    });
}

TEST_F(ListTest, TopIndexScrollsAsFarAsTheListGoes)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CListBox& list = dlg.m_list;
        Fill(list, 50);
        // Pending events are handled first, so that the view is laid out before its scroll
        // position is asked for.
        driver::Process();
        EXPECT_EQ(list.GetTopIndex(), 0);
        // The answer is 0 for success and not the new or the former top index.
        EXPECT_EQ(list.SetTopIndex(20), 0);
        EXPECT_EQ(list.GetTopIndex(), 20);
        for (int index : {-1, 50}) {
            EXPECT_EQ(list.SetTopIndex(index), LB_ERR) << index;
            EXPECT_EQ(list.GetTopIndex(), 20) << index;
        }
        // Entry 49 cannot come to the top, as nothing follows it to fill the view. The list
        // scrolls to its end instead, and the top index ends up somewhere past 20, depending on
        // how many entries fit.
        EXPECT_EQ(list.SetTopIndex(49), 0);
        auto* view = qobject_cast<QListView*>(driver::Widget(h, IDC_LIST));
        const QRect last = view->visualRect(view->model()->index(49, 0));
        EXPECT_TRUE(view->viewport()->rect().contains(last)) << "the last entry in sight, at the bottom";
        EXPECT_GT(list.GetTopIndex(), 20);
        list.DeleteString(0);
        // With "item 0" gone, the entry at index i reads "item i+1". The check holds for whatever
        // index is on top after the deletion, but fails if the index and the entries no longer
        // agree.
        EXPECT_EQ(ItemText(list, list.GetTopIndex()), "item " + std::to_string(list.GetTopIndex() + 1));
    });
}

// ---- edits ----

class EditTest : public PlatformTest, public ::testing::WithParamInterface<int> {
protected:
    // An id other than IDC_EDIT gives the multi-line edit. That suits the two ids the suite is
    // instantiated with, and another edit would need its own case.
    static CEdit& EditOf(CProbeDlg& dlg, int id) { return id == IDC_EDIT ? dlg.m_edit : dlg.m_multiEdit; }
};

// The flag tells the user's changes from the program's, so each way of changing the text is tried
// in turn, and the flag is brought back to the other state before each check that could otherwise
// pass by chance.
TEST_P(EditTest, TypingSetsTheModifiedFlagAndTheProgramsTextClearsIt)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CEdit& edit = EditOf(dlg, GetParam());
        EXPECT_FALSE(edit.GetModify());
        edit.SetWindowText("set by the program");
        EXPECT_FALSE(edit.GetModify()) << "the program's text is not the user's change";
        driver::Type(h, GetParam(), " and typed");
        EXPECT_TRUE(edit.GetModify());
        EXPECT_EQ(TextOf(edit), "set by the program and typed");
        edit.SetModify(FALSE);
        EXPECT_FALSE(edit.GetModify());
        driver::Type(h, GetParam(), "!");
        EXPECT_TRUE(edit.GetModify());
        edit.SetWindowText("the program's again");
        EXPECT_FALSE(edit.GetModify()) << "the program's text clears the user's change";
        edit.SetModify(TRUE);
        EXPECT_TRUE(edit.GetModify());
        // FALSE is the direction from the variables to the controls. The flag was set just before,
        // so that the exchange has something to clear.
        CDataExchange toControls(&dlg, FALSE);
        CString value("exchanged");
        DDX_Text(&toControls, GetParam(), value);
        EXPECT_FALSE(edit.GetModify()) << "so does data exchange";
    });
}

// The limit holds for what the user types. Text from the program passes it uncut, and after that
// the user can add nothing until the limit is lifted.
TEST_P(EditTest, LimitTextLimitsTypingOnly)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CEdit& edit = EditOf(dlg, GetParam());
        edit.LimitText(3);
        driver::Type(h, GetParam(), "12345");
        EXPECT_EQ(TextOf(edit), "123");
        // The program may show more than the user may type, as a 4-character minutes field
        // read from a file in an edit limited to 3.
        edit.SetWindowText("1440");
        EXPECT_EQ(TextOf(edit), "1440");
        EXPECT_EQ(driver::Text(h, GetParam()), "1440");
        driver::Type(h, GetParam(), "5");
        EXPECT_EQ(TextOf(edit), "1440") << "no room to type";
        edit.LimitText(0);
        // The same key as before, now with no limit, goes in after the program's text.
        driver::Type(h, GetParam(), "5");
        EXPECT_EQ(TextOf(edit), "14405") << "0 lifts the limit";
    });
}

// Each key goes in at the caret, also within the text and while the program's text is longer
// than the limit.
TEST_P(EditTest, TypingWithinTheTextGoesOnAtTheCaret)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CEdit& edit = EditOf(dlg, GetParam());
        QWidget* field = driver::Widget(h, GetParam());
        // With 0 there is no limit. With 2 the text "ad" is already full, so keys are refused
        // until something is deleted.
        for (const int limit : {0, 2}) {
            SCOPED_TRACE(limit);
            edit.LimitText(limit);
            edit.SetWindowText("ad");
            field->setFocus();
            edit.SetSel(1, 1);
            QTest::keyClicks(field, "bc");
            // Without a limit, b and c go in one after the other from position 1, giving "abcd". A
            // caret that jumped to the end after the first key would give "abdc".
            EXPECT_EQ(TextOf(edit), limit ? "ad" : "abcd");
            edit.SetSel(2, 2);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, "x");
            // The two backspaces from position 2 delete "ab" or "ad". Then "x" goes in at the
            // start, before "cd" or into the empty field, where the limit of 2 now has room again.
            EXPECT_EQ(TextOf(edit), limit ? "x" : "xcd");
        }
    });
}

TEST_P(EditTest, TextInEveryScriptRoundTrips)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CEdit& edit = EditOf(dlg, GetParam());
        // Holds accents, typographic quotes, right-to-left text and a character beyond U+FFFF,
        // which Qt stores as two units and UTF-8 as four bytes.
        const std::string text = "caf\u00e9 \u20ac \u201cquoted\u201d \u03bb\u03cc\u03b3\u03bf\u03c2 \u05e9\u05dc\u05d5\u05dd "
                                 "\u0431\u043e\u0433 \u4e2d\u6587 \U0001F600";
        edit.SetWindowText(text.c_str());
        EXPECT_EQ(TextOf(edit), text);
        // The length must agree with the bytes GetWindowText gives, not with Qt's count of UTF-16
        // units.
        EXPECT_EQ(edit.GetWindowTextLength(), static_cast<int>(text.size())) << "bytes";
        EXPECT_EQ(driver::Text(h, GetParam()), text);
        edit.SetWindowText("");
        driver::Type(h, GetParam(), "\u00e9\u20ac");
        EXPECT_EQ(TextOf(edit), "\u00e9\u20ac");
        EXPECT_TRUE(edit.GetModify());
        TypeChars(driver::Widget(h, GetParam()), QString::fromUtf8("\u03a9\u4e2d"));
        EXPECT_EQ(TextOf(edit), "\u00e9\u20ac\u03a9\u4e2d");
    });
}

// Every character of Windows-1252 but NUL (the five undefined bytes as their C1 controls), as
// the program gives it, through WM_SETTEXT/WM_GETTEXT and through data exchange. The run holds a
// lone LF, a lone CR and the no-break space.
TEST_P(EditTest, GivesBackEveryCharacterItWasGiven)
{
    std::string bytes;
    // Starts at 1 because the text is passed as a C string, which a NUL would end.
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    bytes = Cp1252ToUtf8(bytes);
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CEdit& edit = EditOf(dlg, GetParam());
        edit.SetWindowText(bytes.c_str());
        EXPECT_EQ(TextOf(edit), bytes);
        EXPECT_EQ(edit.GetWindowTextLength(), static_cast<int>(bytes.size()));

        edit.SetWindowText("");
        CDataExchange toControls(&dlg, FALSE);
        CString value(bytes);
        DDX_Text(&toControls, GetParam(), value);
        // TRUE is the direction from the controls to the variables. The way back goes into a fresh
        // string, so that the value sent cannot pass for the value read.
        CDataExchange fromControls(&dlg, TRUE);
        CString back;
        DDX_Text(&fromControls, GetParam(), back);
        EXPECT_EQ(back.str(), bytes);

        // The user's typing keeps what the program put there.
        edit.SetWindowText("\u00a0\r\u00a0");
        // QPlainTextEdit's toPlainText() gives a no-break space back as a plain space, so text
        // read that way after typing would not match. The lone CR must outlast the typing as well.
        driver::Type(h, GetParam(), "\u00a0");
        EXPECT_EQ(TextOf(edit), "\u00a0\r\u00a0\u00a0");
    });
}

// The generator names the runs by kind of edit, as the parameter alone would show only as a
// number.
INSTANTIATE_TEST_SUITE_P(SingleAndMultiLine, EditTest, ::testing::Values(IDC_EDIT, IDC_MULTI_EDIT),
                         [](const auto& info) { return info.param == IDC_EDIT ? "SingleLine" : "MultiLine"; });

using MultiLineEditTest = PlatformTest;

TEST_F(MultiLineEditTest, GivesAndTakesCrLf)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        dlg.m_multiEdit.SetWindowText("one\r\ntwo");
        EXPECT_EQ(driver::Text(h, IDC_MULTI_EDIT), "one\r\ntwo");
        EXPECT_EQ(TextOf(dlg.m_multiEdit), "one\r\ntwo");
        // CR LF counts as two: 3 + 2 + 3 = 8.
        EXPECT_EQ(dlg.m_multiEdit.GetWindowTextLength(), 8);
        driver::Type(h, IDC_MULTI_EDIT, "\nthree");
        // The user's Enter, given to the driver as a bare LF, comes back as CR LF like the
        // program's own line break.
        EXPECT_EQ(TextOf(dlg.m_multiEdit), "one\r\ntwo\r\nthree");

        // A buffer too short takes what fits and the terminator.
        char buffer[6];
        // Six bytes hold five characters and the NUL. The answer counts the characters copied
        // without the terminator, and not the length of the whole text.
        EXPECT_EQ(dlg.m_multiEdit.SendMessage(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 5);
        EXPECT_STREQ(buffer, "one\r\n");
    });
}

// Only CR LF breaks a line. A lone CR or LF is kept as it is, shown on the line it is in.
TEST_F(MultiLineEditTest, LoneCrAndLfStayAsTheyAre)
{
    // Each text is paired with the number of lines it must show. "\r\r\n\n" is a lone CR, one CR
    // LF and a lone LF, hence 2. "\n\r" has the pair in the wrong order and stays on 1 line. A CR
    // LF at the very end opens an empty last line, so "a\r\n" gives 2.
    const struct {
        const char* text;
        int lines;
    } cases[] = {
        {"a\r\nb", 2}, {"a\rb", 1}, {"a\nb", 1}, {"\r\r\n\n", 2}, {"\n\r", 1}, {"a\r\n", 2}, {"\r\n\r\n", 3},
    };
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        auto* widget = qobject_cast<QPlainTextEdit*>(driver::Widget(h, IDC_MULTI_EDIT));
        // The cast gives null for another kind of widget, and the loop goes through this pointer.
        ASSERT_TRUE(widget);
        for (const auto& c : cases) {
            // PrintToString escapes the control characters, so that a failure shows which text it
            // was.
            SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
            dlg.m_multiEdit.SetWindowText(c.text);
            EXPECT_EQ(TextOf(dlg.m_multiEdit), c.text);
            // A block is one line of the document, whether or not it is wrapped on screen, so the
            // width of the edit has no effect on the count.
            EXPECT_EQ(widget->document()->blockCount(), c.lines);
        }
        dlg.m_multiEdit.SetWindowText("x\ry");
        driver::Type(h, IDC_MULTI_EDIT, "\nz");
        EXPECT_EQ(TextOf(dlg.m_multiEdit), "x\ry\r\nz") << "the user's line break is CR LF";
    });
}

using ReadOnlyEditTest = PlatformTest;

// Read-only keeps out the user's keys, not the program's text, and a refused key must not set the
// modified flag. The second half switches an ordinary edit to read-only and back while the dialog
// is up.
TEST_F(ReadOnlyEditTest, RefusesTyping)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        dlg.m_readOnly.SetWindowText("fixed");
        driver::Type(h, IDC_READONLY, "typed");
        EXPECT_EQ(TextOf(dlg.m_readOnly), "fixed");
        EXPECT_FALSE(dlg.m_readOnly.GetModify());

        dlg.m_edit.SendMessage(EM_SETREADONLY, TRUE);
        driver::Type(h, IDC_EDIT, "typed");
        EXPECT_EQ(TextOf(dlg.m_edit), "");
        EXPECT_FALSE(dlg.m_edit.GetModify());
        // Taking the state back must make the edit accept keys again.
        dlg.m_edit.SendMessage(EM_SETREADONLY, FALSE);
        driver::Type(h, IDC_EDIT, "typed");
        EXPECT_EQ(TextOf(dlg.m_edit), "typed");
    });
}

} // namespace
