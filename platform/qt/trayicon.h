// One notification-area icon, for both kinds of tray host.
//
// An XEmbed tray takes Qt's tray icon, which gives the icon's mouse clicks: a right-click
// reaches the owner as the callback message with WM_RBUTTONUP, and the owner tracks its menu as
// a popup menu. A StatusNotifierItem host (a watcher on the session bus) takes an item of our
// own, and draws the icon's menu itself from the menu the item exports: the icon asks the owner
// for its menu the same way, whenever the host is about to show it and whenever the owner changes
// the icon, and while the owner tracks it the entries go into the exported menu instead of a
// popup. A choice from that menu arrives at the owner as WM_COMMAND, as a tracked menu's does.
// An icon docked in an XEmbed tray moves to a StatusNotifierItem host that comes later.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

#include "platform/services.h"

class NotifierItem;
class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;

class TrayIcon : public QObject {
public:
    explicit TrayIcon(const TrayIconState& state);
    ~TrayIcon() override;

    void Modify(const TrayIconState& state);

    // The icon whose owner is being asked for its menu, or null.
    static TrayIcon* Filling() { return s_filling; }
    // Takes the entries the owner tracks as the exported menu.
    void Fill(const std::vector<MenuItem>& items);

    // The StatusNotifierItem, or null while the icon is Qt's (XEmbed).
    NotifierItem* Item() const { return m_item.get(); }
    // Whether an icon would be shown: a StatusNotifierItem host or an XEmbed tray is there.
    static bool HostPresent();

private:
    void Create();
    void AskOwnerForMenu();
    void AskOwnerForMenuLater();
    void Notify(LPARAM mouse);

    static TrayIcon* s_filling;

    TrayIconState m_state;
    std::unique_ptr<QSystemTrayIcon> m_qtIcon;
    std::unique_ptr<NotifierItem> m_item;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};

// Adds the entries to a Qt menu, each action holding its command in its data.
void AddMenuItems(QMenu& menu, const std::vector<MenuItem>& items);
