// CWnd, the controls' wrappers, message dispatch and the free window functions.
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "platform/qt/handles.h"
#include "platform/qt/ownerdraw.h"
#include "platform/services.h"

using platform::FromQt;
using platform::IsLive;
using platform::ToQt;
using platform::WidgetOf;

// ---- message maps ----

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {{0, 0, 0, nullptr, nullptr}};
    static const MessageMap map{nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Walks from the object's own class map to its bases and stops at the first match, so a derived
// class's entry hides one for the same message further up. FALSE means no entry matched and
// *result is untouched.
BOOL CCmdTarget::DispatchFromMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->handler; ++e) {
            // WM_COMMAND needs id and code to agree as well: with wParam 0x00010005 only an entry
            // with id 5 and code 1 matches.
            bool match;
            // A registered message's number is read through the pointer at dispatch time, since it
            // is known only at run time. Zero means not registered yet and must not match, or
            // message 0 would reach the handler.
            if (e->registered)
                match = *e->registered != 0 && *e->registered == message;
            else if (e->message == WM_COMMAND)
                match = message == WM_COMMAND && e->id == LOWORD(wParam) && e->code == HIWORD(wParam);
            else
                match = e->message == message;
            if (match) {
                *result = e->handler(this, wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// ---- free functions ----

namespace {
int g_timerMessages = 0;         // timer messages being handled now
// A QPointer, so that it turns null rather than dangling if the window is destroyed while the
// timer message is handled.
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

// Runs the handler at once and returns its result. An attached CWnd gets the message first and can
// reach ClassProc through DefWindowProc; without one, ClassProc takes it directly. A dead handle
// gives 0, which callers can't tell from a real 0.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hWnd))
        return 0;
    // Counts the timer messages in progress, as one handler may set off another. Nested ones take
    // the count from 0 to 1 to 2 and back, and only the step from 0 records the active window. The
    // destructor lowers the count on each way out, by 1 for a timer message and by 0 otherwise.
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

// Queues the message for a later turn of the event loop. SendMessage tests the handle again on
// delivery, so a message to a window destroyed meanwhile is dropped. Whatever lParam points at
// must still exist by then, so a pointer to a local won't do.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsLive(hWnd))
        return FALSE;
    QTimer::singleShot(0, qApp, [hWnd, message, wParam, lParam] { SendMessage(hWnd, message, wParam, lParam); });
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return IsLive(hWnd); }

HWND GetParent(HWND hWnd)
{
    if (!IsLive(hWnd))
        return nullptr;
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
    if (!hWnd->parent)
        return nullptr;
    // The order is that of the parent's children list. With A, B and C in it, B has C as next and
    // A as previous, while A has no previous and C no next.
    const auto& siblings = hWnd->parent->children;
    const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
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
    // IDC_STATIC is looked up as the 16-bit id 0xFFFF. Only direct children are searched, and of
    // several with the same id the first is returned.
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
    switch (command) {
    case SW_HIDE: w->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE:
        // showNormal would also undo a maximized state, so it is used only to leave the minimized
        // one.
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

// ---- icons ----

struct HICON__ {
    QIcon icon;
};

struct HINSTANCE__ {};

HINSTANCE AfxGetResourceHandle()
{
    static HINSTANCE__ module;
    return &module;
}

HINSTANCE AfxFindResourceHandle(LPCSTR, LPCSTR) { return AfxGetResourceHandle(); }

HICON LoadIconA(HINSTANCE, LPCSTR name)
{
    // Only numeric ids packed into the pointer, as MAKEINTRESOURCE does, are looked up; a real
    // string name gives null.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    // One handle per icon for the whole run, as shared icons are on the original platform.
    static std::map<UINT, std::unique_ptr<HICON__>> loaded;
    // The map owns the icon, so callers must not free the handle. After a failed load the slot is
    // empty, and the next call tries afresh.
    auto& slot = loaded[id];
    if (!slot) {
        const BlobResource* blob = AfxFindIcon(id);
        if (!blob)
            return nullptr;
        slot = std::make_unique<HICON__>();
        // Every image of the icon file: the desktop picks the size it shows.
        QByteArray bytes(reinterpret_cast<const char*>(blob->data), static_cast<qsizetype>(blob->size));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "ICO");
        for (int i = 0; i < std::max(1, reader.imageCount()); ++i) {
            if (i > 0 && !reader.jumpToImage(i))
                break;
            const QImage image = reader.read();
            if (!image.isNull())
                slot->icon.addPixmap(QPixmap::fromImage(image));
        }
        if (slot->icon.isNull())
            slot.reset();
    }
    return slot.get();
}

namespace platform {
QIcon IconOf(HICON icon) { return icon ? icon->icon : QIcon(); }
} // namespace platform

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon)
{
    if (!hDC || !hDC->painter || !hIcon)
        return FALSE;
    hDC->painter->drawPixmap(x, y, hIcon->icon.pixmap(32, 32));
    return TRUE;
}

// ---- CWnd ----

const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // The window itself lives on; clearing the link sends its messages straight to ClassProc from
    // now on. The test of wnd keeps a wrapper, or an object whose window has since been attached
    // elsewhere, from cutting another object's link.
    if (IsLive(m_hWnd) && m_hWnd->wnd == this)
        m_hWnd->wnd = nullptr;
}

// Returns the attached object if there is one, else a plain CWnd made once and owned by the
// handle, so repeated calls give the same pointer and callers must not delete it. That wrapper
// isn't entered in wnd, so messages still skip it and go to ClassProc.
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

BOOL CWnd::Attach(HWND hWnd)
{
    if (!IsLive(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    // One object per window receives its messages: attaching replaces whichever was there, whose
    // own m_hWnd stays set.
    hWnd->wnd = this;
    return TRUE;
}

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

void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    // One byte more for the terminating null, which the resize to the returned count drops again:
    // for "Hello" the buffer starts with 6 bytes and ends with 5.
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

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isVisible();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w)
        return FALSE;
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
    CWnd* previous = GetFocus();
    if (QWidget* w = WidgetOf(m_hWnd))
        w->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return FromHandle(platform::NearestHandle(QApplication::focusWidget())); }

CWnd* CWnd::GetDesktopWindow()
{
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
        // A top-level window is measured with its frame, a child without one and with its origin
        // mapped to the screen. Right and bottom are exclusive: left 100 and width 300 give right
        // 400.
        const QPoint topLeft = w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
        const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
        *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
    }
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    if (QWidget* w = WidgetOf(m_hWnd))
        w->setGeometry(x, y, width, height);
}

namespace {
// Moves a window, once the window manager has framed it, so that its frame is centred on a
// point, if the frame is not the one it was centred with; then it goes.
class FramedCentre : public QObject {
public:
    // The window is the Qt parent, so this object is deleted with it if the frame never comes.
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
            // FrameMargins may answer with another window's frame, so frameGeometry must also
            // differ from geometry to show that this window has its own.
            if (m_window->isVisible() && frame != QMargins() && m_window->frameGeometry() != m_window->geometry()) {
                if (frame != m_guessed) {
                    // With centre (960,540), a 400x300 window and margins of 4, 30, 4 and 4, the
                    // framed size is 408x334 and the frame's corner goes to (756,373).
                    const QSize size = m_window->size().grownBy(frame);
                    m_window->move(platform::KeptOnScreen(QRect(m_centre - QPoint(size.width() / 2, size.height() / 2), size)));
                }
                // The filter comes off first, so later moves, by the user for one, are left alone.
                // Deletion is deferred because the object is still inside its own event filter.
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

// The window given takes precedence over the owner. If the chosen one is hidden, minimized or
// without a widget, the screen's work area is used instead; the owner isn't tried after an
// unusable alternateOwner.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    QWidget* w = WidgetOf(m_hWnd);
    if (!w)
        return;
    QRect area;
    HWND owner = alternateOwner ? alternateOwner->m_hWnd : m_hWnd->owner;  // the desktop has none
    QWidget* ownerWidget = WidgetOf(owner);
    if (ownerWidget && ownerWidget->isVisible() && !ownerWidget->isMinimized())
        area = ownerWidget->frameGeometry();
    else if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // The frame counts: a window not shown yet has none, so it takes that of the windows shown
    // before it (the window manager frames them alike). A window's position is its frame's.
    const QMargins frame = platform::FrameMargins(w);
    const QSize size = w->size().grownBy(frame);
    const QPoint centre = area.center();
    w->move(platform::KeptOnScreen(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size)));
    // Where that frame was a guess, the window is centred again once it has its own.
    if (!w->isVisible())
        new FramedCentre(w, centre, frame);
}

// Returns the top left corner that keeps a frame of this size inside the work area of the screen
// holding its centre. If the centre is on no screen the primary one is used, and with no screen at
// all the position is returned unchanged.
QPoint platform::KeptOnScreen(const QRect& frame)
{
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame.topLeft();
    // QRect's right and bottom are inclusive, hence the + 1 below. On a work area 1920 wide from
    // 0, a frame 408 wide at 1700 gets min(1700, 1512), so 1512.
    const QRect work = screen->availableGeometry();
    // Right and bottom edges first, so that a window larger than the work area ends with its
    // top left corner, and so its title bar, on the screen.
    const int x = std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width()));
    // A frame 1200 high at -60 on a work area 1080 high from 0 gives min(-60, -120), then max(0,
    // -120), so 0: the bottom runs off the screen, not the top.
    const int y = std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height()));
    return {x, y};
}

