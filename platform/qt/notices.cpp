/*
 * Shows one desktop notification at a time over D-Bus and tells its owner window what becomes of
 * it. Show stores the request, AskServer learns what the server can do, Send turns the request
 * into a Notify call, and OnSent keeps the returned id, by which later replacements, closes and
 * signals are matched. The calls are asynchronous, so m_waiting, m_sending, m_sendAgain and
 * m_stepping carry the state from one callback to the next. A null owner in m_request means that
 * nobody is to be told any more.
 */
#include "platform/qt/notices.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include "platform/qt/handles.h"
#include "platform/window.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = kService;

// Action keys: Send hands them to the server and OnActionInvoked gets them back. The server
// reports a click on the notification itself as "default".
const QString kPrevious = QStringLiteral("previous");
const QString kNext = QStringLiteral("next");
const QString kDefault = QStringLiteral("default");

QString Escaped(QString text)
{
    // The ampersand goes first: replaced last, it would also hit the one in the "&lt;" just made
    // from "<" and give "&amp;lt;".
    return text.replace('&', QLatin1String("&amp;")).replace('<', QLatin1String("&lt;")).replace('>', QLatin1String("&gt;"));
}

} // namespace

Notices::Notices(QDBusConnection bus, Poster post)
    : m_bus(bus), m_post(std::move(post)), m_watcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    if (!m_bus.isConnected())
        return;
    // Only the signals of the name's owner reach these slots; the ids are checked as well, so
    // another program's notifications are none of ours.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(OnActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnNotificationClosed(uint, uint)));
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                // When one server takes over from another, both names are set. The old state must
                // be cleared first, since OnServerGone would overwrite the Asking that AskServer
                // sets. A query already under way is not repeated.
                if (!oldOwner.isEmpty())
                    OnServerGone();
                if (!newOwner.isEmpty() && m_known != Known::Asking)
                    AskServer(false);
            });
    // What a server already running offers; one that is only activatable starts with the first
    // verse, not with Tumo.
    AskServer(false);
}

NotificationServer Notices::Server() const
{
    // The name is asked for after the capabilities, so it can still be empty while running is
    // already true.
    NotificationServer server;
    server.running = m_known == Known::Yes;
    server.actions = server.running && m_capabilities.contains(QLatin1String("actions"));
    server.name = platform::FromQt(m_name);
    return server;
}

void Notices::AskServer(bool start)
{
    // Set before the answer comes, so that a Show in between waits for this query and sends no
    // second one.
    m_known = Known::Asking;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    call.setAutoStartService(start);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        if (reply.isError()) {
            m_known = Known::No;
            m_capabilities.clear();
            m_name.clear();
            if (m_waiting) {
                m_waiting = false;
                Post(m_request, NOTICE_FAILED);
            }
            return;
        }
        m_known = Known::Yes;
        m_capabilities = reply.value();
        // A waiting request goes out here and not sooner, because its buttons and the escaping of
        // its body depend on the capabilities just stored.
        if (m_waiting) {
            m_waiting = false;
            Send();
        }
        QDBusMessage info = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetServerInformation"));
        info.setAutoStartService(false);
        auto* named = new QDBusPendingCallWatcher(m_bus.asyncCall(info), this);
        connect(named, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* n) {
            n->deleteLater();
            const QDBusPendingReply<QString, QString, QString, QString> reply = *n;
            if (!reply.isError())
                m_name = reply.argumentAt<0>();
        });
    });
}

bool Notices::Show(const NoticeRequest& request)
{
    // False means there is no bus. True promises no more than an attempt: a later failure reaches
    // the owner as NOTICE_FAILED.
    if (!m_bus.isConnected())
        return false;
    m_request = request;
    if (m_known == Known::Yes) {
        Send();
    } else {
        // Not known yet, or not running when last asked: asked now, starting it where the bus
        // can; the verse goes out with the answer or comes back failed.
        m_waiting = true;
        if (m_known != Known::Asking)
            AskServer(true);
    }
    return true;
}

