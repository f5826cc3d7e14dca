// Verses as desktop notifications (org.freedesktop.Notifications): one at a time, replaced in
// place, its actions posted back to the window that asked. Nothing here waits on the bus.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>

#include <functional>

#include "platform/services.h"

class QDBusPendingCallWatcher;

class Notices : public QObject {
    Q_OBJECT

public:
    // How an event reaches the window that asked; PostMessage unless told.
    using Poster = std::function<void(HWND owner, UINT message, NoticeEvent event)>;

    explicit Notices(QDBusConnection bus, Poster post = {});

    bool Show(const NoticeRequest& request);
    void Close();
    NotificationServer Server() const;

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnNotificationClosed(uint id, uint reason);

private:
    enum class Known { Nothing, Asking, Yes, No };

    void AskServer(bool start);
    void Send();
    void OnSent(QDBusPendingCallWatcher* call);
    void OnServerGone();
    void Post(const NoticeRequest& to, NoticeEvent event) const;

    QDBusConnection m_bus;
    Poster m_post;
    QDBusServiceWatcher m_watcher;
    Known m_known = Known::Nothing;
    QStringList m_capabilities;
    QString m_name;
    NoticeRequest m_request;    // the verse shown, or to be shown
    bool m_waiting = false;     // m_request goes out once the server has answered
    uint m_id = 0;              // the server's id of the notification shown; 0: none
    bool m_sending = false;     // a Notify is on its way
    bool m_sendAgain = false;   // and m_request changed since it went
    bool m_stepping = false;    // "<" or ">" was chosen: its replacement is coming
};
