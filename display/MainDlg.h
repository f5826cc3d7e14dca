// The main window: the verse file, the status line, Hide / Start-Stop / Quit, the File menu;
// the tray icon and its menu; the settings file; the display scheduler.
#pragma once

#include <cstdint>

#include "core/versefilehelper.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "res/resource.h"

// The tray icon's callback message, registered before InitInstance runs.
extern UINT WM_TRAY_NOTIFY;

class CSetupDlg;

class CMainDlg : public CDialog, public CVerseFileHelper {
public:
    explicit CMainDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_MAIN };

    BOOL LoadSettings();
    void SaveSettings();

    // The scheduler.
    BOOL ReadDisplayOptions();
    void OnStartStop();
    void OnTimer(UINT_PTR nIDEvent);
    void ShowVerse();

    // The window, the tray and the File menu.
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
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

    NOTIFYICONDATA m_nid;
    CEdit m_editFileName;
    CString m_strFileName;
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

private:
    void SaveLastVerse();
    void EndTumo();
    void FormatStatus();
    void SetTrayTip(const char* tip);

    DECLARE_MESSAGE_MAP()
};
