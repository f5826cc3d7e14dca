#include "display/VerseShow.h"

#include "display/VersePopupDlg.h"
#include "platform/services.h"
#include "res/resource.h"

CVerseShow::CVerseShow(CWnd* pOwner, UINT nNoticeMessage)
    : m_as(As::Window), m_bAlwaysOnTop(FALSE), m_pOwner(pOwner), m_nNoticeMessage(nNoticeMessage), m_bOut(FALSE),
      m_nIndex(0)
{
}

BOOL CVerseShow::Show(std::uint32_t nIndex, const CString& strReference, const CString& strText)
{
    m_nIndex = nIndex;
    m_strReference = strReference;
    m_strText = strText;
    // Where no notification server takes it, the verse comes as the window.
    if (m_as == As::Notification && ShowNotice())
        return FALSE;
    ShowWindow();
    return TRUE;
}

BOOL CVerseShow::ShowNotice()
{
    NoticeRequest request;
    request.owner = m_pOwner->m_hWnd;
    request.callbackMessage = m_nNoticeMessage;
    request.summary = m_strReference;
    // A huge verse is cut as in the pop-up: a server has no use for megabytes.
    request.body = PopupShownText(m_strText);
    request.body.Replace("\r\n", "\n");
    request.openLabel.LoadString(IDS_NOTICE_OPEN);
    m_bOut = Services().ShowNotice(request);
    return m_bOut;
}

void CVerseShow::ShowWindow()
{
    CVersePopupDlg dlg;
    dlg.m_strFileName = m_strFileName;
    dlg.m_strScreen = m_strScreen;
    dlg.m_nIndex = m_nIndex;
    dlg.m_strReference = m_strReference;
    CString strText = m_strText;
    strText.Replace("\n", "\r\n");
    dlg.m_strText = strText;
    dlg.m_bAlwaysOnTop = m_bAlwaysOnTop;
    dlg.DoModal();
}

BOOL CVerseShow::OnNoticeEvent(WPARAM event)
{
    if (!m_bOut)  // taken back meanwhile
        return FALSE;
    switch (event) {
    case NOTICE_PREVIOUS:
    case NOTICE_NEXT: {
        CString strReference, strText;
        if (StepVerseInFile(m_pOwner, m_strFileName, m_nIndex, event == NOTICE_PREVIOUS, strReference, strText)) {
            m_strReference = strReference;
            m_strText = strText;
            if (ShowNotice())
                return FALSE;
            ShowWindow();
            return TRUE;
        }
        // The file went bad under it: what was said ends the verse.
        Close();
        return TRUE;
    }
    case NOTICE_OPEN:
    case NOTICE_FAILED:
        // Wanted in the window, or never seen: the same verse comes as the pop-up.
        m_bOut = FALSE;
        ShowWindow();
        return TRUE;
    case NOTICE_CLOSED:
        m_bOut = FALSE;
        return TRUE;
    default:
        return FALSE;
    }
}

void CVerseShow::Close()
{
    if (!m_bOut)
        return;
    m_bOut = FALSE;
    Services().CloseNotice();
}
