// Inside the platform: what a window handle is. A handle owns its widget's place in the window
// tree and implements the window class's default message handling.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "platform/window.h"

enum class WindowKind { Dialog, Button, Edit, Static, ListBox, ComboBox, ToolTip, Other };

struct HWND__ {
    explicit HWND__(WindowKind k) : kind(k) {}
    virtual ~HWND__() = default;

    // The window class's own handling of a message that no message map took.
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);

    WindowKind kind;
    QPointer<QWidget> widget;
    HWND__* parent = nullptr;  // null for top-level windows
    HWND__* owner = nullptr;   // top-level windows: the window that owns it
    std::vector<HWND__*> children;  // in creation (template) order
    std::vector<HWND__*> owned;     // top-level windows it owns that go with it (tooltips)
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    CWnd* wnd = nullptr;             // the object the program attached, if any
    std::unique_ptr<CWnd> wrapper;   // FromHandle's object when nothing is attached
};

namespace platform {

// A top-level window's property: it was minimised before it was ever shown, and the window
// system may map it in the normal state all the same.
inline constexpr char kBeginMinimised[] = "tumoBeginMinimised";

// Registers a new handle for `widget`; the widget's property points back at it.
void RegisterHandle(HWND hWnd, QWidget* widget);
// Destroys the handle, its children and their widgets.
void DestroyHandle(HWND hWnd);
bool IsLive(HWND hWnd);
HWND HandleOf(const QObject* widget);
// The nearest handle at or above `widget` in the widget tree.
HWND NearestHandle(QObject* widget);
QWidget* WidgetOf(HWND hWnd);

// The program's text is UTF-8 and the toolkit's UTF-16: text is converted here, where it
// crosses to the toolkit, and nowhere else.
QString ToQt(const char* text);
QString ToQt(const CString& text);
CString FromQt(const QString& text);
// A path as the program holds it ("\" allowed), as the toolkit's file functions take it.
QString PathToQt(const CString& path);

// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH on a window's text, which the caller takes from
// its widget and, after WM_SETTEXT, gives back to it.
bool IsTextMessage(UINT message);
LRESULT TextMessage(UINT message, WPARAM wParam, LPARAM lParam, CString& text);

// Sends WM_COMMAND with the control's number and notification code to its parent.
void NotifyParent(HWND control, UINT code);

// Creates the top-level window of a dialog template with all its controls. `owner` may be null.
HWND CreateDialogWindow(const DialogTemplate& tmpl, HWND owner);
// Creates one control of a template inside `dialog`, in the given font's dialog units.
HWND CreateControl(HWND dialog, QWidget* client, const ControlTemplate& ctl, double unitX, double unitY);

// Gives a dialog's buttons the arrow keys within their group, and its groups of radio buttons
// the Tab stop at their checked one.
void SetUpGroupKeys(HWND dialog);

// Names each edit and list box of a dialog for screen readers by the static text that labels it
// on screen, from the controls made and their templates.
void NameByLabels(const std::vector<std::pair<HWND, const ControlTemplate*>>& controls);

// Pixel size of a dialog unit for a template font.
void DialogUnits(const QFont& font, double& unitX, double& unitY);
// The font a template names, in the desktop's family, its point size grown or shrunk as the
// desktop's default font is against the usual 9 points.
QFont TemplateFont(const char* name, int pointSize);

// A window shown now comes by itself (a timer's doing) while the keyboard is where it was when
// the timer came, with another program or in a window of ours: it shows without taking the
// keyboard and without raising its owner.
bool CameByItself();

// The windows of the running modal dialogs, outermost first.
std::vector<HWND> ModalWindows();

// The QIcon behind an icon handle.
class QIcon IconOf(HICON icon);

} // namespace platform
