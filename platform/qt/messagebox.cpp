// Message boxes: over the window that asks, or over the program's active window.
#include "platform/qt/handles.h"
#include "platform/services.h"

int AfxMessageBox(LPCSTR text, UINT type)
{
    CWnd* ownerWnd = CWnd::GetSafeOwner();
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    return Services().MessageBox(owner, text ? text : "", AfxGetAppName(), type);
}

int CWnd::MessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    return Services().MessageBox(m_hWnd, text ? text : "", caption ? caption : AfxGetAppName(), type);
}
