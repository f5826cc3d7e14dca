// CWnd: a window's object and its handle, its placement and timers, and the dispatch of its
// messages to its map.
#include <QApplication>
#include <QScreen>

#include "platform/qt/handles.h"
#include "platform/qt/screen.h"
#include "platform/services.h"

using platform::IsLive;
using platform::WidgetOf;

// SetWindowPos recognises these two by their addresses, so a copy of one would not be taken for
// it.
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

// The handle's link back is cleared only while it still points here; if another object has
// attached to the same window since, that link stays. The window itself is not destroyed.
CWnd::~CWnd()
{
    if (IsLive(m_hWnd) && m_hWnd->wnd == this)
        m_hWnd->wnd = nullptr;
}

// An attached object comes first; otherwise the handle gets one wrapper, made on first use and
// returned again on later calls. The handle owns the wrapper, so callers must not delete it. The
// wrapper is not entered in wnd, so a later Attach takes precedence over it.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!IsLive(hWnd))
        return nullptr;
    if (hWnd->wnd)
        return hWnd->wnd;
    if (!hWnd->wrapper) {
        hWnd->wrapper = std::make_unique<CWnd>();
        hWnd->wrapper->m_hWnd = hWnd;
    }
    return hWnd->wrapper.get();
}

// Links both ways: the object finds its window through m_hWnd, and FromHandle finds the object
// through wnd. An object attached earlier loses its place in the handle. On a dead handle nothing
// changes.
BOOL CWnd::Attach(HWND hWnd)
{
    if (!IsLive(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    hWnd->wnd = this;
    return TRUE;
}

// Returns the handle it held even if that window is no longer live, so the caller has to check it.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (IsLive(h) && h->wnd == this)
        h->wnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    return parent ? Attach(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(LPCSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

// The buffer has one byte more than the text for the terminating zero, which the returned count
// leaves out. For "Close" the length is 5, the buffer 6, and the resize to 5 cuts the zero off
// again.
void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    const auto got = ::SendMessage(m_hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(got));
    text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const { return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w)
        return FALSE;
    // Qt also counts a widget as disabled while its parent is, so a control in a disabled dialog
    // gives TRUE here.
    const BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(enable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isEnabled();
}

BOOL CWnd::IsIconic() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isMinimized();
}

CWnd* CWnd::SetFocus()
{
    // Read before the focus moves; afterwards it would be the new window.
    CWnd* previous = FromHandle(platform::NearestHandle(QApplication::focusWidget()));
    if (QWidget* w = WidgetOf(m_hWnd))
        w->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetDesktopWindow()
{
    // CenterWindow finds no widget for this object and so goes by the screen at the window's own
    // position.
    static CWnd desktop;  // no handle: the screen
    return &desktop;
}

void CWnd::GetClientRect(RECT* rect) const
{
    *rect = RECT{};
    if (QWidget* w = WidgetOf(m_hWnd)) {
        rect->right = w->width();
        rect->bottom = w->height();
    }
}

void CWnd::GetWindowRect(RECT* rect) const
{
    *rect = RECT{};
    if (QWidget* w = WidgetOf(m_hWnd)) {
        // Only a top-level window has a frame to include. A child's geometry is relative to its
        // parent, so its corner is mapped to the screen. Right and bottom lie just past the last
        // pixel: left 100 and width 50 give right 150, where QRect::right() would give 149.
        const QPoint topLeft = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
        const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
        *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
    }
}

namespace {
// Moves a window, once the window manager has framed it, so that its frame is centred on a
// point, if the frame is not the one it was centred with; then it goes.
class FramedCentre : public QObject {
public:
    // The window is also the parent, so this object goes with it if no frame ever arrives.
    FramedCentre(QWidget* window, QPoint centre, QMargins guessed)
        : QObject(window), m_window(window), m_centre(centre), m_guessed(guessed)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
            const QMargins frame = platform::FrameMargins(m_window);
            // FrameMargins may still be answering with a guess. The frame is the window's own only
            // once its outer rectangle differs from its inner one; until then the filter keeps
            // waiting.
            if (m_window->isVisible() && frame != QMargins() && m_window->frameGeometry() != m_window->geometry()) {
                if (frame != m_guessed)
                    platform::CentreFrame(m_window, m_centre, frame);
                // deleteLater acts only back in the event loop. Without the filter, moves made
                // before then, or later by the user, do not centre the window again.
                m_window->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_centre;
    QMargins m_guessed;
};
} // namespace

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w)
        return;
    QRect area;
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : m_hWnd->owner;  // the desktop has none
    QWidget* ownerWidget = WidgetOf(owner);
    if (ownerWidget && ownerWidget->isVisible() && !ownerWidget->isMinimized()) {
        area = ownerWidget->frameGeometry();
    } else {
        // The work area of the screen of the window it comes from, shown or not; centred on the
        // desktop, of the screen its top left corner has been moved to.
        QScreen* screen = nullptr;
        if (ownerWidget)
            screen = QGuiApplication::screenAt(ownerWidget->frameGeometry().center());
        else if (alternateOwner)
            screen = QGuiApplication::screenAt(w->pos());
        // screenAt gives null for a point on no screen, as when the owner's middle has been
        // dragged off the edge.
        if (!screen)
            screen = (ownerWidget ? ownerWidget : w)->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            area = screen->availableGeometry();
    }
    // The frame counts: a window not shown yet has none, so it takes that of the windows shown
    // before it (the window manager frames them alike). A window's position is its frame's.
    const QMargins frame = platform::FrameMargins(w);
    // QRect rounds down to a pixel inside the area: 1920 by 1080 at the origin gives (959, 539).
    const QPoint centre = area.center();
    platform::CentreFrame(w, centre, frame);
    // Where that frame was a guess, the window is centred again once it has its own.
    if (!w->isVisible())
        new FramedCentre(w, centre, frame);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

// The repaint is scheduled, not done at once, and several calls may end in a single paint.
void CWnd::Invalidate(BOOL)
{
    if (QWidget* w = WidgetOf(m_hWnd))
        w->update();
}

void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(redraw)); }

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w)
        return FALSE;
    // Any other insertAfter leaves the stacking order as it is.
    if (!(flags & SWP_NOZORDER) && (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)) {
        const bool top = insertAfter == &wndTopMost;
        // Has to be read before the flag changes, since that hides the window.
        const bool visible = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, top);  // hides the window; show it again
        if (visible)
            w->show();
        m_hWnd->exStyle = top ? (m_hWnd->exStyle | WS_EX_TOPMOST) : (m_hWnd->exStyle & ~WS_EX_TOPMOST);
    }
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (!(flags & SWP_NOSIZE))
        w->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW)
        w->show();
    return TRUE;
}