// Tries the window's own frame, then that of another visible top-level window, then the last one
// seen. The margins are zero until some framed window has been found, so the first window of a run
// gets no useful guess.
QMargins platform::FrameMargins(QWidget* window)
{
    static QMargins s_seen;
    const auto marginsOf = [](QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    if (window->isVisible() && !marginsOf(window).isNull())
        return s_seen = marginsOf(window);
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && !marginsOf(other).isNull())
            return s_seen = marginsOf(other);
    }
    return s_seen;
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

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
    // Of insertAfter only the two constants count; another value leaves the z-order as it is.
    // Visibility is read before the flag changes, because afterwards isVisible is false.
    if (!(flags & SWP_NOZORDER) && (insertAfter == &wndTopMost || insertAfter == &wndNoTopMost)) {
        const bool top = insertAfter == &wndTopMost;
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

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    return Services().MessageBox(m_hWnd, text ? text : "", caption ? caption : AfxGetAppName(), type);
}

// Id 0 is refused because 0 is also the failure result. The callback is ignored: ticks are to be
// handled as WM_TIMER messages.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void (*)(HWND, UINT, UINT_PTR, DWORD))
{
    if (!IsLive(m_hWnd) || id == 0)
        return 0;
    return Services().SetTimer(m_hWnd, id, elapse) ? id : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return IsLive(m_hWnd) && Services().KillTimer(m_hWnd, id); }

