/*
 * Lists the verses in m_matches by reference and collects the user's picks in m_chosen. A row's
 * index is also its index in m_matches, so neither may be reordered or shortened while the window
 * is open. Picks are only ever appended, and closing does not clear them, so the caller can read
 * m_chosen whatever DoModal returns.
 */
#include "editor/SearchResultsDlg.h"

#include "platform/base/translate.h"

BEGIN_MESSAGE_MAP(CSearchResultsDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_RESULTS_LIST, OnSelChangeResults)
    ON_LBN_DBLCLK(IDC_RESULTS_LIST, OnDblClkResults)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseCommand)
    ON_BN_CLICKED(IDC_ADD_ALL, OnAddAll)
END_MESSAGE_MAP()

CSearchResultsDlg::CSearchResultsDlg(CWnd* pParent) : CDialog(CSearchResultsDlg::IDD, pParent) {}

void CSearchResultsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RESULTS_LIST, m_listResults);
    DDX_Control(pDX, IDC_VERSE_TEXT, m_editText);
    DDX_Text(pDX, IDC_VERSE_TEXT, m_strText);
    DDX_Control(pDX, IDC_LIST_LABEL, m_staticListLabel);
    DDX_Control(pDX, IDC_CLOSE, m_btnClose);
}

BOOL CSearchResultsDlg::OnInitDialog()
{
    m_btnClose.AutoLoad(IDC_CLOSE, this);
    CDialog::OnInitDialog();
    m_listResults.SetRedraw(FALSE);
    m_listResults.InitStorage(m_matches.GetSize(), 0);
    for (int i = 0; i < m_matches.GetSize(); ++i)
        m_listResults.AddString(m_matches[i].reference);
    m_listResults.SetRedraw(TRUE);
    UpdateResultCount();
    return TRUE;
}

void CSearchResultsDlg::UpdateResultCount()
{
    CString strCount;
    strCount = TrNF("%i Verses: (double click to add)", "%i Verses: (double click to add)", m_matches.GetSize(),
                    m_matches.GetSize());
    m_staticListLabel.SetWindowText(strCount);
}

void CSearchResultsDlg::OnSelChangeResults()
{
    const int nSel = m_listResults.GetCurSel();
    if (nSel == LB_ERR)
        return;
    m_strText = m_matches[nSel].text;
    // Only this copy is converted for the edit; the verses in m_matches, and so the picks, keep
    // "\n". A text "a\nb" is shown as "a\r\nb".
    m_strText.Replace("\n", "\r\n");
    UpdateData(FALSE);
}

void CSearchResultsDlg::OnDblClkResults()
{
    const int nSel = m_listResults.GetCurSel();
    if (nSel == LB_ERR)
        return;
    m_chosen.Add(m_matches[nSel]);
    MessageBox(TrF("Added %s", m_matches[nSel].reference.c_str()));
}

void CSearchResultsDlg::OnAddAll()
{
    if (m_listResults.GetCount() == 0) {
        MessageBox(Tr("Nothing to add."));
        return;
    }
    // Earlier picks stay: after a double-click on one of 3 verses, this leaves 4 entries in
    // m_chosen, that verse twice.
    for (int i = 0; i < m_matches.GetSize(); ++i)
        m_chosen.Add(m_matches[i]);
    MessageBox(Tr("All Verses Added."));
}

void CSearchResultsDlg::OnCancel() { CDialog::OnCancel(); }

void CSearchResultsDlg::OnCloseCommand() { OnCancel(); }
