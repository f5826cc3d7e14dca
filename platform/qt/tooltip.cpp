// The tooltip control. Its timing runs on the platform's window timers, so it follows whatever
// clock the desktop services keep.
#include "platform/tooltip.h"

#include <QCursor>
#include <QLabel>

#include <map>

#include "platform/qt/handles.h"
#include "platform/services.h"

namespace {

// Timer ids passed along with the tooltip's own handle: kShowTimer delays a tip, kHideTimer ends
// it, and kCalmTimer ends the spell in which the next tip comes sooner.
enum : UINT_PTR { kShowTimer = 1, kHideTimer = 2, kCalmTimer = 3 };

// A small state machine fed by relayed mouse messages and its own timers. current is the tool
// under the pointer, done blocks another tip on it, and reshowMode shortens the wait on the next
// tool.
struct ToolTipHandle : HWND__ {
    ToolTipHandle() : HWND__(WindowKind::ToolTip) {}

    QLabel* Tip() const { return static_cast<QLabel*>(widget.data()); }

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case TTM_ACTIVATE:
            // A tooltip starts inactive, so nothing shows before a TTM_ACTIVATE with a nonzero
            // wParam. Switching off also drops the tip, the waiting show timer and the reshow
            // mode.
            active = wParam != 0;
            if (!active)
                Leave(false);
            return 0;
        case TTM_SETDELAYTIME: {
            // Only the low word counts as the delay, so it ranges from 0 to 65535 milliseconds.
            const UINT ms = static_cast<UINT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
            switch (wParam) {
            case TTDT_AUTOPOP: autopop = ms; break;
            case TTDT_INITIAL: initial = ms; break;
            case TTDT_RESHOW: reshow = ms; break;
            // One value sets all three in the ratio of the defaults: 500 gives initial 500, reshow
            // 100 and autopop 5000.
            default: initial = ms; reshow = ms / 5; autopop = ms * 10; break;
            }
            return 0;
        }
        case TTM_SETTIPBKCOLOR: {
            const auto c = static_cast<COLORREF>(wParam);
            // COLORREF keeps red in its low byte, so 0x00E1FFFF gives rgb(255,255,225).
            Tip()->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(%1,%2,%3); color: black; "
                                                "border: 1px solid black; padding: 2px; }")
                                     .arg(c & 0xFF)
                                     .arg((c >> 8) & 0xFF)
                                     .arg((c >> 16) & 0xFF));
            return 0;
        }
        case TTM_SETMAXTIPWIDTH: {
            const int old = maxWidth;
            maxWidth = static_cast<int>(lParam);
            return old;
        }
        case TTM_RELAYEVENT:
            if (lParam)
                Relay(*reinterpret_cast<const MSG*>(lParam));
            return 0;
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wParam));
            return 0;
        default:
            return 0;
        }
    }

    void Relay(const MSG& msg)
    {
        // Wheel messages lie above WM_MBUTTONDBLCLK, so they neither hide nor start a tip.
        if (!active || msg.message < WM_MOUSEFIRST || msg.message > WM_MBUTTONDBLCLK)
            return;
        const auto tool = tools.find(msg.hwnd);
        if (tool == tools.end()) {
            Leave(true);
            return;
        }
        if (msg.message != WM_MOUSEMOVE) {
            // A click puts the tip away until the pointer leaves the tool.
            Hide();
            Services().KillTimer(this, kShowTimer);
            current = msg.hwnd;
            done = true;
            return;
        }
        // Moves within the same tool change nothing: they don't restart a running show timer, and
        // a tool that was clicked or whose tip timed out stays quiet until current changes.
        if (msg.hwnd == current)
            return;
        // Onto another tool: after a tip has been up, the next one comes sooner.
        const bool wasShowing = Tip()->isVisible() || reshowMode;
        // Visibility has to be read before this call, which makes it false.
        Hide();
        current = msg.hwnd;
        done = false;
        Services().KillTimer(this, kCalmTimer);
        Services().SetTimer(this, kShowTimer, wasShowing ? reshow : initial);
    }

    // The pointer is on no tool.
    void Leave(bool keepReshow)
    {
        const bool wasShowing = Tip()->isVisible();
        Hide();
        Services().KillTimer(this, kShowTimer);
        current = nullptr;
        done = false;
        // If no tip was up lately this stays false, so merely sweeping across the window doesn't
        // earn the shorter delay.
        reshowMode = keepReshow && (wasShowing || reshowMode);
        if (reshowMode)
            Services().SetTimer(this, kCalmTimer, initial);
    }

    void OnTimer(UINT_PTR id)
    {
        // Window timers repeat, so each is stopped at its first tick and acts as a one-shot.
        Services().KillTimer(this, id);
        if (id == kShowTimer && current && !done)
            Show();
        else if (id == kHideTimer) {
            Hide();
            done = true;
        } else if (id == kCalmTimer)
            reshowMode = false;
    }

    void Show()
    {
        QLabel* tip = Tip();
        tip->setText(platform::ToQt(tools[current]));
        // On one line while it fits the maximum width, else wrapped at that whole width: a
        // wrapping label on its own would take about half of it.
        tip->setWordWrap(false);
        const int oneLine = tip->sizeHint().width();
        // A maxWidth of 0 or less means no limit.
        if (maxWidth > 0 && oneLine > maxWidth) {
            tip->setWordWrap(true);
            tip->setFixedWidth(maxWidth);
            tip->setFixedHeight(tip->heightForWidth(maxWidth));
        } else {
            tip->setFixedSize(tip->sizeHint());
        }
        tip->move(QCursor::pos() + QPoint(0, 20));
        tip->show();
        tip->raise();
        reshowMode = true;
        Services().SetTimer(this, kHideTimer, autopop);
    }

    void Hide()
    {
        Services().KillTimer(this, kHideTimer);
        Tip()->hide();
    }

    bool active = false;
    UINT initial = 500;
    UINT reshow = 100;
    UINT autopop = 5000;
    int maxWidth = 0;
    std::map<HWND, CString> tools;
    HWND current = nullptr;
    bool done = false;        // this tool's tip has been shown and put away
    bool reshowMode = false;  // a tip was up a moment ago
};

} // namespace

