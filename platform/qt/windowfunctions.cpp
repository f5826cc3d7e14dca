// The free window functions on handles: the window tree, showing and raising, the cursor.
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

#include "platform/qt/handles.h"
#include "platform/services.h"

using platform::IsLive;
using platform::WidgetOf;

// Answers questions about the window tree from the fields behind a handle (parent, owner,
// children, id) and changes what is on screen through the Qt widget behind it. The tree queries
// check IsLive before they touch a field, while the showing and raising functions ask WidgetOf for
// a widget and return FALSE without one. The cursor position comes from Services(), so tests can
// script it.
BOOL IsWindow(HWND hWnd) { return IsLive(hWnd); }

HWND GetParent(HWND hWnd)
{
    if (!IsLive(hWnd))
        return nullptr;
    // A window without a parent answers with its owner, so a non-null result does not prove that
    // hWnd is a child.
    return hWnd->parent ? hWnd->parent : hWnd->owner;
}

HWND GetWindow(HWND hWnd, UINT relation)
{
    if (!IsLive(hWnd))
        return nullptr;
    if (relation == GW_CHILD)
        return hWnd->children.empty() ? nullptr : hWnd->children.front();
    if (relation == GW_OWNER)
        return hWnd->owner;
    // The remaining relations are read from the parent's child list, so a window without a parent
    // gets null, even for GW_HWNDFIRST.
    if (!hWnd->parent)
        return nullptr;
    const auto& siblings = hWnd->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Among siblings A, B, C, the next of A is B and the next of C is null; the list does not wrap
    // round.
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : nullptr;
    default: return nullptr;
    }
}

int GetDlgCtrlID(HWND hWnd) { return IsLive(hWnd) ? hWnd->id : 0; }

HWND GetDlgItem(HWND hDlg, int id)
{
    if (!IsLive(hDlg))
        return nullptr;
    // IDC_STATIC is searched for as 0xFFFF. Only direct children are compared, and the first match
    // wins when ids repeat.
    const int wanted = id == IDC_STATIC ? 0xFFFF : id;
    for (HWND child : hDlg->children) {
        if (child->id == wanted)
            return child;
    }
    return nullptr;
}

BOOL ShowWindow(HWND hWnd, int command)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = w->isVisible();
    // An application window hidden on a desktop without a tray would leave no way back to it:
    // it goes to the taskbar instead.
    if (command == SW_HIDE && !hWnd->parent && (hWnd->exStyle & WS_EX_APPWINDOW) && !Services().HasTray())
        command = SW_MINIMIZE;
    if (command != SW_MINIMIZE && command != SW_SHOWMINIMIZED)
        w->setProperty(platform::kBeginMinimised, false);
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // X11 maps a window Qt has not shown yet in the normal state, minimised or not: the
        // window goes down again as soon as the window manager has it.
        w->setProperty(platform::kBeginMinimised, !w->isVisible() && QGuiApplication::platformName() == QLatin1String("xcb"));
        w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE:
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        break;
    default: w->show(); break;
    }
    return wasVisible;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    QWidget* w = WidgetOf(hWnd);
    if (!w)
        return FALSE;
    w->activateWindow();
    return TRUE;
}

BOOL BringWindowToTop(HWND hWnd)
{
    // Raising changes only the stacking order; activation and the FALSE for a missing widget come
    // from SetForegroundWindow.
    if (QWidget* w = WidgetOf(hWnd))
        w->raise();
    return SetForegroundWindow(hWnd);
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = Services().CursorPos();
    return TRUE;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
    }
}