// The callback is ignored. The id itself is the sign of success and 0 that of failure, so an id of
// 0 is refused.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*)(HWND, UINT, UINT_PTR, DWORD))
{
    if (!IsLive(m_hWnd) || id == 0)
        return 0;
    return Services().SetTimer(m_hWnd, id, elapse) ? id : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return IsLive(m_hWnd) && Services().KillTimer(m_hWnd, id); }

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// A handler may cause another message to reach this same object before it returns. Saving and
// restoring m_current lets Default() in the outer handler still pass on the outer message.
// WM_COMMAND goes through the virtual OnCommand first, so a derived class can take it before the
// map does.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG saved = m_current;
    m_current = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            result = DefWindowProc(message, wParam, lParam);
    } else if (!DispatchFromMap(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    // This writes to the object, so it must outlive its own handlers.
    m_current = saved;
    return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The handler's result is dropped; WindowProc returns 0 for a command that was handled.
    LRESULT ignored = 0;
    return DispatchFromMap(WM_COMMAND, wParam, lParam, &ignored);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION)
        return TRUE;  // a window that does not say otherwise lets the session end
    // The handle's ClassProc holds the control's built-in behaviour: WM_SETTEXT that no map entry
    // takes ends in EditHandle::SetText for an edit.
    return IsLive(m_hWnd) ? m_hWnd->ClassProc(message, wParam, lParam) : 0;
}

// Passes on the message as it arrived, even if the handler has changed its own copies of the
// parameters. It has meaning only inside a handler, while WindowProc keeps m_current set.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::DrawItem(CPaintDC&, UINT) {}
