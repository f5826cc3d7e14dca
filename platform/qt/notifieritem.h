// A StatusNotifierItem on the session bus, with its menu exported as a dbusmenu: the tray icon
// of KDE, LXQt, XFCE and GNOME's AppIndicator extension. The host draws the icon and the menu;
// the item registers with the host's watcher, and again whenever a watcher appears.
//
// Qt's own tray icon is one only when a watcher is there as the icon is made, and on X11 it
// decides that once for the whole program: an item of its own lets the icon move to a panel
// that starts after the program.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/shell.h"

class QDBusServiceWatcher;

class NotifierItem : public QObject {
public:
    struct Events {
        std::function<void()> activate;      // a left click
        std::function<void()> contextMenu;   // a host that shows no exported menu asks for one
        std::function<void()> aboutToShow;   // the host is about to show the exported menu
        std::function<void(UINT)> command;   // an entry of the exported menu was chosen
    };

    NotifierItem(const QIcon& icon, const QString& tip, Events events);
    ~NotifierItem() override;

    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& tip);
    // The exported menu's entries; a host that shows it is told when they change.
    void SetMenu(const std::vector<MenuItem>& items);

    // Whether the session bus has a watcher, so that an item would be shown.
    static bool WatcherPresent();

private:
    class ItemObject;
    class MenuObject;
    friend class ItemObject;
    friend class MenuObject;

    void Register();
    void Emit(const QString& path, const QString& interface, const QString& name, const QVariantList& args = {});

    QString m_service;
    QIcon m_icon;
    QString m_tip;
    Events m_events;
    std::vector<MenuItem> m_items;
    unsigned m_revision = 1;
    std::unique_ptr<ItemObject> m_itemObject;
    std::unique_ptr<MenuObject> m_menuObject;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
};
