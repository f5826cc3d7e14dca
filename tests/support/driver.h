// Drives windows as a user does, with real toolkit input on the real widgets: click, type,
// keys, list selection, the close box, hovering. Reads what a user sees, and saves windows as
// PNG files for a person to look at.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

#include <string>
#include <vector>

#include "platform/window.h"

class QLabel;
class QWidget;

namespace driver {

QWidget* Widget(HWND dialog, int id);  // fails the test when there is no such control
QWidget* Window(HWND dialog);

void Click(HWND dialog, int id);
// Presses the button and keeps it down until Release; for looking at a held button.
void Press(HWND dialog, int id);
void Release(HWND dialog, int id);
// Types into an edit at the end of its text, as the keyboard does.
void Type(HWND dialog, int id, const std::string& text);
// A key to the focused control of the dialog (or the dialog itself).
void Key(HWND dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void CloseBox(HWND dialog);
void SelectListItem(HWND dialog, int id, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickListItem(HWND dialog, int id, int index);
void Hover(HWND dialog, int id);
// Moves the pointer over `at` of any widget.
void MoveOver(QWidget* widget, QPoint at);
// Chooses an item of the window's menu bar by its text, as a mouse does.
void MenuCommand(HWND dialog, const QString& topText, const QString& itemText);

// What the user sees, in the program's 8-bit text.
std::string Text(HWND dialog, int id);
std::string Caption(HWND window);
std::vector<std::string> ListItems(HWND dialog, int id);
bool IsVisible(HWND window);
bool IsEnabled(HWND dialog, int id);
bool HasFocus(HWND dialog, int id);
// The tooltip shown now, or null; TipText is its text, empty when none is shown.
QLabel* VisibleTip();
std::string TipText();

// Saves the window as shown into $TUMO_TEST_OUTPUT (or the working directory) as `name`.png;
// returns the path.
std::string SavePng(HWND window, const std::string& name);

// Lets the toolkit process pending events (layout, paints, posted messages).
void Process();

} // namespace driver
