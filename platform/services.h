// The desktop services: what the program meets of the desktop outside its own windows.
// The program's real implementation drives Qt; the tests install a scripted, recording one.
#pragma once

#include <ctime>
#include <optional>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/shell.h"

struct FileDialogRequest {
    bool open;          // Open dialog; false: Save As
    CString defaultExt; // without the dot
    CString fileName;   // initial name, or a folder to start in
    DWORD flags;        // OFN_
    // Filter pairs: description and patterns ("*.tum").
    std::vector<std::pair<CString, CString>> filters;
    // When set: in, the filter shown first (from 1); out, the one shown when the user confirmed.
    int* filterIndex = nullptr;
};

// Why the desktop says its user should not be interrupted now.
enum class UserBusy {
    No,
    FullScreen,    // the active window fills the screen: a film, a presentation
    DoNotDisturb,  // the desktop's Do not disturb, or an idle that a player or presenter holds off
};

// A verse shown as a desktop notification. What its user does with it comes back to `owner` as
// `callbackMessage`, its wParam a NoticeEvent.
struct NoticeRequest {
    HWND owner = nullptr;
    UINT callbackMessage = 0;
    CString summary;
    CString body;       // plain text
    CString openLabel;  // what clicking it does, where the server names its default action
};

enum NoticeEvent : WPARAM {
    NOTICE_PREVIOUS = 1,  // its "<"
    NOTICE_NEXT,          // its ">"
    NOTICE_OPEN,          // clicked: the verse is wanted in a window; the notification is gone
    NOTICE_CLOSED,        // closed by its user or expired
    NOTICE_FAILED,        // the server refused it or went away with it: it was not seen
};

// What is known of the desktop's notification server.
struct NotificationServer {
    bool running = false;
    bool actions = false;  // its notifications can have buttons and be clicked
    CString name;          // as it names itself, when known
};

// A screen as the desktop names it ("HDMI-1"), and its size in pixels.
struct MonitorInfo {
    CString name;
    int width = 0;
    int height = 0;
};

// One thing the desktop lets the program see, or not: for the "This desktop:" lines.
struct DesktopFact {
    enum class Topic { FullScreen, DoNotDisturb, LockedScreen, IdleTime, Notifications, Tray };
    Topic topic;
    bool seen = false;
    CString how;  // what tells it, where it is seen: "X11", "GNOME"; may be empty
    // Notifications: the server's notifications have actions ("<", ">", a click).
    bool actions = false;
};

struct TrayIconState {
    HWND owner = nullptr;
    UINT id = 0;
    UINT callbackMessage = 0;
    HICON icon = nullptr;
    CString tip;
};

class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    virtual int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) = 0;
    // The full path chosen, or nothing when the user cancelled.
    virtual std::optional<CString> FileDialog(HWND owner, const FileDialogRequest& request) = 0;
    // The command chosen, or 0.
    virtual UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at) = 0;
    virtual POINT CursorPos() = 0;

    // Window timers: false when the timer could not be set. A set timer sends WM_TIMER with its
    // id to the window every `ms` milliseconds until it is killed.
    virtual bool SetTimer(HWND hWnd, UINT_PTR id, UINT ms) = 0;
    virtual bool KillTimer(HWND hWnd, UINT_PTR id) = 0;

    virtual bool AddTrayIcon(const TrayIconState& state) = 0;
    virtual bool ModifyTrayIcon(const TrayIconState& state) = 0;
    virtual bool DeleteTrayIcon(HWND owner, UINT id) = 0;
    // Whether the desktop shows tray icons at all.
    virtual bool HasTray() = 0;

    // Shows a notification, or replaces the one shown, so that a program has one at most. False
    // when no notification server runs: nothing was sent. A refusal that comes later is a
    // NOTICE_FAILED.
    virtual bool ShowNotice(const NoticeRequest& request) = 0;
    // Takes away the notification shown, without a NOTICE_CLOSED.
    virtual void CloseNotice() = 0;
    virtual NotificationServer Notifications() = 0;

    // Opens a document with the desktop's default application; false when that failed.
    virtual bool OpenDocument(const CString& path) = 0;

    // The wall clock, in seconds since the epoch. Unlike the timers it jumps with a change of
    // the clock and runs on through a suspend.
    virtual std::time_t Time() = 0;

    // What the desktop's sources last said of its user; asking never waits on them. A desktop
    // that cannot tell, or a source that has not answered yet, says not busy, not away.
    virtual UserBusy Busy() = 0;
    // The screen is locked or blanked, or no keyboard or mouse input came for the away time.
    virtual bool Away() = 0;
    // From now on the desktop posts `message` to `window` whenever what Busy or Away says may
    // have changed, with `awayMs` of no input counting as away; a null window ends it.
    virtual void WatchUser(HWND window, UINT message, unsigned long long awayMs) = 0;

    // The screens, the primary one first.
    virtual std::vector<MonitorInfo> Monitors() = 0;
    // What the holds and the notifications can see on this desktop, a fact per topic.
    virtual std::vector<DesktopFact> DesktopFacts() = 0;

    // One running program per folder. True when this process now holds `folder`: each later
    // start there then posts `message` with `wParam` to `window`, until this process ends,
    // however it ends. False when another process holds it; that one has been asked.
    virtual bool ClaimFolder(const CString& folder, HWND window, UINT message, WPARAM wParam) = 0;

    // A modal dialog has been shown and its loop is about to run.
    virtual void DialogOpened(HWND /*dialog*/) {}
    // A window is being destroyed: drop whatever belongs to it (timers, icon).
    virtual void WindowDestroyed(HWND /*hWnd*/) {}
};

DesktopServices& Services();
// Installs the services every later call uses; returns the previous ones.
DesktopServices* SetServices(DesktopServices* services);
