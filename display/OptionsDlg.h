// The Options window: the active hours, the screen the pop-up opens on, how verses show, the
// holds, and what this desktop lets Tumo see. OK writes them to the settings file; Cancel
// leaves it as it was.
#pragma once

#include <vector>

#include "core/activehours.h"
#include "platform/window.h"
#include "res/resource.h"

class COptionsDlg : public CDialog {
public:
    explicit COptionsDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_OPTIONS };

    CString m_strIniPath;  // the settings file read at the start and written by OK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnDayClicked();

    int m_bDay[CActiveHours::kDays];
    CString m_strFrom[CActiveHours::kDays];
    CString m_strTo[CActiveHours::kDays];
    int m_nScreen;      // index in the drop-down list
    int m_nShowAs;      // 0: a window, 1: notifications
    int m_bHoldBusy;
    int m_bHoldAway;
    CString m_strAwayMinutes;
    CComboBox m_comboScreen;

private:
    void LoadSettings();
    void FillScreens();
    void FillDesktopFacts();
    void EnableDays();
    void Refuse(UINT textId, const CString& name, int focusId);

    CActiveHours m_hours;
    CString m_strScreen;              // the Screen value read: "primary", "pointer" or a name
    std::vector<CString> m_screens;   // the Screen value of each entry of the list

    DECLARE_MESSAGE_MAP()
};