void Notices::Send()
{
    // One Notify at a time: the id to replace is known only from the answer, and a second call
    // sent before it could open a second notification. Show has already overwritten m_request, so
    // the latest wins: with A on its way, B and then C shown, B is dropped and C follows A's
    // answer.
    if (m_sending) {
        m_sendAgain = true;
        return;
    }
    QStringList actions;
    if (m_capabilities.contains(QLatin1String("actions")))
        actions = {kDefault, platform::ToQt(m_request.openLabel), kPrevious, QStringLiteral("<"), kNext, QStringLiteral(">")};
    // The uchar makes the urgency travel as a D-Bus byte; a plain int would go out as a 32-bit
    // integer.
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        {QStringLiteral("desktop-entry"), QStringLiteral("org.tumo.Tumo")},
        // Kept after "<" or ">", which replace it; where the server does not keep it, the close
        // that follows the step is not the user's.
        {QStringLiteral("resident"), true},
    };
    const QString body = platform::ToQt(m_request.body);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // An m_id of 0 asks for a new notification, another value replaces the one shown. The closing
    // 0 is the timeout: the notification does not expire by itself.
    call.setArguments({QStringLiteral("Tumo"), m_id, QStringLiteral("tumo"), platform::ToQt(m_request.summary),
                       m_capabilities.contains(QLatin1String("body-markup")) ? Escaped(body) : body, actions, hints,
                       0});
    m_sending = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &Notices::OnSent);
}

void Notices::OnSent(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    // Cleared before anything else, as Close and Send both hold back while it is set.
    m_sending = false;
    const QDBusPendingReply<uint> reply = *call;
    if (!m_request.owner) {  // closed meanwhile
        // Close needs the id to take the notification back; after an error it is 0 and Close sends
        // nothing.
        m_id = reply.isError() ? 0 : reply.value();
        Close();
        return;
    }
    // An id of 0 counts as a failure, since 0 stands for "nothing shown" throughout.
    if (reply.isError() || reply.value() == 0) {
        m_id = 0;
        m_stepping = m_sendAgain = false;
        Post(m_request, NOTICE_FAILED);
        m_request.owner = nullptr;
        return;
    }
    m_id = reply.value();
    m_stepping = false;
    if (m_sendAgain) {
        m_sendAgain = false;
        Send();
    }
}

void Notices::Close()
{
    m_request.owner = nullptr;
    m_waiting = m_stepping = m_sendAgain = false;
    if (!m_id || m_sending)  // a Notify on its way is taken back when its answer comes
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call.setArguments({m_id});
    call.setAutoStartService(false);
    m_bus.asyncCall(call);
    m_id = 0;
}

void Notices::OnActionInvoked(uint id, const QString& action)
{
    // The test for 0 matters while nothing is shown: m_id is 0 then, and a signal carrying 0 would
    // match it.
    if (!id || id != m_id || !m_request.owner)
        return;
    if (action == kPrevious || action == kNext) {
        // Stays set until the next Notify is answered, so a close in between is not reported as
        // the user's.
        m_stepping = true;
        Post(m_request, action == kPrevious ? NOTICE_PREVIOUS : NOTICE_NEXT);
    } else if (action == kDefault) {
        // Copied because Close clears the owner, without which Post does nothing. Close also
        // zeroes m_id, so the closed signal that follows is ignored and the owner gets NOTICE_OPEN
        // alone.
        const NoticeRequest request = m_request;
        Close();
        Post(request, NOTICE_OPEN);
    }
}

void Notices::OnNotificationClosed(uint id, uint)
{
    if (!id || id != m_id)
        return;
    m_id = 0;  // a replacement becomes a new notification
    if (m_stepping)
        return;
    Post(m_request, NOTICE_CLOSED);
    m_request.owner = nullptr;
}

// The server ended, taking the verse shown with it: the user has not closed it.
void Notices::OnServerGone()
{
    m_known = Known::Nothing;
    m_capabilities.clear();
    m_name.clear();
    // Taken before the fields are reset. m_sending is left set, because the pending call still
    // finishes, if only with an error, and OnSent clears it then.
    const bool shown = m_id || m_sending || m_stepping;
    m_id = 0;
    m_stepping = m_sendAgain = false;
    if (shown)
        Post(m_request, NOTICE_FAILED);
    m_request.owner = nullptr;
}

void Notices::Post(const NoticeRequest& to, NoticeEvent event) const
{
    if (!to.owner)
        return;
    // A given poster takes the place of the window message, in which the event travels as wParam.
    if (m_post)
        m_post(to.owner, to.callbackMessage, event);
    else
        ::PostMessage(to.owner, to.callbackMessage, event, 0);
}
