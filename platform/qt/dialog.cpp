// Dialog windows built from templates, and CDialog.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qt/handles.h"
#include "platform/qt/modal.h"
#include "platform/qt/ownerdraw.h"
#include "platform/qt/screen.h"
#include "platform/services.h"

using platform::IsLive;
using platform::ToQt;
using platform::WidgetOf;

namespace {

struct DialogHandle : HWND__ {
    DialogHandle() : HWND__(WindowKind::Dialog) {}

    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (platform::IsTextMessage(message)) {
            CString title = widget ? platform::FromQt(widget->windowTitle()) : CString();
            const LRESULT result = platform::TextMessage(message, wParam, lParam, title);
            if (message == WM_SETTEXT && widget)
                widget->setWindowTitle(ToQt(title));
            return result;
        }
        switch (message) {
        case WM_SETICON: {
            HICON old = wParam == ICON_BIG ? bigIcon : smallIcon;
            (wParam == ICON_BIG ? bigIcon : smallIcon) = reinterpret_cast<HICON>(lParam);
            if (widget && bigIcon)
                widget->setWindowIcon(platform::IconOf(bigIcon));
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            return 0;
        }
    }

    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    int defaultId = IDOK;
};

// The top-level widget of a dialog: Enter, Esc and the close box become commands, painting
// becomes WM_PAINT.
class DialogWidget : public QWidget {
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        HWND h = platform::HandleOf(this);
        if (!h) {
            QWidget::keyPressEvent(e);
            return;
        }
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            SendMessage(h, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // The focused push button, else the default one. The dialog's own focus: the
            // application's is none until the desktop has activated the window.
            int id = static_cast<DialogHandle*>(h)->defaultId;
            HWND focus = platform::NearestHandle(focusWidget());
            if (focus && focus->parent == h && focus->kind == WindowKind::Button &&
                ((focus->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON || (focus->style & BS_TYPEMASK) == BS_OWNERDRAW))
                id = focus->id;
            HWND button = GetDlgItem(h, id);
            if (!button || (WidgetOf(button) && WidgetOf(button)->isEnabled()))
                SendMessage(h, WM_COMMAND, MAKELONG(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
            return;
        }
        QWidget::keyPressEvent(e);
    }

    // A window without a minimise box is not minimised: a window manager that offers it all the
    // same (openbox) gets the window straight back, for minimised it would stay a window
    // nobody sees, keeping its owner disabled.
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        HWND h = platform::HandleOf(this);
        if (e->type() == QEvent::WindowStateChange && isMinimized() && h && !(h->style & WS_MINIMIZEBOX))
            QTimer::singleShot(0, this, [this] { showNormal(); });
        // Mapped in the normal state where it was to begin minimised: down it goes, once.
        if (e->type() == QEvent::WindowStateChange && !isMinimized() && property(platform::kBeginMinimised).toBool()) {
            setProperty(platform::kBeginMinimised, false);
            QTimer::singleShot(0, this, [this] { showMinimized(); });
        }
    }

    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (HWND h = platform::HandleOf(this))
            SendMessage(h, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (HWND h = platform::HandleOf(this))
            SendMessage(h, WM_PAINT);
    }
};

void BuildMenuBar(QMenuBar* bar, HWND dialog, const MenuTemplate& menu)
{
    for (std::size_t i = 0; i < menu.itemCount; ++i) {
        const MenuItemTemplate& top = menu.items[i];
        QMenu* popup = bar->addMenu(ToQt(top.text));
        for (std::size_t k = 0; k < top.popupCount; ++k) {
            const MenuItemTemplate& item = top.popup[k];
            if (!item.text) {
                popup->addSeparator();
                continue;
            }
            const UINT id = item.id;
            QObject::connect(popup->addAction(ToQt(item.text)), &QAction::triggered, popup,
                             [dialog, id] { PostMessage(dialog, WM_COMMAND, MAKELONG(static_cast<WORD>(id), 0), 0); });
        }
    }
}

} // namespace

namespace platform {

QFont TemplateFont(const char* name, int pointSize)
{
    // The desktop's default font: a user who sets larger text gets larger windows, as dialogs
    // grow on a desktop set to large fonts.
    QFont font = QApplication::font();
    const double desktopPoints = QFontInfo(font).pointSizeF();
    constexpr double kUsualPoints = 9.0;
    const double scale = desktopPoints > 0 ? desktopPoints / kUsualPoints : 1.0;
    font.setPointSizeF((pointSize > 0 ? pointSize : 8) * scale);
    if (name && std::string_view(name) == "System")
        font.setBold(true);
    return font;
}

void DialogUnits(const QFont& font, double& unitX, double& unitY)
{
    const QFontMetricsF metrics(font);
    double sum = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        sum += metrics.horizontalAdvance(QChar(c)) + metrics.horizontalAdvance(QChar(c + 32));
    unitX = sum / 52.0 / 4.0;
    unitY = metrics.height() / 8.0;
}

HWND CreateDialogWindow(const DialogTemplate& tmpl, HWND owner)
{
    auto* h = new DialogHandle;
    h->id = static_cast<int>(tmpl.id);
    h->style = tmpl.style;
    h->exStyle = tmpl.exStyle;
    h->owner = owner;

    // An application window stands alone on the taskbar; others sit over their owner.
    const bool appWindow = (tmpl.exStyle & WS_EX_APPWINDOW) || !WidgetOf(owner);
    Qt::WindowFlags flags = appWindow ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (tmpl.style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint;
    // A window asking for no button of the frame would get them all from the window manager
    // (minimise and maximise too): the close box, which Esc's IDCANCEL answers, keeps them away.
    flags |= Qt::WindowCloseButtonHint;
    if (tmpl.style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (tmpl.exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    auto* w = new DialogWidget(appWindow ? nullptr : WidgetOf(owner), flags);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowTitle(ToQt(tmpl.caption));
    // Modal by DoModal's disabling of its owner alone, not in the toolkit's or the window
    // manager's eyes: an application-modal window would block the tray icon's own window, and a
    // window manager hands the owner's activation (Show Tumo bringing back a minimised main
    // window) to a modal child instead, and raises the owner with it.

    // The window grows with the desktop's font as far as the work area of its screen (its
    // owner's, or the primary one) allows, and no smaller than at the template's own size.
    QScreen* screen = WidgetOf(owner) ? WidgetOf(owner)->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size().shrunkBy(FrameMargins(w)) : QSize();
    QFont font = TemplateFont(tmpl.fontName, tmpl.pointSize);
    const double smallest = std::min(font.pointSizeF(), tmpl.pointSize > 0 ? double(tmpl.pointSize) : 8.0);
    double unitX = 0, unitY = 0;
    QSize clientSize;
    int menuGuess = 0;
    for (int tries = 0;; ++tries) {
        DialogUnits(font, unitX, unitY);
        clientSize = QSize(static_cast<int>(tmpl.cx * unitX + 0.5), static_cast<int>(tmpl.cy * unitY + 0.5));
        menuGuess = tmpl.menuId ? QFontMetrics(font).height() + 8 : 0;
        const QSize needed(clientSize.width(), clientSize.height() + menuGuess);
        if (!room.isValid() || (needed.width() <= room.width() && needed.height() <= room.height()) ||
            font.pointSizeF() <= smallest || tries == 8)
            break;
        const double fit = std::min(double(room.width()) / needed.width(), double(room.height()) / needed.height());
        font.setPointSizeF(std::max(smallest, font.pointSizeF() * std::min(fit, 0.97)));
    }
    w->setFont(font);

    // The menu bar sits above the client area, which keeps the template's size.
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int menuHeight = 0;
    if (tmpl.menuId) {
        if (const MenuTemplate* menu = AfxFindMenu(tmpl.menuId)) {
            auto* bar = new QMenuBar(w);
            bar->setNativeMenuBar(false);
            BuildMenuBar(bar, h, *menu);
            layout->setMenuBar(bar);
            menuHeight = bar->sizeHint().height();
        }
    }
    auto* client = new QWidget;
    client->setFixedSize(clientSize);
    w->setMouseTracking(true);
    client->setMouseTracking(true);
    QSize windowSize(clientSize.width(), clientSize.height() + menuHeight);
    if (room.isValid() && (windowSize.width() > room.width() || windowSize.height() > room.height())) {
        // Too large for the screen even so: the controls scroll inside a window that fits.
        auto* scroller = new QScrollArea(w);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(client);
        const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
        const bool tall = windowSize.height() > room.height();
        const bool wide = windowSize.width() + (tall ? bar : 0) > room.width();
        windowSize = QSize(std::min(clientSize.width() + (tall ? bar : 0), room.width()),
                           std::min(clientSize.height() + menuHeight + (wide ? bar : 0), room.height()));
        layout->addWidget(scroller);
    } else {
        client->setParent(w);
        layout->addWidget(client);
    }
    w->setFixedSize(windowSize);

    RegisterHandle(h, w);
    std::vector<std::pair<HWND, const ControlTemplate*>> made;
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& ctl = tmpl.controls[i];
        made.emplace_back(CreateControl(h, client, ctl, unitX, unitY), &ctl);
        if ((ctl.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && ctl.kind == ControlClass::Button)
            h->defaultId = ctl.id;
    }
    NameByLabels(made);
    SetUpGroupKeys(h);
    return h;
}

} // namespace platform

// ---- CDialog ----

namespace {
// One entry per running modal dialog, innermost last.
struct ModalState {
    CDialog* dialog;
    QEventLoop* loop;
    int result;
    bool ended;
    platform::ModalLoop* modal;
    bool wasActive = false;  // it had the keyboard when it ended
    bool aside = false;      // it came by itself beside a window the user was in, and owns nothing
};
std::vector<ModalState*>& ModalStack()
{
    static std::vector<ModalState*> stack;
    return stack;
}

void EndState(ModalState& state, int result)
{
    state.result = result;
    state.ended = true;
    if (QWidget* w = WidgetOf(state.dialog->m_hWnd)) {
        state.wasActive = w->isActiveWindow();
        w->hide();
    }
    state.loop->quit();
}
} // namespace

std::vector<HWND> platform::ModalWindows()
{
    std::vector<HWND> windows;
    for (ModalState* state : ModalStack()) {
        if (IsLive(state->dialog->m_hWnd))
            windows.push_back(state->dialog->m_hWnd);
    }
    return windows;
}

CWnd* CWnd::GetSafeOwner(CWnd* parent)
{
    if (parent)
        return parent;
    const auto& stack = ModalStack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (!(*it)->ended && !(*it)->aside && IsLive((*it)->dialog->m_hWnd))
            return (*it)->dialog;
    }
    CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    return main && IsLive(main->m_hWnd) ? main : nullptr;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog(UINT idTemplate, CWnd* parent) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    if (IsLive(m_hWnd))
        platform::DestroyHandle(m_hWnd);
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* tmpl = AfxFindDialog(m_nIDTemplate);
    if (!tmpl)
        return -1;
    // Windows are closing around it, or the session has ended: it never opens.
    if (!platform::ModalLoop::MayRun())
        return IDCANCEL;
    CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
    // A window that comes by itself while the user works in a window of ours goes beside it,
    // owned by the main window, so that the window in use stays enabled and keeps the keyboard.
    const bool unasked = platform::CameByItself();
    CWnd* main = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    const bool aside = unasked && !m_pParentWnd && main && ownerWnd != main && IsLive(main->m_hWnd) &&
                       QApplication::activeWindow();
    if (aside)
        ownerWnd = main;
    HWND owner = ownerWnd && ownerWnd != this && IsLive(ownerWnd->m_hWnd) ? ownerWnd->m_hWnd : nullptr;

    HWND h = platform::CreateDialogWindow(*tmpl, owner);
    Attach(h);
    QWidget* w = WidgetOf(h);

    QEventLoop loop;
    ModalState state{this, &loop, IDCANCEL, false, nullptr};
    state.aside = aside;
    ModalStack().push_back(&state);
    platform::ModalLoop modal([&state] {
        if (!state.ended)
            EndState(state, IDCANCEL);
    });
    state.modal = &modal;

    QWidget* ownerWidget = WidgetOf(owner);
    // A window that comes by itself leaves the keyboard where the user types, but not with the
    // owner it disables, which would keep it with nothing to type in.
    const bool leavesKeyboard = unasked && !(ownerWidget && QApplication::activeWindow() == ownerWidget);
    platform::OwnerDisabled disabled(ownerWidget, w);
    if (leavesKeyboard)
        w->setAttribute(Qt::WA_ShowWithoutActivating);

    const LRESULT focusDefault = SendMessage(WM_INITDIALOG);
    if (!state.ended && IsLive(h)) {
        // A modal dialog is shown whatever its template says; centred unless it placed itself.
        if (!w->testAttribute(Qt::WA_Moved))
            CenterWindow();
        // Unless it hid or minimised itself as it began (a program started into the tray).
        const bool keptAway = w->isMinimized() || (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide));
        if (!keptAway) {
            w->show();
            w->raise();
            if (!leavesKeyboard)
                w->activateWindow();
        }
        if (focusDefault) {
            // The first control that takes the focus from the keyboard.
            for (HWND child : h->children) {
                QWidget* cw = WidgetOf(child);
                if (cw && (child->style & WS_TABSTOP) && cw->isEnabled() && cw->isVisibleTo(w)) {
                    cw->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        }
        Services().DialogOpened(h);
        if (!state.ended)
            loop.exec();
    }

    ModalStack().erase(std::find(ModalStack().begin(), ModalStack().end(), &state));
    disabled.Restore();
    if (ownerWidget && IsLive(owner)) {
        // The keyboard goes back to the owner only from a dialog that had it.
        if (ownerWidget->isVisible() && (state.wasActive || !leavesKeyboard))
            ownerWidget->activateWindow();
    }
    platform::DestroyHandle(h);
    m_hWnd = nullptr;
    return state.result;
}

void CDialog::EndDialog(int result)
{
    for (ModalState* state : ModalStack()) {
        if (state->dialog == this) {
            EndState(*state, result);
            // The windows opened above it that are still up go with it.
            state->modal->EndInner();
            return;
        }
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
            if (LOWORD(wParam) == IDOK) {
                OnOK();
                return 0;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return 0;
            }
        }
        // A command no window took goes to the application object.
        if (CWinApp* app = AfxGetApp(); app && lParam == 0) {
            LRESULT ignored = 0;
            app->DispatchFromMap(message, wParam, lParam, &ignored);
        }
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
