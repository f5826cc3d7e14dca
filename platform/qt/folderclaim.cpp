#include "platform/qt/folderclaim.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/translate.h"
#include "platform/qt/handles.h"
#include "platform/window.h"

namespace {

// What a later start sends; anything else a peer sends is dropped.
const QByteArray kComeForward = QByteArrayLiteral("show\n");

// A holder that has taken the lock but is not listening yet is waited for this long.
constexpr int kAnswerMs = 5000;
// A peer has this long to send its message, and no more than this many are heard at once;
// one past them is closed at once.
constexpr int kHearMs = 1000;
constexpr int kMaxConnections = 4;

// Locks the folder itself; its descriptor, or -1 with errno set.
int LockFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

// The name both files share: the canonical folder's path, hashed, so that two names of one
// folder (a link, "..") meet and any path fits a socket's name.
QString ClaimName(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    QByteArray canonical = native;
    if (char* real = ::realpath(native.constData(), nullptr)) {
        canonical = real;
        std::free(real);
    }
    return QStringLiteral("tumo-") +
           QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(32));
}

} // namespace

FolderClaim::FolderClaim() = default;

FolderClaim::~FolderClaim() { Release(); }

bool FolderClaim::Claim(const QString& folder, HWND window, UINT message, WPARAM wParam)
{
    m_window = window;
    m_message = message;
    m_wParam = wParam;
    // The user's own runtime folder (mode 0700): no other user can take the lock or listen in.
    // Qt gives none where it is missing or another user's.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && !ClaimByRuntimeFolder(runtime, folder)) {
        Release();
        return false;
    }
    // The folder's own lock keeps out a Tumo that has no runtime folder, or another one.
    m_folderFd = LockFolder(folder);
    if (m_folderFd >= 0 || (m_server && errno != EWOULDBLOCK))
        return true;
    if (errno == EWOULDBLOCK)
        std::fputs(Tr("tumo: Tumo already runs in this folder\n"), stderr);
    else
        std::fputs(TrF("tumo: cannot make sure that no other Tumo runs in this folder: %s\n", std::strerror(errno)),
                   stderr);
    Release();
    return false;
}

void FolderClaim::Release()
{
    delete m_server;  // removes the socket's file
    m_server = nullptr;
    for (int* fd : {&m_lockFd, &m_folderFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    m_window = nullptr;
}

bool FolderClaim::ClaimByRuntimeFolder(const QString& runtime, const QString& folder)
{
    const QString base = runtime + QLatin1Char('/') + ClaimName(folder);
    const QString socketPath = base + QStringLiteral(".socket");
    // O_CLOEXEC: a program Tumo starts (the help page's viewer) must not hold the lock on.
    const int fd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;  // the folder's own lock decides

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            Listen(socketPath);
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return true;
        }
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(1000)) {
            socket.write(kComeForward);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            ::close(fd);
            return false;
        }
        // Taken, and not listening yet: the holder is starting. It is waited for a while; one
        // that never answers still holds the folder, and a second Tumo would share its settings.
        if (waited.elapsed() > kAnswerMs) {
            std::fputs(Tr("tumo: Tumo already runs in this folder, but does not answer\n"), stderr);
            ::close(fd);
            return false;
        }
        QThread::msleep(50);
    }
}

void FolderClaim::Listen(const QString& socketPath)
{
    m_server = new QLocalServer;
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(kMaxConnections);
    // A socket left by a holder that was killed answers nobody; it is ours to replace.
    QLocalServer::removeServer(socketPath);
    QObject::connect(m_server, &QLocalServer::newConnection, this, [this] { OnConnection(); });
    if (!m_server->listen(socketPath))
        std::fputs(TrF("tumo: a second start in this folder cannot reach this one: %s\n",
                       qPrintable(m_server->errorString())),
                   stderr);
}

void FolderClaim::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_nConnections >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_nConnections;
        // Every connection ends after one message, or after kHearMs without one.
        const auto close = [this, socket] {
            if (socket->property("closed").toBool())
                return;
            socket->setProperty("closed", true);
            --m_nConnections;
            socket->abort();
            socket->deleteLater();
        };
        const auto heard = [this, socket, close] {
            if (socket->bytesAvailable() < kComeForward.size() && socket->state() == QLocalSocket::ConnectedState)
                return;  // more to come
            if (socket->read(kComeForward.size()) == kComeForward && platform::IsLive(m_window))
                PostMessage(m_window, m_message, m_wParam, 0);
            close();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, heard);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, close);
        QTimer::singleShot(kHearMs, socket, close);
        heard();
    }
}
