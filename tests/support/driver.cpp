/*
 * Turns a window handle and control id into Qt input on the widget behind them, and reads the
 * widget's state back. Lookups go through Window and Widget, which record a test failure and
 * return null, so callers check the pointer before using it. Clicks pass through MouseAt, which
 * delivers them to whatever lies on top. Type converts from code page 1252 to Qt strings, and
 * Text, Caption and ListItems convert back. Messages posted by an action wait for Process, which
 * MenuCommand calls itself.
 */
#include "tests/support/driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <cstdlib>
#include <filesystem>

#include "platform/base/codepage.h"
#include "platform/qt/handles.h"

namespace driver {

QWidget* Window(HWND dialog)
{
    QWidget* w = platform::WidgetOf(dialog);
    // The fatal ASSERT macros need a function returning void, so this records the failure and goes
    // on to return null.
    EXPECT_TRUE(w) << "no such window";
    return w;
}

QWidget* Widget(HWND dialog, int id)
{
    QWidget* w = platform::WidgetOf(GetDlgItem(dialog, id));
    EXPECT_TRUE(w) << "no control " << id;
    return w;
}

void Process() { QApplication::processEvents(); }

namespace {

// Press and Release are separate so that a test can look at a button while it is held.
enum class Mouse { Click, DoubleClick, Press, Release };

// The mouse at `at` of `w`, delivered as the window system does: to whichever widget lies on
// top at that point of the window, which need not be `w`.
void MouseAt(QWidget* w, QPoint at, Mouse what, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* window = w->window();
    const QPoint point = w->mapTo(window, at);
    // childAt gives null where no child covers the point, and then the window itself takes the
    // event.
    QWidget* target = window->childAt(point);
    if (!target)
        target = window;
    // A child of the intended widget may take the click. Anything else on top is reported, but
    // still gets the event.
    EXPECT_TRUE(target == w || w->isAncestorOf(target))
        << "a " << target->metaObject()->className() << " lies over the point clicked";
    // QTest expects coordinates of the receiving widget: window point (35, 52) on a child placed
    // at (30, 40) becomes (5, 12).
    const QPoint local = target->mapFrom(window, point);
    switch (what) {
    case Mouse::Click:
        QTest::mouseClick(target, Qt::LeftButton, modifiers, local);
        break;
    case Mouse::DoubleClick:
        QTest::mouseDClick(target, Qt::LeftButton, modifiers, local);
        break;
    case Mouse::Press:
        QTest::mousePress(target, Qt::LeftButton, modifiers, local);
        break;
    case Mouse::Release:
        QTest::mouseRelease(target, Qt::LeftButton, modifiers, local);
        break;
    }
}

} // namespace

void Click(HWND dialog, int id)
{
    if (QWidget* w = Widget(dialog, id)) {
        // A disabled control ends the call before any event is sent. Press and Release do not make
        // this check.
        ASSERT_TRUE(w->isEnabled()) << "control " << id << " is disabled";
        MouseAt(w, w->rect().center(), Mouse::Click);
    }
}

void Press(HWND dialog, int id)
{
    if (QWidget* w = Widget(dialog, id))
        MouseAt(w, w->rect().center(), Mouse::Press);
}

void Release(HWND dialog, int id)
{
    if (QWidget* w = Widget(dialog, id))
        MouseAt(w, w->rect().center(), Mouse::Release);
}

void Type(HWND dialog, int id, const std::string& text)
{
    QWidget* w = Widget(dialog, id);
    if (!w)
        return;
    w->setFocus(Qt::MouseFocusReason);
    // The cursor goes to the end with nothing selected, otherwise the first character typed could
    // replace existing text.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->end(false);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        multi->moveCursor(QTextCursor::End);
    // Every character of code page 1252 fits in one QChar, so the loop below handles whole
    // characters.
    const QString qtext = QString::fromStdString(Cp1252ToUtf8(text));
    for (const QChar c : qtext) {
        // A carriage return is dropped and the line feed makes the break, so "a\r\nb" types a, one
        // Ctrl+Return, then b.
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
        } else if (c.unicode() < 0x80) {
            QTest::keyClicks(w, QString(c));
        } else {
            // QTest types ASCII only; a key event with its text is what a keyboard layout sends.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QApplication::sendEvent(w, &release);
        }
    }
}

void Key(HWND dialog, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* window = Window(dialog);
    if (!window)
        return;
    // The window remembers its own focused child, so the key finds its target even when the window
    // is not the active one.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
}

void CloseBox(HWND dialog)
{
    // close() sends a close event first, so the window's own handler runs and may refuse.
    if (QWidget* w = Window(dialog))
        w->close();
}

namespace {
// Where a user sees the entry: an entry wider than the list runs on out of sight.
QRect VisiblePart(QListView* list, const QModelIndex& item)
{
    // With an entry 500 pixels wide in a viewport of 120, the middle of the entry is x = 249, out
    // of sight. The middle of the visible part is x = 59.
    return list->visualRect(item).intersected(list->viewport()->rect());
}
} // namespace