// TRUE copies from the controls into the variables, FALSE the other way, by way of DoDataExchange.
// The result is TRUE whatever the exchange did.
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers may send further messages to this same window, so the outer message is put back
    // afterwards; otherwise Default in the outer handler would replay the inner one. The restoring
    // touches the object after the handler returns, so a handler must not delete its own CWnd.
    const MSG saved = m_current;
    m_current = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            result = DefWindowProc(message, wParam, lParam);
    } else if (!DispatchFromMap(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    m_current = saved;
    return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    LRESULT ignored = 0;
    return DispatchFromMap(WM_COMMAND, wParam, lParam, &ignored);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_QUERYENDSESSION)
        return TRUE;  // a window that does not say otherwise lets the session end
    return IsLive(m_hWnd) ? m_hWnd->ClassProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

void CWnd::DrawItem(CPaintDC&, UINT) {}

// ---- painting ----

namespace {
// The painter of the paint event now running, per widget.
std::map<QWidget*, QPainter*>& ActivePainters()
{
    // OwnerDrawButton::paintEvent enters its painter here for the length of DrawItem and CPaintDC
    // looks it up, so both draw with the same one.
    static std::map<QWidget*, QPainter*> painters;
    return painters;
}
} // namespace

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd), m_own(false)
{
    m_hDC = new HDC__;
    QWidget* w = WidgetOf(wnd ? wnd->m_hWnd : nullptr);
    // Qt allows one active painter per widget, so a painter already at work must be borrowed. A
    // new one is made only during a paint event, since a widget can't be painted on outside it.
    auto it = w ? ActivePainters().find(w) : ActivePainters().end();
    if (it != ActivePainters().end()) {
        m_hDC->painter = it->second;
    } else if (w && w->testAttribute(Qt::WA_WState_InPaintEvent)) {
        m_hDC->painter = new QPainter(w);
        m_own = true;
    }
}

