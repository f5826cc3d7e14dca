// The desktop services of the real program, on Qt.
#pragma once

#include <QObject>

#include <map>
#include <memory>

#include "platform/services.h"

// Declares the Qt implementation of DesktopServices, which the Win32-style free functions reach
// through Services(). Services() builds one instance on its first call if no other object has been
// installed. Timers and tray icons are kept in maps keyed by window and id, so two windows may use
// the same id without clashing.
class FolderClaim;
class Notices;
class QTimer;
namespace presence {
class Monitor;
}
class TrayIcon;

class QtDesktopServices : public QObject, public DesktopServices {
public:
    QtDesktopServices();
    // Must be defined where the forward-declared classes are complete, because the unique_ptr
    // members delete them.
    ~QtDesktopServices() override;

    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    std::optional<CString> FileDialog(HWND owner, const FileDialogRequest& request) override;
    // Returns the chosen command, or 0 when nothing was chosen.
    UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at) override;
    POINT CursorPos() override;
    bool SetTimer(HWND hWnd, UINT_PTR id, UINT ms) override;
    bool KillTimer(HWND hWnd, UINT_PTR id) override;
    bool AddTrayIcon(const TrayIconState& state) override;
    bool ModifyTrayIcon(const TrayIconState& state) override;
    bool DeleteTrayIcon(HWND owner, UINT id) override;
    bool HasTray() override;
    bool ShowNotice(const NoticeRequest& request) override;
    void CloseNotice() override;
    NotificationServer Notifications() override;
    bool OpenDocument(const CString& path) override;
    bool ClaimFolder(const CString& folder, HWND window, UINT message, WPARAM wParam) override;
    void WindowDestroyed(HWND hWnd) override;
    std::time_t Time() override;
    UserBusy Busy() override;
    bool Away() override;
    void WatchUser(HWND window, UINT message, unsigned long long awayMs) override;
    std::vector<MonitorInfo> Monitors() override;
    std::vector<DesktopFact> DesktopFacts() override;

private:
    // QTimer takes its interval as an int, at most 2147483647 ms, so 3000000000 ms needs more than
    // one run.
    struct Timer {
        std::unique_ptr<QTimer> timer;
        unsigned long long interval = 0;  // full interval, may exceed what one QTimer run takes
        unsigned long long remaining = 0;
    };
    void StartSlice(Timer& t);
    Notices& TheNotices();
    DesktopFact NotificationsFact(bool onTheBus);
    presence::Monitor& Presence();

    // Map nodes stay put, so a Timer& remains valid while other entries come and go.
    std::map<std::pair<HWND, UINT_PTR>, Timer> m_timers;
    std::map<std::pair<HWND, UINT>, std::unique_ptr<TrayIcon>> m_trays;
    std::unique_ptr<FolderClaim> m_folderClaim;
    std::unique_ptr<Notices> m_notices;
    std::unique_ptr<presence::Monitor> m_presence;  // made when first asked
    HWND m_presenceWindow = nullptr;
    QMetaObject::Connection m_presenceWatch;
};
