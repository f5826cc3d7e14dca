// What the desktop says of its user, kept as its sources last said it. The sources on the bus
// (KDE's, GNOME's and XFCE's services) are asked without waiting, once when they appear on the
// bus, and then followed by their own signals; a source that has not answered, or that does not
// answer in time, keeps what it said last. Names that are not on the bus are watched for, never
// called. The X server (the active window, the screen savers, the idle time) is asked when it is
// wanted, and its events say when that may have changed.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QDBusMessage;
class QDBusServiceWatcher;
class QTimer;

namespace presence {

class BannerSetting;
class XDesktop;

class Monitor : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Each sub-source the monitor follows, on the bus or elsewhere.
    enum class Source {
        NotificationsInhibited,  // KDE (also while the screen is shared)
        PortalBanners,           // GNOME's show-banners through the settings portal (sandboxes)
        SettingsBanners,         // GNOME's show-banners through GSettings
        XfceDoNotDisturb,        // xfce4-notifyd's do-not-disturb in xfconf
        IdleInhibited,           // GNOME's session manager: a player or presenter holds off idle
        FreedesktopScreenSaver,  // KDE, XFCE
        GnomeScreenSaver,
        MutterIdle,              // GNOME's idle monitor
        KdeIdle,                 // KDE's session idle time, where nothing tells of it (Wayland)
    };

    explicit Monitor(QDBusConnection bus, QObject* parent = nullptr);
    ~Monitor() override;

    // The idle time that counts as away; the idle sources are asked to tell when it is reached.
    void SetAwayTime(unsigned long long ms);

    // Do not disturb, or an idle a player holds off.
    bool DoNotDisturb() const;
    // X11: the active window fills the screen.
    bool FullScreen() const;
    // The screen is locked or a screen saver blanks it.
    bool Locked() const;
    // No keyboard or mouse input for the away time.
    bool Idle() const;

    // What a source last said: nothing when it is not there, said nothing usable, or has not
    // answered yet.
    std::optional<bool> Said(Source source) const;
    // Whether some source of the concern answers on this desktop now.
    bool SeesDoNotDisturb() const;
    bool SeesFullScreen() const;
    bool SeesScreenLock() const;
    bool SeesIdleTime() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // What the monitor says may have changed; sent once for a burst of changes.
    void Changed();

private slots:
    void OnSignal(const QDBusMessage& message);
    void OnOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    struct BusSource {
        Source source;
        QString service;
        QString path;
        QString owner;             // its unique name while on the bus
        std::optional<bool> said;  // its last answer
        bool reading = false;      // a read is under way
        bool readAgain = false;    // and another is wanted after it
        bool retry = false;        // the last read was not answered in time
    };

    BusSource* Find(Source source);
    const BusSource* Find(Source source) const;
    void Appeared(BusSource& s, const QString& owner);
    void Read(BusSource& s);
    void Answered(Source source, const QString& owner, const QDBusMessage& reply);
    void SetSaid(BusSource& s, std::optional<bool> said);
    void MutterWatches(BusSource& s);
    void MutterCall(const QString& method, const QVariantList& args, bool idleWatch);
    void RetryUnanswered();
    void PollKdeIdle();
    void NoteChange();

    QDBusConnection m_bus;
    std::vector<BusSource> m_sources;
    QDBusServiceWatcher* m_watcher = nullptr;
    QTimer* m_retry = nullptr;    // reads again the sources that did not answer in time
    QTimer* m_kdeIdlePoll = nullptr;  // KDE's idle time has no signal: asked once a minute
    bool m_changePending = false;  // a Changed is on its way
    unsigned long long m_awayMs = 0;
    // GNOME's idle monitor: the watch that fires at the away time, and the one at the next input.
    unsigned m_idleWatch = 0;
    unsigned m_activeWatch = 0;
    std::unique_ptr<BannerSetting> m_banners;
    std::unique_ptr<XDesktop> m_x;
};

} // namespace presence