CPaintDC::~CPaintDC()
{
    // A borrowed painter belongs to the paint event and is left alone. This delete has to precede
    // that of m_hDC, through which the painter is reached.
    if (m_own)
        delete m_hDC->painter;
    delete m_hDC;
}

void OwnerDrawButton::paintEvent(QPaintEvent*)
{
    HWND h = platform::HandleOf(this);
    QPainter painter(this);
    if (!h || !h->wnd) {
        painter.fillRect(rect(), palette().button());
        return;
    }
    // Must come before the CPaintDC, which would otherwise try to open a second painter on this
    // widget.
    ActivePainters()[this] = &painter;
    CPaintDC dc(h->wnd);
    h->wnd->DrawItem(dc, isDown() ? BST_PUSHED : 0);
    ActivePainters().erase(this);
}

// ---- control wrappers ----

int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check)); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE)); }

BOOL CEdit::GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY)); }
void CEdit::SetModify(BOOL modified) { ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(modified)); }
void CEdit::LimitText(int max) { ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(max)); }
void CEdit::SetSel(int start, int end, BOOL) { ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end); }
BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(readOnly)));
}

// The list box wrappers keep no copy of the list: each sends its message to the handle, and a dead
// handle reads as 0 because ::SendMessage returns that.
int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL)); }
int CListBox::SetCurSel(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index))); }
int CListBox::GetSel(int index) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(index))); }
int CListBox::SetSel(int index, BOOL select)
{
    // LB_SETSEL takes the flag in wParam and the index in lParam, the other way round from
    // LB_GETSEL.
    return static_cast<int>(::SendMessage(m_hWnd, LB_SETSEL, static_cast<WPARAM>(select), index));
}
int CListBox::GetSelCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int maxItems, int* items) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(maxItems), reinterpret_cast<LPARAM>(items)));
}
int CListBox::AddString(LPCSTR text) { return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
int CListBox::InsertString(int index, LPCSTR text)
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, index)); }
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT); }
int CListBox::InitStorage(int nItems, UINT nBytes)
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_INITSTORAGE, static_cast<WPARAM>(nItems), static_cast<LPARAM>(nBytes)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) { return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
void CListBox::SetHorizontalExtent(int extent)
{
    ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent));
}
int CListBox::GetTextLen(int index) const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index))); }
void CListBox::GetText(int index, CString& text) const
{
    const int length = GetTextLen(index);
    // LB_ERR is negative, so a failed length query empties the text. Without this test a length of
    // -1 would make a buffer of 0 bytes for LB_GETTEXT to write into.
    if (length < 0) {
        text.Empty();
        return;
    }
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(length));
    text = CString(std::move(buffer));
}

// ---- data exchange ----

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // Attaches on the first exchange only; UpdateData may run this many times, and by then the
    // handle is set.
    if (!control.m_hWnd)
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    // The number travels as text through the overload above. On saving, atoi takes the leading
    // digits, so "12ab" gives 12 and "ab" gives 0.
    CString text;
    if (!pDX->m_bSaveAndValidate)
        text.Format("%d", value);
    DDX_Text(pDX, id, text);
    if (pDX->m_bSaveAndValidate)
        value = std::atoi(text);
}

