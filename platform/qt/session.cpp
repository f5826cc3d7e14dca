// The end of the user's session: the end signals, the session manager's question and its end.
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/qt/handles.h"
#include "platform/qt/modal.h"

namespace {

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
