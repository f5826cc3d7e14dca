/*
 * Fills the list from ListBibles() when the window opens and turns the chosen row back into a
 * module name on OK. Row and m_bibles share one index, so the list must keep the order in which
 * the rows were added.
 */
#ifdef TUMO_HAVE_SWORD
#include "editor/BibleDlg.h"

BEGIN_MESSAGE_MAP(CBibleDlg, CDialog)
    ON_LBN_DBLCLK(IDC_BIBLE_LIST, OnDblClkBibles)
END_MESSAGE_MAP()

CBibleDlg::CBibleDlg(CWnd* pParent) : CDialog(CBibleDlg::IDD, pParent) {}

void CBibleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BIBLE_LIST, m_listBibles);
}

BOOL CBibleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bibles = ListBibles();
    CString strRowFormat;
    strRowFormat.LoadString(IDS_BIBLE_ROW);
    for (const BibleModule& bible : m_bibles) {
        CString strRow;
        strRow.Format(strRowFormat.c_str(), bible.description.c_str(), bible.name.c_str(), bible.language.c_str());
        m_listBibles.AddString(strRow);
    }
    if (m_bibles.empty()) {
        m_listBibles.ShowWindow(SW_HIDE);
        GetDlgItem(IDC_BIBLE_NONE)->ShowWindow(SW_SHOW);
        GetDlgItem(IDOK)->EnableWindow(FALSE);
        GetDlgItem(IDCANCEL)->SetFocus();
        // FALSE because the focus has been set by hand; TRUE would let the dialog put it on its
        // first control.
        return FALSE;
    }
    m_listBibles.SetCurSel(0);
    m_listBibles.SetFocus();
    return FALSE;
}

void CBibleDlg::OnOK()
{
    const int nSel = m_listBibles.GetCurSel();
    if (nSel == LB_ERR || nSel >= static_cast<int>(m_bibles.size())) {
        CString strText;
        strText.LoadString(IDS_BIBLE_SELECT);
        MessageBox(strText);
        return;
    }
    // Set only here, so after Cancel m_strModule still holds whatever it held before.
    m_strModule = CString(m_bibles[static_cast<size_t>(nSel)].name);
    CDialog::OnOK();
}

void CBibleDlg::OnDblClkBibles() { OnOK(); }
#endif
