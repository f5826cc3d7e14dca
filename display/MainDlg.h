// The main window: the verse file, the status line, Hide / Start-Stop / Quit, the File menu;
// the tray icon and its menu; the settings file; the display scheduler.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "core/activehours.h"
#include "core/versefile.h"
#include "core/versefilehelper.h"
#include "display/VerseShow.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "res/resource.h"

// The tray icon's callback message, registered before InitInstance runs.
extern UINT WM_TRAY_NOTIFY;
// What the user did with a verse shown as a notification.
extern UINT WM_VERSE_NOTICE;

class CSetupDlg;

class CMainDlg : public CDialog, public CVerseFileHelper {
public:
    explicit CMainDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_MAIN };

    BOOL LoadSettings();
    void SaveSettings();

    // The scheduler.
    BOOL ReadDisplayOptions();
    VerseRead ReadDisplayOptions(FILE* pFile, DWORD& nCount);
    void OnStartStop();
    void OnTimer(UINT_PTR nIDEvent);
    void ShowVerse();
    LRESULT OnVerseNotice(WPARAM wParam, LPARAM lParam);

    // Holding a due verse while the user is busy or away.
    void OnHoldWhileBusy();
    void OnHoldWhileAway();
    // The pause: no verse until then, kept over a restart; Start ends it early.
    void OnPauseHour();
    void OnPauseTomorrow();
    // The user's autostart entry, which starts Tumo in the tray at login.
    void OnStartAtLogin();
    // The Options window: active hours, the screen, how verses show, the holds.
    void OnOptions();

    BOOL m_bStartInTray;  // the window begins hidden, as Hide leaves it

    // The window, the tray and the File menu.
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDesktopUser(WPARAM wParam, LPARAM lParam);
    void OnTrayShow();
    void OnFileOpen();
    void OnSetup();
    void OnFileHelp();
    void OnCloseCommand();
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    BOOL OnQueryEndSession();
    void OnEndSession(BOOL bEnding);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    NOTIFYICONDATA m_nid;
    CEdit m_editFileName;
    CString m_strFileName;
    // FileName as read from tumo.ini and as its bytes stand there, where that file could not be opened.
    struct {
        CString name, bytes;
    } m_unopened;
    CButton m_btnStartStop;
    CStatic m_staticStatus;
    CString m_strStatus;
    char m_szIniPath[256];
    std::uint32_t m_nIntervalMs;
    BOOL m_bRandom;
    std::int32_t m_nLastVerse;
    BOOL m_bRunning;
    std::uint32_t m_nVerseCount;
    BOOL m_bAlwaysOnTop;
    HICON m_hIcon;
    CSetupDlg* m_pSetupDlg;  // the editor while it runs
    CDialog* m_pOptionsDlg;  // the Options window while it is open

    // Why a due verse waits.
    enum class Wait { None, OffHours, Away, DoNotDisturb, FullScreen };

    BOOL m_bHoldWhileBusy;
    BOOL m_bHoldWhileAway;
    std::uint32_t m_nAwayMinutes;
    Wait m_wait;             // a due verse waits for this; the display timer is killed meanwhile
    std::time_t m_tNextVerse;  // when the display timer is due; 0 while it is not set
    std::time_t m_tPausedUntil;  // 0: not paused
    CVerseShow m_show;
    BOOL m_bDueVerseOut;  // the verse that fell due is still shown: the display timer waits for it
    CActiveHours m_hours;
    std::vector<UINT> m_running;  // the commands whose handlers run now, outermost first
    BOOL m_bTrayMenuUp;           // the tray menu runs its loop

private:
    void SaveLastVerse();
    void LoadHoldSettings();
    void EndTumo();
    void FormatStatus();
    void SetTrayTip(const char* tip);
    void UpdateTrayTip();
    Wait WaitReason();
    BOOL ArmHoldTimer();
    CString NextVerseLine(std::time_t at);
    void DeliverVerse();
    void OnVerseClosed();
    void LoadShowSettings();
    BOOL LoadPause();
    void PauseUntil(std::time_t until);
    void ArmPauseTimer();
    void EndPause();

    DECLARE_MESSAGE_MAP()
};
