#include "platform/qt/presence.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The X11 headers last: their macros (None, Bool, Status) would break Qt's.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

namespace presence {

namespace {

const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// A source that is there answers at once; one that hangs must not hold the program up for long.
constexpr int kCallTimeoutMs = 250;

// The value a method answers with, unwrapped from its variants; nothing when the service is not
// there (it is not started for the call), fails, or answers with more or less than one value.
std::optional<QVariant> Call(const QDBusConnection& bus, const QString& service, const QString& path,
                             const QString& interface, const QString& method, const QVariantList& args = {})
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    QVariant value = reply.arguments().first();
    // A variant, and the settings portal's older versions wrap the value in a second one.
    for (int depth = 0; depth < 2 && value.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<QVariant> Property(const QDBusConnection& bus, const QString& service, const QString& path,
                                 const QString& interface, const QString& name)
{
    return Call(bus, service, path, kPropertiesInterface, QStringLiteral("Get"), {interface, name});
}

// True only for a boolean that is true.
bool IsTrue(const std::optional<QVariant>& value) { return value && value->metaType() == QMetaType::fromType<bool>() && value->toBool(); }
bool IsFalse(const std::optional<QVariant>& value) { return value && value->metaType() == QMetaType::fromType<bool>() && !value->toBool(); }

// An unsigned number of either width, as the sources give it.
std::optional<unsigned long long> Unsigned(const std::optional<QVariant>& value)
{
    if (!value)
        return std::nullopt;
    if (value->metaType() == QMetaType::fromType<uint>())
        return value->toUInt();
    if (value->metaType() == QMetaType::fromType<qulonglong>())
        return value->toULongLong();
    return std::nullopt;
}

// The X server Qt runs on, or null on another platform (Wayland, offscreen).
QNativeInterface::QX11Application* X11()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

// One property of a window, as 32-bit values of `type`; empty where there is none (a window
// gone meanwhile gives an error reply, which is dropped, never a fatal X error).
std::vector<uint32_t> WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), &error), &std::free);
    std::free(error);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

bool DoNotDisturb::On() const
{
    const QString notifications = QStringLiteral("org.freedesktop.Notifications");
    if (IsTrue(Property(m_bus, notifications, QStringLiteral("/org/freedesktop/Notifications"), notifications,
                        QStringLiteral("Inhibited"))))
        return true;
    if (IsFalse(Call(m_bus, QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                     QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"),
                     {QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")})))
        return true;
    const QString xfconf = QStringLiteral("org.xfce.Xfconf");
    return IsTrue(Call(m_bus, xfconf, QStringLiteral("/org/xfce/Xfconf"), xfconf, QStringLiteral("GetProperty"),
                       {QStringLiteral("xfce4-notifyd"), QStringLiteral("/do-not-disturb")}));
}

bool IdleInhibited::On() const
{
    constexpr unsigned kInhibitIdle = 8;
    const QString manager = QStringLiteral("org.gnome.SessionManager");
    const auto actions =
        Unsigned(Property(m_bus, manager, QStringLiteral("/org/gnome/SessionManager"), manager, QStringLiteral("InhibitedActions")));
    return actions && (*actions & kInhibitIdle);
}

bool ScreenLock::Active() const
{
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    return IsTrue(Call(m_bus, freedesktop, QStringLiteral("/org/freedesktop/ScreenSaver"), freedesktop, QStringLiteral("GetActive"))) ||
           IsTrue(Call(m_bus, gnome, QStringLiteral("/org/gnome/ScreenSaver"), gnome, QStringLiteral("GetActive")));
}

std::optional<unsigned long long> IdleTime::Milliseconds() const
{
    const QString mutter = QStringLiteral("org.gnome.Mutter.IdleMonitor");
    if (auto ms = Unsigned(Call(m_bus, mutter, QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), mutter,
                                QStringLiteral("GetIdletime"))))
        return ms;
    const QString kde = QStringLiteral("org.freedesktop.ScreenSaver");
    if (auto ms = Unsigned(Call(m_bus, kde, QStringLiteral("/org/freedesktop/ScreenSaver"), kde,
                                QStringLiteral("GetSessionIdleTime"))))
        return ms;
    QNativeInterface::QX11Application* x11 = X11();
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0, error = 0;
    if (!display || !XScreenSaverQueryExtension(display, &event, &error))
        return std::nullopt;
    std::unique_ptr<XScreenSaverInfo, decltype(&XFree)> info(XScreenSaverAllocInfo(), &XFree);
    if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info.get()))
        return std::nullopt;
    return info->idle;
}

bool FullScreenWindow::Active() const
{
    QNativeInterface::QX11Application* x11 = X11();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    const std::vector<uint32_t> active = WindowProperty(c, screen->root, Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
    for (const uint32_t state : WindowProperty(c, active.front(), Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        if (fullScreen != XCB_ATOM_NONE && state == fullScreen)
            return true;
    }
    return false;
}

} // namespace presence
