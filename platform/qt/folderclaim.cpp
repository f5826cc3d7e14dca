#include "platform/qt/folderclaim.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/base/translate.h"
#include "platform/qt/handles.h"
#include "platform/window.h"

namespace {

// What a later start sends; anything else a peer sends is dropped.
const QByteArray kComeForward = QByteArrayLiteral("show\n");

// A holder that has taken the lock but is not listening yet is waited for this long.
constexpr int kAnswerMs = 5000;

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

FolderClaim::~FolderClaim()
{
    delete m_server;  // removes the socket's file
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

bool FolderClaim::Claim(const QString& folder, HWND window, UINT message, WPARAM wParam)
{
    // The user's own runtime folder (mode 0700): no other user can take the lock or listen in.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return true;
    const QString base = runtime + QLatin1Char('/') + ClaimName(folder);
    const QString socketPath = base + QStringLiteral(".socket");
    // O_CLOEXEC: a program Tumo starts (the help page's viewer) must not hold the lock on.
    const int fd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;

    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            m_window = window;
            m_message = message;
            m_wParam = wParam;
            m_server = new QLocalServer;
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            // A socket left by a holder that was killed answers nobody; it is ours to replace.
            QLocalServer::removeServer(socketPath);
            QObject::connect(m_server, &QLocalServer::newConnection, this, [this] { OnConnection(); });
            if (!m_server->listen(socketPath))
                std::fputs(TrF("tumo: a second start in this folder cannot reach this one: %s\n",
                               qPrintable(m_server->errorString())),
                           stderr);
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

void FolderClaim::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto heard = [this, socket] {
            if (socket->bytesAvailable() < kComeForward.size())
                return;  // more to come
            if (socket->read(kComeForward.size()) == kComeForward && platform::IsLive(m_window))
                PostMessage(m_window, m_message, m_wParam, 0);
            socket->disconnectFromServer();
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, heard);
        heard();
    }
}
