// What the desktop says of its user, one reader per concern. Each asks the sources of the
// desktops that have one (KDE, GNOME, XFCE, any X11 server); a source that is not there, or
// answers with something else than it should, counts as saying nothing, quietly. The D-Bus
// readers never start a service that is not running.
#pragma once

#include <QDBusConnection>

#include <optional>

namespace presence {

// The desktop's Do not disturb: KDE's notifications Inhibited (also while the screen is
// shared), GNOME's show-banners off, XFCE's notification daemon's do-not-disturb.
class DoNotDisturb {
public:
    explicit DoNotDisturb(QDBusConnection bus) : m_bus(bus) {}
    bool On() const;

private:
    QDBusConnection m_bus;
};

// GNOME's session manager has an idle inhibited, as players and presentation programs ask.
class IdleInhibited {
public:
    explicit IdleInhibited(QDBusConnection bus) : m_bus(bus) {}
    bool On() const;

private:
    QDBusConnection m_bus;
};

// The screen is locked or its saver runs: the freedesktop screen saver (KDE, XFCE) or GNOME's.
class ScreenLock {
public:
    explicit ScreenLock(QDBusConnection bus) : m_bus(bus) {}
    bool Active() const;

private:
    QDBusConnection m_bus;
};

// How long there was no keyboard or mouse input: GNOME's idle monitor, KDE's screen saver, or
// the X server's screen saver extension; nothing where none answers.
class IdleTime {
public:
    explicit IdleTime(QDBusConnection bus) : m_bus(bus) {}
    std::optional<unsigned long long> Milliseconds() const;

private:
    QDBusConnection m_bus;
};

// X11: the active window fills the screen (a film, a presentation).
class FullScreenWindow {
public:
    bool Active() const;
};

} // namespace presence
