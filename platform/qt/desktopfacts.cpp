// The screens, and what this desktop lets the holds and the notifications see: the sources the
// presence monitor hears answer now. Asked when the Options window opens; one call to the bus
// daemon for the notification server's name, none to the sources themselves.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "platform/qt/handles.h"
#include "platform/qt/presence.h"
#include "platform/qt/qtservices.h"


using platform::FromQt;

std::vector<MonitorInfo> QtDesktopServices::Monitors()
{
    std::vector<MonitorInfo> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    QList<QScreen*> screens = QGuiApplication::screens();
    if (primary && screens.removeOne(primary))
        screens.prepend(primary);
    for (QScreen* screen : screens) {
        const double ratio = screen->devicePixelRatio();
        const QSize size = screen->geometry().size();
        monitors.push_back({FromQt(screen->name()), static_cast<int>(std::lround(size.width() * ratio)),
                            static_cast<int>(std::lround(size.height() * ratio))});
    }
    return monitors;
}

// The server as far as it has answered; one that the bus starts on demand counts as running.
DesktopFact QtDesktopServices::NotificationsFact(bool onTheBus)
{
    const NotificationServer server = Notifications();
    DesktopFact fact{DesktopFact::Topic::Notifications, onTheBus || server.running, server.name};
    fact.actions = server.actions;
    if (!fact.seen) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        fact.seen = bus.isConnected() && bus.interface() &&
                    bus.interface()->activatableServiceNames().value().contains(QLatin1String("org.freedesktop.Notifications"));
    }
    return fact;
}

std::vector<DesktopFact> QtDesktopServices::DesktopFacts()
{
    using Topic = DesktopFact::Topic;
    using Source = presence::Monitor::Source;
    presence::Monitor& monitor = Presence();
    // The sources that answer now, as the holds hear them.
    const auto said = [&monitor](Source s) { return monitor.Said(s).has_value(); };
    const auto fact = [](Topic topic, const char* how) { return DesktopFact{topic, how != nullptr, how ? how : ""}; };
    const char* doNotDisturb = said(Source::NotificationsInhibited) ? "KDE"
                               : said(Source::XfceDoNotDisturb)     ? "XFCE"
                               : said(Source::SettingsBanners) || said(Source::PortalBanners) || said(Source::IdleInhibited)
                                   ? "GNOME"
                                   : nullptr;
    const char* locked = said(Source::GnomeScreenSaver)         ? "GNOME"
                         : said(Source::FreedesktopScreenSaver) ? "org.freedesktop.ScreenSaver"
                         : monitor.SeesScreenLock()             ? "X11"
                                                                : nullptr;
    const char* idle = said(Source::MutterIdle) ? "GNOME"
                       : said(Source::KdeIdle) && !monitor.SeesFullScreen() ? "org.freedesktop.ScreenSaver"
                       : monitor.SeesIdleTime()                              ? "X11"
                                                                             : nullptr;

    QStringList names;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface())
        names = bus.interface()->registeredServiceNames().value();
    const bool gnome = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QLatin1String("GNOME"));
    return {
        fact(Topic::FullScreen, monitor.SeesFullScreen() ? "X11" : nullptr),
        fact(Topic::DoNotDisturb, doNotDisturb),
        fact(Topic::LockedScreen, locked),
        fact(Topic::IdleTime, idle),
        NotificationsFact(names.contains(QStringLiteral("org.freedesktop.Notifications"))),
        // Where there is none, whether this is GNOME, which has a tray only with an extension.
        DesktopFact{Topic::Tray, HasTray(), gnome ? "GNOME" : ""},
    };
}
