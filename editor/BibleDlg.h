// "Open Bible": the Bibles installed for the SWORD library, one row each as "DESCRIPTION (NAME,
// LANGUAGE)". On OK m_strModule names the one chosen. With none installed the window says
// where Bibles come from, and only Cancel does anything.
#pragma once

#include <vector>

#include "core/bible/bible.h"
#include "platform/window.h"
#include "res/resource.h"

class CBibleDlg : public CDialog {
public:
    explicit CBibleDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_OPEN_BIBLE };

    void OnDblClkBibles();

    CString m_strModule;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CListBox m_listBibles;
    std::vector<BibleModule> m_bibles;  // in the list's order

    DECLARE_MESSAGE_MAP()
};
