/*
 * Gives each direct child that has a string a tooltip at setup, then feeds mouse messages to the
 * tooltip control, which needs them to time and show its tips.
 */
#include "ui/ToolTipDialog.h"

void CToolTipDialog::CreateToolTips()
{
    m_toolTip.Create(this, 0);
    m_toolTip.SendMessage(TTM_ACTIVATE, TRUE);
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOPOP, 10000);
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 250);
    m_toolTip.SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, 500);
    m_toolTip.SendMessage(TTM_SETTIPBKCOLOR, RGB(255, 255, 0));
    // Setting a maximum width also turns on wrapping, so longer text breaks into lines.
    m_toolTip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 200);

    for (CWnd* pChild = GetWindow(GW_CHILD); pChild; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CString strTip;
        // An ID without a string leaves the fresh strTip empty, and that child gets no tool.
        strTip.LoadString(static_cast<UINT>(pChild->GetDlgCtrlID()));
        if (!strTip.IsEmpty())
            m_toolTip.AddTool(pChild, strTip);
    }
}

BOOL CToolTipDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MBUTTONDBLCLK) {
        // The tool is the dialog's direct child that holds the window the message is for.
        MSG msg = *pMsg;
        HWND hWnd = msg.hwnd;
        // For the edit inside a combo box, one step up reaches the combo box, whose parent is this
        // dialog, and the loop stops.
        for (HWND hParent; (hParent = ::GetParent(hWnd)) != nullptr && hParent != m_hWnd;)
            hWnd = hParent;
        msg.hwnd = hWnd;
        if (msg.hwnd)
            m_toolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Only the copy was retargeted, so the base class still sees the original window.
    return CDialog::PreTranslateMessage(pMsg);
}
