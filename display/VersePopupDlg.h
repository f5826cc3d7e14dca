// The verse pop-up: one verse, its reference above its text; "<" and ">" step through the
// whole file with wrap-around, reading it afresh at every step.
#pragma once

#include <cstdint>

#include "core/versefilehelper.h"
#include "platform/bitmapbutton.h"
#include "platform/window.h"
#include "res/resource.h"

// Laying out hundreds of thousands of lines, or one line of a million characters, takes the
// text field seconds and hundreds of megabytes, so the pop-up shows at most this much of a
// verse's text, cut at a character, and says below it that the verse goes on.
inline constexpr int POPUP_SHOWN_BYTES = 65536;
inline constexpr int POPUP_SHOWN_LINES = 5000;
inline constexpr char VERSE_GOES_ON_TEXT[] = "[The verse goes on. The editor shows it whole.]";

// The text as the pop-up shows it ("\r\n" line breaks).
CString PopupShownText(const CString& strText);

class CVersePopupDlg : public CDialog, public CVerseFileHelper {
public:
    explicit CVersePopupDlg(CWnd* pParent = nullptr);

    enum { IDD = IDD_VERSE_POPUP };

    void StepVerse(BOOL bBackward);
    void OnPrev();
    void OnNext();
    void OnCloseCommand();

    CEdit m_editReference;
    CEdit m_editText;
    CString m_strReference;
    CString m_strText;  // line breaks "\r\n"; the field shows PopupShownText of it
    CBitmapButton m_btnClose;
    BOOL m_bAlwaysOnTop;
    std::uint32_t m_nIndex;
    CString m_strFileName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
