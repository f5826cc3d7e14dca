// The application object, the services registry, the mouse pre-translation and main().
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWheelEvent>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/handles.h"
#include "platform/qt/qtservices.h"

namespace {

CWinApp* g_app = nullptr;
CString g_appName;
DesktopServices* g_services = nullptr;

// The executable's base name, known before main() runs.
CString ExecutableName() { return CString(program_invocation_short_name); }

// Hands every mouse message of a window to PreTranslateMessage of the window and of each window
// above it, before the widget gets it; a TRUE swallows it.
class MouseFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        UINT message = 0;
        QPointF at;
        WPARAM keys = 0;
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            at = e->position();
            const Qt::MouseButton b = e->button();
            const int base = b == Qt::LeftButton ? WM_LBUTTONDOWN : b == Qt::RightButton ? WM_RBUTTONDOWN
                           : b == Qt::MiddleButton ? WM_MBUTTONDOWN : 0;
            if (event->type() == QEvent::MouseMove)
                message = WM_MOUSEMOVE;
            else if (base == 0)
                return false;
            else
                message = base + (event->type() == QEvent::MouseButtonPress     ? 0
                                  : event->type() == QEvent::MouseButtonRelease ? 1
                                                                                : 2);
            keys = (e->buttons() & Qt::LeftButton ? 0x1 : 0) | (e->buttons() & Qt::RightButton ? 0x2 : 0) |
                   (e->buttons() & Qt::MiddleButton ? 0x10 : 0);
            break;
        }
        case QEvent::Wheel: {
            auto* e = static_cast<QWheelEvent*>(event);
            at = e->position();
            message = WM_MOUSEWHEEL;
            keys = static_cast<WPARAM>(static_cast<WORD>(e->angleDelta().y())) << 16;
            break;
        }
        default:
            return false;
        }
        if (!target->isWidgetType())
            return false;
        // A mouse event a widget ignores goes on to its parents; it is one message all the same.
        auto* widget = static_cast<QWidget*>(target);
        // Qt hands the parents a copy of the event, so it is known by what it says.
        const auto* input = static_cast<QSinglePointEvent*>(event);
        const Seen seen{input->type(), input->timestamp(), input->globalPosition()};
        const bool propagated = seen == m_last && m_lastTarget && widget->isAncestorOf(m_lastTarget);
        m_last = seen;
        m_lastTarget = widget;
        if (propagated)
            return false;
        HWND h = platform::NearestHandle(target);
        if (!h)
            return false;
        // Coordinates are the window's own client coordinates.
        QWidget* hw = platform::WidgetOf(h);
        const QPoint p = static_cast<QWidget*>(target)->mapTo(hw->window(), at.toPoint()) - hw->mapTo(hw->window(), QPoint(0, 0));
        MSG msg{h, message, keys, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()))), 0, {}};
        const QPoint g = hw->mapToGlobal(p);
        msg.pt = POINT{g.x(), g.y()};
        for (HWND w = h; w; w = w->parent) {
            if (w->wnd && w->wnd->PreTranslateMessage(&msg))
                return true;
            if (!platform::IsLive(h))
                return true;  // the message closed its window
        }
        return false;
    }

private:
    struct Seen {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        bool operator==(const Seen&) const = default;
    };
    Seen m_last;
    QPointer<QWidget> m_lastTarget;
};

// The end of the session: SIGTERM, SIGINT and SIGHUP reach the loop through a pipe; the session
// manager's last word arrives as the application's Quit event.
int g_signalPipe[2] = {-1, -1};

void OnEndSignal(int signal)
{
    // A second signal of the kind ends the program at once.
    std::signal(signal, SIG_DFL);
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

class SessionFilter : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (target == qApp && event->type() == QEvent::Quit) {
            AfxEndSession();
            return true;
        }
        return false;
    }
};

// The toolkit's messages while it opens the display are held back. Where no display can be opened
// it ends with a fatal message, and an abort, after lines about its plugins that do not say what
// is wrong; the user gets one line and exit code 1 instead. Once the display is open, the held
// messages go out as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> g_heldMessages;

std::string NoDisplayLine()
{
    std::string tried;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            tried += (tried.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    return ExecutableName().str() + ": cannot open a display (" +
           (tried.empty() ? std::string("DISPLAY and WAYLAND_DISPLAY are not set") : tried) + ")";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        std::fflush(stderr);
        ::_exit(1);
    }
    g_heldMessages.push_back({type, context.category ? context.category : "", text});
}

void PassHeldMessages(QtMessageHandler handler)
{
    for (const HeldMessage& held : g_heldMessages)
        handler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.text);
    g_heldMessages.clear();
}

} // namespace

void AfxEndSession()
{
    if (platform::ModalLoop::AllEnded())
        return;  // ending already
    // Each window ends as it must, the main window first; whatever still runs ends after them.
    for (HWND window : platform::ModalWindows())
        SendMessage(window, WM_ENDSESSION, TRUE, 0);
    platform::ModalLoop::EndAll();
}

void InstallSessionEnd()
{
    static SessionFilter filter;
    if (!qApp || g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        AfxEndSession();
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    qApp->installEventFilter(&filter);
    // The session manager asks first whether the session may end; the windows answer.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
        for (HWND window : platform::ModalWindows()) {
            if (!SendMessage(window, WM_QUERYENDSESSION, 0, 0)) {
                manager.cancel();
                return;
            }
        }
    });
}

DesktopServices& Services()
{
    if (!g_services) {
        static QtDesktopServices qt;
        g_services = &qt;
    }
    return *g_services;
}

DesktopServices* SetServices(DesktopServices* services)
{
    DesktopServices* previous = g_services;
    g_services = services;
    return previous;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) : m_strAppName(appName ? CString(appName) : ExecutableName())
{
    m_pszAppName = m_strAppName.c_str();
    g_app = this;
    if (g_appName.IsEmpty())
        g_appName = m_strAppName;
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return FALSE; }

void CWinApp::OnHelp()
{
    // Help lives in the program's own help page, which its windows open themselves.
}

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppName()
{
    if (g_appName.IsEmpty())
        g_appName = ExecutableName();
    return g_appName.c_str();
}

void AfxSetAppName(LPCSTR name)
{
    g_appName = name;
    if (g_app) {
        g_app->m_pszAppName = g_appName.c_str();
    }
}

BOOL AfxEnableControlContainer() { return TRUE; }

int AfxMessageBox(LPCSTR text, UINT type)
{
    CWnd* ownerWnd = CWnd::GetSafeOwner();
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    return Services().MessageBox(owner, text ? text : "", AfxGetAppName(), type);
}

void InstallMousePreTranslation()
{
    static MouseFilter filter;
    static bool installed = false;
    if (!installed && qApp) {
        qApp->installEventFilter(&filter);
        installed = true;
    }
}

int AfxWinMain(int argc, char** argv)
{
    const QtMessageHandler handler = qInstallMessageHandler(HoldMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(handler);
    PassHeldMessages(handler);
    // Windows come and go modally; the program ends when its main window's run ends, never
    // because the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallMousePreTranslation();
    InstallSessionEnd();
    CWinApp* winApp = AfxGetApp();
    if (!winApp)
        return 1;
    static CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    winApp->m_lpCmdLine = commandLine.c_str();
    winApp->InitInstance();
    return 0;
}
