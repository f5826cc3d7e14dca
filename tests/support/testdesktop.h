// The scripted, recording desktop the window tests run on: message boxes, file dialogs and
// popup menus are answered from a script (one that was not expected fails the test), modal
// dialogs are handed to a script when they open, timers run on a virtual clock, and the tray
// icon and opened documents are recorded.
#pragma once

#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"

class TestDesktop : public DesktopServices {
public:
    TestDesktop();
    ~TestDesktop() override;

    // ---- scripts ----

    struct Box {
        CString text;
        CString caption;
        UINT type;
        HWND owner;
    };
    // The next message box must show `text` (and `caption` when given); it is answered `answer`.
    void ExpectBox(const CString& text, int answer = IDOK, std::optional<CString> caption = std::nullopt);
    // The next file dialog is answered with `path`, or cancelled with nothing.
    void ExpectFileDialog(std::optional<CString> path);
    // The next popup menu is answered by choosing the item with `text` (empty: dismissed).
    void ExpectMenu(const CString& choose);
    // When a modal dialog with `caption` opens, `action` runs inside its loop. The action must
    // end the dialog, directly or through what it does.
    void OnDialog(const CString& caption, std::function<void(HWND)> action);

    // Fails the test for every expectation not used.
    void VerifyAllUsed();

    // ---- records ----

    std::vector<Box> boxes;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<HWND> fileDialogOwners;
    std::vector<std::vector<MenuItem>> menus;
    std::vector<CString> openedDocuments;
    std::vector<CString> dialogsOpened;  // captions, in order

    // ---- the virtual clock ----

    // Moves the clock on by `ms`, sending every timer tick that falls due on the way, in order.
    void Advance(unsigned long long ms);
    unsigned long long Now() const { return m_now; }
    // Whether a timer is set, and its interval.
    std::optional<UINT> TimerInterval(HWND hWnd, UINT_PTR id) const;
    bool refuseTimers = false;
    // When a set timer is next due, on the virtual clock.
    std::optional<unsigned long long> TimerDue(HWND hWnd, UINT_PTR id) const;

    // ---- the wall clock ----

    // It runs with the virtual clock from 14:00 local time on a day without a change of summer
    // time; a change of the clock (or a suspend) moves it alone, firing no timer.
    std::time_t Wall(unsigned long long virtualMs) const { return m_wallStart + m_wallMoved + virtualMs / 1000; }
    void MoveWallClock(long long seconds) { m_wallMoved += seconds; }
    // Local date and time, "2024-03-05 14:00:00".
    static std::time_t Local(const char* dateTime);

    // ---- the user, as the desktop sees them ----

    UserBusy busy = UserBusy::No;
    bool locked = false;                    // screen locked or its saver running
    unsigned long long idleMs = 0;          // since the last keyboard or mouse input
    std::vector<unsigned long long> looks;  // the virtual times the program asked, busy or away
    // The away time the program watches the user with, and whether it watches.
    unsigned long long awayMs = 0;
    bool Watching() const { return m_userWatch.has_value(); }
    // Tells the program watching that what the desktop says of the user may have changed, and
    // lets it act on that.
    void UserChanged();

    // ---- the tray ----

    const TrayIconState* TrayIcon() const;
    int trayAdds = 0;
    int trayDeletes = 0;
    bool hasTray = true;
    void TrayDoubleClick();
    void TrayRightClick();

    // ---- one Tumo per folder ----

    // Another program already runs in every folder claimed, so each claim fails.
    bool folderTaken = false;
    std::vector<CString> claimedFolders;
    // Another start in the folder claimed last: posts what that claim asked for.
    void StartAgain();

    // ---- notifications ----

    NotificationServer notificationServer{true, true, "Test"};  // running: false, none runs
    std::vector<NoticeRequest> notices;  // each shown, replacements too, in order
    bool noticeShown = false;            // one is on the screen now
    // What its user or the server did to the one shown: sent to its owner, and the
    // notification gone unless it was a step.
    void Notice(NoticeEvent event);
    // ---- the screens and what the desktop lets the program see ----

    std::vector<MonitorInfo> monitors{{"Screen-0", 1024, 768}};
    std::vector<DesktopFact> facts;

    bool openDocumentSucceeds = true;
    POINT cursor{400, 300};

    // ---- DesktopServices ----

    int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override;
    std::optional<CString> FileDialog(HWND owner, const FileDialogRequest& request) override;
    UINT TrackPopupMenu(HWND owner, const std::vector<MenuItem>& items, POINT at) override;
    POINT CursorPos() override { return cursor; }
    bool SetTimer(HWND hWnd, UINT_PTR id, UINT ms) override;
    bool KillTimer(HWND hWnd, UINT_PTR id) override;
    bool AddTrayIcon(const TrayIconState& state) override;
    bool ModifyTrayIcon(const TrayIconState& state) override;
    bool DeleteTrayIcon(HWND owner, UINT id) override;
    bool HasTray() override { return hasTray; }
    bool ShowNotice(const NoticeRequest& request) override;
    void CloseNotice() override { noticeShown = false; }
    NotificationServer Notifications() override { return notificationServer; }
    bool OpenDocument(const CString& path) override;
    bool ClaimFolder(const CString& folder, HWND window, UINT message, WPARAM wParam) override;
    void DialogOpened(HWND dialog) override;
    void WindowDestroyed(HWND hWnd) override;
    std::time_t Time() override { return Wall(m_now); }
    std::vector<MonitorInfo> Monitors() override { return monitors; }
    std::vector<DesktopFact> DesktopFacts() override { return facts; }
    UserBusy Busy() override;
    bool Away() override;
    void WatchUser(HWND window, UINT message, unsigned long long awayMs) override;

private:
    struct ExpectedBox {
        CString text;
        int answer;
        std::optional<CString> caption;
    };
    struct Timer {
        UINT interval;
        unsigned long long due;
    };
    std::deque<ExpectedBox> m_boxes;
    std::deque<std::optional<CString>> m_fileAnswers;
    std::deque<CString> m_menuAnswers;
    std::deque<std::pair<CString, std::function<void(HWND)>>> m_dialogActions;
    std::map<std::pair<HWND, UINT_PTR>, Timer> m_timers;
    std::optional<TrayIconState> m_tray;
    struct Claim {
        HWND window;
        UINT message;
        WPARAM wParam;
    };
    std::optional<Claim> m_claim;
    std::optional<std::pair<HWND, UINT>> m_userWatch;
    unsigned long long m_now = 0;
    std::time_t m_wallStart;
    long long m_wallMoved = 0;
    DesktopServices* m_previous;
};
