// The verse pop-up: one verse, its reference above its text; "<" and ">" step through the
// whole file with wrap-around, reading it afresh at every step.
#pragma once

#include <cstdint>

#include "core/versefilehelper.h"
#include "platform/bitmapbutton.h"
#include "platform/window.h"
#include "res/resource.h"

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
    CString m_strText;  // line breaks "\r\n"
    CBitmapButton m_btnClose;
    BOOL m_bAlwaysOnTop;
    std::uint32_t m_nIndex;
    CString m_strFileName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    DECLARE_MESSAGE_MAP()
};
