/*
 * Shows one notification-area icon through either a StatusNotifierItem or Qt's tray icon, and
 * turns what the user does with it into messages to the owner window. Create picks the host and
 * leaves one of m_item and m_qtIcon set; it runs again when a watcher registers while Qt's icon is
 * in use. To fill an exported menu, AskOwnerForMenu sets s_filling and sends the owner a
 * right-click, and the entries the owner tracks come back through Fill. m_state holds the latest
 * icon, tip and callback, so a later Create starts from them.
 */
#include "platform/qt/trayicon.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/qt/handles.h"
#include "platform/qt/notifieritem.h"

using platform::ToQt;

namespace {
// On X11 a StatusNotifierItem only where a watcher is there, else the XEmbed tray; elsewhere
// (Wayland) there is no other tray.
bool UseNotifierItem()
{
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    return QGuiApplication::platformName() != QLatin1String("xcb") || NotifierItem::WatcherPresent();
}
} // namespace

TrayIcon* TrayIcon::s_filling = nullptr;

void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        if (item.flags & (MF_CHECKED | MF_CHECKABLE)) {
            // An action ignores setChecked until it has been made checkable.
            action->setCheckable(true);
            action->setChecked((item.flags & MF_CHECKED) != 0);
        }
    }
}

TrayIcon::TrayIcon(const TrayIconState& state) : m_state(state)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_watcher = std::make_unique<QDBusServiceWatcher>(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                                          QDBusServiceWatcher::WatchForRegistration);
        QObject::connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
            if (!m_item)
                Create();
        });
    }
    Create();
}

TrayIcon::~TrayIcon()
{
    // Keeps Filling from returning a destroyed icon when the owner removes it while being asked
    // for its menu.
    if (s_filling == this)
        s_filling = nullptr;
}

bool TrayIcon::HostPresent()
{
    if (QDBusConnection::sessionBus().isConnected() && NotifierItem::WatcherPresent())
        return true;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::Create()
{
    // Qt's icon goes first, so that a move to a StatusNotifierItem doesn't leave two icons
    // showing.
    m_qtIcon.reset();
    if (UseNotifierItem()) {
        NotifierItem::Events events;
        events.activate = [this] { Notify(WM_LBUTTONDBLCLK); };
        events.contextMenu = [this] { Notify(WM_RBUTTONUP); };
        events.aboutToShow = [this] { AskOwnerForMenu(); };
        // The zero high word marks a menu choice, and the id is cut to 16 bits.
        events.command = [this](UINT id) { PostMessage(m_state.owner, WM_COMMAND, MAKELONG(static_cast<WORD>(id), 0), 0); };
        m_item = std::make_unique<NotifierItem>(platform::IconOf(m_state.icon), ToQt(m_state.tip), std::move(events));
        // The host may read the menu before it ever asks to show it.
        AskOwnerForMenuLater();
        return;
    }
    m_qtIcon = std::make_unique<QSystemTrayIcon>(platform::IconOf(m_state.icon));
    m_qtIcon->setToolTip(ToQt(m_state.tip));
    QObject::connect(m_qtIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Trigger:
        case QSystemTrayIcon::DoubleClick: Notify(WM_LBUTTONDBLCLK); break;
        case QSystemTrayIcon::Context: Notify(WM_RBUTTONUP); break;
        default: break;
        }
    });
    // Qt docks the icon again by itself when an XEmbed tray appears or comes back.
    m_qtIcon->show();
}

void TrayIcon::Modify(const TrayIconState& state)
{
    // A zero callback or null icon means keep the old one, but the tip is replaced even when
    // empty.
    if (state.callbackMessage)
        m_state.callbackMessage = state.callbackMessage;
    if (state.icon)
        m_state.icon = state.icon;
    m_state.tip = state.tip;
    if (m_item) {
        if (state.icon)
            m_item->SetIcon(platform::IconOf(state.icon));
        m_item->SetToolTip(ToQt(state.tip));
        // What the owner changed may change its menu too.
        AskOwnerForMenuLater();
        return;
    }
    if (state.icon)
        m_qtIcon->setIcon(platform::IconOf(state.icon));
    m_qtIcon->setToolTip(ToQt(state.tip));
}

void TrayIcon::Notify(LPARAM mouse)
{
    if (m_state.callbackMessage)
        SendMessage(m_state.owner, m_state.callbackMessage, m_state.id, mouse);
}

void TrayIcon::AskOwnerForMenu()
{
    // Owners are asked one at a time: a request that comes while another is under way is dropped,
    // as s_filling can name only one icon.
    if (!m_item || s_filling)
        return;
    s_filling = this;
    Notify(WM_RBUTTONUP);
    // The owner's handler may destroy this icon; the destructor has then cleared s_filling, and
    // this test reads no member.
    if (s_filling == this)
        s_filling = nullptr;
}

// Once the owner's handler that changed the icon has returned.
void TrayIcon::AskOwnerForMenuLater()
{
    // With this as the context object, Qt drops the call if the icon is destroyed first.
    QTimer::singleShot(0, this, [this] { AskOwnerForMenu(); });
}

void TrayIcon::Fill(const std::vector<MenuItem>& items)
{
    if (m_item)
        m_item->SetMenu(items);
}
