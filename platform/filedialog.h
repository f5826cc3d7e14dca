// The file dialog, Open or Save As.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wincodes.h"

class CWnd;

class CFileDialog {
public:
    // `filter` is pairs of "description|patterns" separated by "|" and ended by "||".
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = 0, LPCSTR filter = nullptr, CWnd* parent = nullptr);

    // IDOK once the user confirmed a name, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return m_strPathName; }

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    DWORD m_dwFlags;
    CString m_strFilter;
    int m_nFilterIndex = 1;  // the filter shown first (from 1); after IDOK, the one chosen

private:
    CWnd* m_pParentWnd;
    CString m_strPathName;
};
