// Sending and posting messages to a window, and whether what a message shows came by itself.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "platform/qt/handles.h"

using platform::IsLive;

namespace {
int g_timerMessages = 0;         // timer messages being handled now
QPointer<QWidget> g_activeAtTimer;  // the window with the keyboard as the outermost one came
}

bool platform::CameByItself()
{
    // A timer's doing, while the user goes on where they were: in another program, or typing
    // in a window of ours. What the user asked for comes from input, never from a tick; a
    // window the user has turned to since (a pop-up clicked) asks for what comes from it.
    if (g_timerMessages == 0)
        return false;
    QWidget* active = QApplication::activeWindow();
    return !active || active == g_activeAtTimer;
}

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hWnd))
        return 0;
    struct TimerScope {
        bool on;
        explicit TimerScope(bool timer) : on(timer)
        {
            if (on && g_timerMessages++ == 0)
                g_activeAtTimer = QApplication::activeWindow();
        }
        ~TimerScope() { g_timerMessages -= on; }
    } scope(message == WM_TIMER);
    if (hWnd->wnd)
        return hWnd->wnd->WindowProc(message, wParam, lParam);
    return hWnd->ClassProc(message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hWnd))
        return FALSE;
    QTimer::singleShot(0, qApp, [hWnd, message, wParam, lParam] { SendMessage(hWnd, message, wParam, lParam); });
    return TRUE;
}
