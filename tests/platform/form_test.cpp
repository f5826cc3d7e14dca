// A form laid out by hand: a group box drawn over the controls in its frame, radio buttons and
// a check box, a digits-only edit, and labels that name the controls beside them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QListView>
#include <QScrollBar>
#include <QWidget>

#include "platform/qt/handles.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

using FormTest = PlatformTest;

int Check(HWND h, int id) { return static_cast<int>(SendMessage(GetDlgItem(h, id), BM_GETCHECK)); }

// Which control a user's click at the middle of `id` reaches: the widget on top there.
HWND ControlAtMiddleOf(HWND h, int id)
{
    QWidget* w = driver::Widget(h, id);
    QWidget* window = w->window();
    QWidget* top = window->childAt(w->mapTo(window, w->rect().center()));
    return platform::NearestHandle(top);
}

TEST_F(FormTest, AGroupBoxLetsTheMouseThroughToTheControlsInItsFrame)
{
    CDialog dlg(IDD_FORM);
    Run(dlg, kFormCaption, [&](HWND h) {
        for (int id : {IDC_FIRST, IDC_SECOND, IDC_TICK, IDC_EVERY}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(ControlAtMiddleOf(h, id), GetDlgItem(h, id));
        }
        driver::Click(h, IDC_SECOND);
        EXPECT_EQ(Check(h, IDC_SECOND), BST_CHECKED);
        driver::Click(h, IDC_TICK);
        EXPECT_EQ(Check(h, IDC_TICK), BST_CHECKED);
        driver::Click(h, IDC_EVERY);
        EXPECT_TRUE(driver::HasFocus(h, IDC_EVERY));
    });
}

// Two automatic radio buttons without WS_GROUP are one group; the program sets and clears them
// as it likes, a click checks one and clears the other.
TEST_F(FormTest, AutoRadioButtonsAndCheckBox)
{
    CDialog dlg(IDD_FORM);
    Run(dlg, kFormCaption, [&](HWND h) {
        HWND first = GetDlgItem(h, IDC_FIRST), second = GetDlgItem(h, IDC_SECOND), tick = GetDlgItem(h, IDC_TICK);
        EXPECT_EQ(Check(h, IDC_FIRST), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_SECOND), BST_UNCHECKED);
        SendMessage(first, BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_FIRST), BST_CHECKED);
        driver::Click(h, IDC_SECOND);
        EXPECT_EQ(Check(h, IDC_FIRST), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_SECOND), BST_CHECKED);
        driver::Click(h, IDC_SECOND);
        EXPECT_EQ(Check(h, IDC_SECOND), BST_CHECKED) << "a click on the checked one keeps it";
        SendMessage(second, BM_SETCHECK, BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_FIRST), BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_SECOND), BST_UNCHECKED) << "the program may clear both";
        SendMessage(first, BM_SETCHECK, BST_CHECKED);
        SendMessage(second, BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_FIRST), BST_UNCHECKED) << "still one group";

        SendMessage(tick, BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(Check(h, IDC_TICK), BST_CHECKED);
        driver::Click(h, IDC_TICK);
        EXPECT_EQ(Check(h, IDC_TICK), BST_UNCHECKED);
        driver::Click(h, IDC_TICK);
        EXPECT_EQ(Check(h, IDC_TICK), BST_CHECKED);
        SendMessage(tick, BM_SETCHECK, BST_UNCHECKED);
        EXPECT_EQ(Check(h, IDC_TICK), BST_UNCHECKED);
    });
}

TEST_F(FormTest, DigitsOnlyEditWithALimit)
{
    CDialog dlg(IDD_FORM);
    Run(dlg, kFormCaption, [&](HWND h) {
        SendMessage(GetDlgItem(h, IDC_EVERY), EM_LIMITTEXT, 3);
        driver::Type(h, IDC_EVERY, "1a2-3 45");
        EXPECT_EQ(driver::Text(h, IDC_EVERY), "123");
    });
}

// Without an extent a list does not scroll sideways, however long its entries; with one it
// scrolls over that many pixels.
TEST_F(FormTest, AListScrollsSidewaysOverItsHorizontalExtent)
{
    CDialog dlg(IDD_FORM);
    Run(dlg, kFormCaption, [&](HWND h) {
        CListBox list;
        list.Attach(GetDlgItem(h, IDC_ITEMS));
        auto* view = qobject_cast<QListView*>(driver::Widget(h, IDC_ITEMS));
        ASSERT_TRUE(view);
        list.AddString(std::string(200, 'W').c_str());
        list.AddString("short");
        const auto range = [&] {
            driver::Process();
            return view->horizontalScrollBar()->maximum();
        };
        list.SetCurSel(1);
        EXPECT_EQ(range(), 0);
        list.SetHorizontalExtent(1000);
        EXPECT_EQ(range() + view->viewport()->width(), 1000);
        EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
        EXPECT_GE(view->visualRect(view->model()->index(0, 0)).width(), 1000) << "the long entry runs on, out of sight";
        EXPECT_EQ(list.GetCurSel(), 1);
        list.AddString("after");
        EXPECT_EQ(range() + view->viewport()->width(), 1000) << "entries added later keep it";
        list.SetHorizontalExtent(view->viewport()->width() / 2);
        EXPECT_EQ(range(), 0) << "narrower than the list";
        list.Detach();
    });
}

// What a screen reader reads for a control, and for its entries.
std::string AccessibleName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).toStdString() : "<none>";
}

// Edits and lists are named by the label above them or to their left on their line, whatever
// their order in the template; the name follows the label's text.
TEST_F(FormTest, EditsAndListsAreNamedByTheLabelBesideThem)
{
    CDialog dlg(IDD_FORM);
    Run(dlg, kFormCaption, [&](HWND h) {
        const auto name = [h](int id) { return AccessibleName(driver::Widget(h, id)); };
        EXPECT_EQ(name(IDC_NAME), "Name:") << "above";
        EXPECT_EQ(name(IDC_NOTES), "Notes:") << "above a multi-line edit";
        EXPECT_EQ(name(IDC_EVERY), "Every") << "to its left, not \"Minutes.\" to its right";
        EXPECT_EQ(name(IDC_ITEMS), "Items:");
        EXPECT_EQ(name(IDC_UNLABELLED), "") << "a label too far above names nothing";

        SendMessage(GetDlgItem(h, IDC_ITEMS_LABEL), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2 \xc9l\xe9ments:"));
        EXPECT_EQ(name(IDC_ITEMS), "2 \xc3\x89l\xc3\xa9ments:");

        HWND list = GetDlgItem(h, IDC_ITEMS);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Gen 1:1"));
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ps 23:1"));
        QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(driver::Widget(h, IDC_ITEMS));
        ASSERT_TRUE(entries);
        ASSERT_EQ(entries->childCount(), 2);
        EXPECT_EQ(entries->child(0)->text(QAccessible::Name).toStdString(), "Gen 1:1");
        EXPECT_EQ(entries->child(1)->text(QAccessible::Name).toStdString(), "Ps 23:1");
    });
}

} // namespace