CToolTipCtrl::~CToolTipCtrl()
{
    if (IsWindow(m_hWnd))
        platform::DestroyHandle(m_hWnd);
}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    if (!parent || !IsWindow(parent->m_hWnd))
        return FALSE;
    auto* h = new ToolTipHandle;
    h->style = style;
    h->owner = parent->m_hWnd;
    parent->m_hWnd->owned.push_back(h);
    // The label has no Qt parent, so it is a top-level window; the tie to the parent window is
    // kept in owner and owned.
    auto* tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    tip->setObjectName(QStringLiteral("tumo.tooltip"));
    tip->setTextFormat(Qt::PlainText);
    // Showing the tip must not take activation from the window in use.
    tip->setAttribute(Qt::WA_ShowWithoutActivating);
    platform::RegisterHandle(h, tip);
    return Attach(h);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCSTR text)
{
    if (!tool || !IsWindow(m_hWnd) || !IsWindow(tool->m_hWnd))
        return FALSE;
    // The cast relies on m_hWnd having come from Create. Adding a tool a second time replaces its
    // text.
    static_cast<ToolTipHandle*>(m_hWnd)->tools[tool->m_hWnd] = text ? text : "";
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, static_cast<WPARAM>(activate)); }


HWND CreateChildWindow(HWND parent, int id, RECT rect)
{
    QWidget* parentWidget = platform::WidgetOf(parent);
    if (!parentWidget)
        return nullptr;
    auto* h = new HWND__(WindowKind::Other);
    h->id = id;
    h->style = WS_CHILD | WS_VISIBLE;
    h->parent = parent;
    parent->children.push_back(h);
    auto* w = new QWidget(parentWidget);
    // RECT's right and bottom are exclusive: left 10 and right 110 give a width of 100.
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering would go
    // unseen.
    w->setMouseTracking(true);
    w->show();
    platform::RegisterHandle(h, w);
    return h;
}
