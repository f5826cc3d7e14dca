// How a verse is shown: in the pop-up window, or as a desktop notification whose "<" and ">"
// step through the file as the pop-up's do, and which opens the pop-up when clicked. Whoever
// shows a verse learns only when it has been closed.
#pragma once

#include <cstdint>

#include "platform/window.h"

class CVerseShow {
public:
    enum class As { Window, Notification };

    // `pOwner` owns the pop-up and the messages, and is sent `nNoticeMessage` with the
    // notification's events, which it hands to OnNoticeEvent.
    CVerseShow(CWnd* pOwner, UINT nNoticeMessage);

    As m_as;
    CString m_strFileName;
    CString m_strScreen;  // where the pop-up opens
    BOOL m_bAlwaysOnTop;

    // Shows the verse at `nIndex` of the file (its text with "\n" line breaks). TRUE once it has
    // been closed again, as the pop-up has when it returns; FALSE while it is out as a
    // notification, until OnNoticeEvent says it is closed.
    BOOL Show(std::uint32_t nIndex, const CString& strReference, const CString& strText);
    // TRUE when the verse out as a notification is now closed.
    BOOL OnNoticeEvent(WPARAM event);
    // Takes back a verse out as a notification.
    void Close();
    BOOL IsOut() const { return m_bOut; }

private:
    void ShowWindow();
    BOOL ShowNotice();

    CWnd* m_pOwner;
    UINT m_nNoticeMessage;
    BOOL m_bOut;  // a notification is up
    std::uint32_t m_nIndex;
    CString m_strReference;
    CString m_strText;
};
