// The screens, and what this desktop lets the holds and the notifications see: which of the
// sources the presence readers ask are there. Asked when the Options window opens; one call
// to the bus daemon for the names on the bus, none to the sources themselves.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

#include "platform/qt/handles.h"
#include "platform/qt/qtservices.h"

// The X11 headers last: their macros (None, Bool, Status) would break Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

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

std::vector<DesktopFact> QtDesktopServices::DesktopFacts()
{
    using Topic = DesktopFact::Topic;
    QStringList names;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface())
        names = bus.interface()->registeredServiceNames().value();
    const auto has = [&names](const char* name) { return names.contains(QLatin1String(name)); };

    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0, error = 0;
    const bool xIdle = display && XScreenSaverQueryExtension(display, &event, &error);

    const auto fact = [](Topic topic, const char* how) { return DesktopFact{topic, how != nullptr, how ? how : ""}; };
    const char* screenSaver = has("org.gnome.ScreenSaver")         ? "GNOME"
                              : has("org.freedesktop.ScreenSaver") ? "org.freedesktop.ScreenSaver"
                                                                   : nullptr;
    return {
        fact(Topic::FullScreen, x11 ? "X11" : nullptr),
        fact(Topic::DoNotDisturb, has("org.xfce.Xfconf")                 ? "XFCE"
                                  : has("org.freedesktop.portal.Desktop") ? "GNOME"
                                                                          : nullptr),
        fact(Topic::LockedScreen, screenSaver),
        fact(Topic::IdleTime, has("org.gnome.Mutter.IdleMonitor")       ? "GNOME"
                              : has("org.freedesktop.ScreenSaver")      ? "org.freedesktop.ScreenSaver"
                              : xIdle                                   ? "X11"
                                                                        : nullptr),
        // Whether the server offers actions, and the GNOME case, are for the notification mode to add.
        DesktopFact{Topic::Notifications, has("org.freedesktop.Notifications"), ""},
        DesktopFact{Topic::Tray, HasTray(), ""},
    };
}