void SelectListItem(HWND dialog, int id, int index, Qt::KeyboardModifiers modifiers)
{
    auto* list = qobject_cast<QListView*>(Widget(dialog, id));
    // A missing control and one of another type both end up as null here, because qobject_cast
    // passes null through.
    ASSERT_TRUE(list && list->model()) << "control " << id << " is not a list box";
    ASSERT_TRUE(index >= 0 && index < list->model()->rowCount()) << "no list entry " << index;
    const QModelIndex item = list->model()->index(index, 0);
    // Scrolling must come before the position is read: visualRect depends on the scroll offset,
    // and an entry out of view has no visible part to click.
    list->scrollTo(item);
    // Entry rectangles are in viewport coordinates, so the viewport is the widget clicked, not the
    // list around it.
    MouseAt(list->viewport(), VisiblePart(list, item).center(), Mouse::Click, modifiers);
}

void DoubleClickListItem(HWND dialog, int id, int index)
{
    auto* list = qobject_cast<QListView*>(Widget(dialog, id));
    ASSERT_TRUE(list && list->model()) << "control " << id << " is not a list box";
    ASSERT_TRUE(index >= 0 && index < list->model()->rowCount()) << "no list entry " << index;
    const QModelIndex item = list->model()->index(index, 0);
    list->scrollTo(item);
    // The point is worked out once, so both clicks land on the same spot.
    const QPoint at = VisiblePart(list, item).center();
    MouseAt(list->viewport(), at, Mouse::Click);
    MouseAt(list->viewport(), at, Mouse::DoubleClick);
}

// No button is held in the event, so the widget sees hovering and not a drag.
void MoveOver(QWidget* w, QPoint at)
{
    // One move event straight to the widget, as the window system delivers it; QTest's own
    // move also warps the cursor, which the offscreen platform turns into a second move.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void Hover(HWND dialog, int id)
{
    if (QWidget* w = Widget(dialog, id))
        MoveOver(w, w->rect().center());
}

void MenuCommand(HWND dialog, const QString& topText, const QString& itemText)
{
    QWidget* window = Window(dialog);
    ASSERT_TRUE(window);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_TRUE(bar) << "the window has no menu bar";
    for (QAction* top : bar->actions()) {
        // Texts are compared whole, including any & that marks a shortcut letter. Only direct
        // items of the top menu are searched, not submenus.
        if (top->text() != topText || !top->menu())
            continue;
        for (QAction* item : top->menu()->actions()) {
            if (item->text() == itemText) {
                item->trigger();  // what the menu does when the item is clicked
                // Lets commands posted by the item arrive before the caller checks their effect.
                Process();
                return;
            }
        }
    }
    ADD_FAILURE() << "no menu item " << topText.toStdString() << " > " << itemText.toStdString();
}

// A control of a type not handled here gives an empty string without a failure.
std::string Text(HWND dialog, int id)
{
    QWidget* w = Widget(dialog, id);
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(w))
        text = line->text();
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(w))
        text = multi->document()->toRawText()  // toPlainText would turn a no-break space into a space
                   .replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"))
                   .replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    else if (auto* label = qobject_cast<QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        text = button->text();
    return Utf8ToCp1252(text.toStdString());
}

std::string Caption(HWND window)
{
    QWidget* w = Window(window);
    return w ? Utf8ToCp1252(w->windowTitle().toStdString()) : std::string();
}

std::vector<std::string> ListItems(HWND dialog, int id)
{
    std::vector<std::string> items;
    // A control that is not a list gives an empty result without a failure; a missing one is
    // reported by Widget.
    if (auto* list = qobject_cast<QListView*>(Widget(dialog, id)); list && list->model()) {
        for (int i = 0; i < list->model()->rowCount(); ++i)
            items.push_back(Utf8ToCp1252(list->model()->index(i, 0).data().toString().toStdString()));
    }
    return items;
}

bool IsVisible(HWND window)
{
    // Uses the plain lookup instead of Window, so asking about a window that is gone answers false
    // and does not fail the test. Qt counts a minimized window as visible, hence the extra check.
    QWidget* w = platform::WidgetOf(window);
    return w && w->isVisible() && !w->isMinimized();
}

bool IsEnabled(HWND dialog, int id)
{
    QWidget* w = Widget(dialog, id);
    return w && w->isEnabled();
}

bool HasFocus(HWND dialog, int id)
{
    QWidget* w = Widget(dialog, id);
    // Compares with the focus inside the control's own window, so the answer does not depend on
    // which window is active.
    return w && w->window()->focusWidget() == w;
}

QLabel* VisibleTip()
{
    // The tip is a top-level window, not a child of the control it describes. The cast relies on
    // this object name being given to a QLabel only.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("tumo.tooltip") && w->isVisible())
            return static_cast<QLabel*>(w);
    }
    return nullptr;
}

std::string TipText()
{
    QLabel* tip = VisibleTip();
    // Unlike Text, this returns UTF-8.
    return tip ? tip->text().toStdString() : std::string();
}

std::string SavePng(HWND window, const std::string& name)
{
    QWidget* w = Window(window);
    const char* dir = std::getenv("TUMO_TEST_OUTPUT");
    const std::filesystem::path folder = dir && *dir ? dir : ".";
    // The image save does not create folders, so the folder has to exist first.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    if (w) {
        EXPECT_TRUE(w->grab().save(QString::fromStdString(path))) << "could not save " << path;
    }
    // The path is returned even when the window was missing or the save failed; the recorded
    // failure tells the difference.
    return path;
}

} // namespace driver
