// "Search Results": the verses a search found. Selecting one shows its text; a double-click
// picks it, "Add All" picks them all. The picks go back to the search however the window ends.
#pragma once

#include "core/verse.h"
#include "platform/bitmapbutton.h"
#include "platform/window.h"
#include "res/resource.h"

class CSearchResultsDlg : public CDialog {
public:
    explicit CSearchResultsDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_SEARCH_RESULTS };

    void OnSelChangeResults();
    void OnDblClkResults();
    void OnAddAll();
    void OnCloseCommand();

    void UpdateResultCount();

    VerseArray m_matches;  // filled before DoModal, at least one verse
    VerseArray m_chosen;   // in the order picked, a verse as often as it was picked

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    CListBox m_listResults;
    CEdit m_editText;
    CString m_strText;  // "\r\n" line breaks, for the edit
    CStatic m_staticListLabel;
    CBitmapButton m_btnClose;

    DECLARE_MESSAGE_MAP()
};
