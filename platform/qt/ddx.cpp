// Data exchange between a dialog's controls and its members.
#include <cstdlib>

#include "platform/window.h"

// Moves values between members and the controls found by id, in the direction m_bSaveAndValidate
// gives. DDX_Control attaches a control only while its m_hWnd is null, so repeated exchanges are
// harmless.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (!control.m_hWnd)
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    CString text;
    if (!pDX->m_bSaveAndValidate)
        text.Format("%d", value);
    DDX_Text(pDX, id, text);
    // Text without a leading number gives 0.
    if (pDX->m_bSaveAndValidate)
        value = std::atoi(text);
}

