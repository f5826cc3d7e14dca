// Data exchange between a dialog's controls and its members.
#include <cstdlib>

#include "platform/qt/handles.h"

// Moves values between a dialog's controls and its members, in the direction m_bSaveAndValidate
// gives: set, from control to member; clear, from member to control. DDX_Control instead ties a
// CWnd to its control, whichever the direction, and only while it has no window, so repeated
// exchanges do not subclass twice.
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
    // The string overload does the transfer either way; text is filled before it when loading and
    // parsed after it when saving.
    DDX_Text(pDX, id, text);
    // atoi reports no error: "12 px" gives 12, and text without a leading number gives 0.
    if (pDX->m_bSaveAndValidate)
        value = std::atoi(text);
}


void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    // Any nonzero value checks the box, but saving yields only 1 or 0, so 5 comes back as 1.
    if (pDX->m_bSaveAndValidate)
        value = ::SendMessage(control->m_hWnd, BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    else
        ::SendMessage(control->m_hWnd, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED);
}

// The group runs from `id` through the controls after it in the dialog, up to the next one
// that starts a group of its own.
void DDX_Radio(CDataExchange* pDX, int id, int& value)
{
    CWnd* first = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!first)
        return;
    // Stays -1 when no button is checked; loading -1 matches no index and so clears the group.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND h = first->m_hWnd; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        // The first control normally carries WS_GROUP itself, so it must not end the loop.
        if (h != first->m_hWnd && (h->style & WS_GROUP))
            break;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(h, BM_GETCHECK) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& value)
{
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!control)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control->m_hWnd, CB_GETCURSEL));
    else
        ::SendMessage(control->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(value));
}
