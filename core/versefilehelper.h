// The two file helpers every window that reaches verse files has as members: the windows
// derive from CDialog first and from this class second. It has no data.
#pragma once

#include <cstdio>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CVerseFileHelper {
public:
    // Runs the Open (bOpen TRUE) or Save As file dialog for ".tum" files. On OK the chosen full
    // path replaces strFileName and the result is TRUE; otherwise strFileName keeps its value.
    // The dialog starts in pszFolder when one is given. Defined apart from tumo_core, since it
    // needs the toolkit's file dialog.
    static BOOL ChooseVerseFile(CString& strFileName, BOOL bOpen, LPCSTR pszFolder = nullptr);

    // fopen of the path in `pszMode`; pFile is null when that fails. The path is held as the
    // program holds it (UTF-8, "\" allowed).
    static BOOL OpenFileStream(FILE*& pFile, const CString& strPath, const char* pszMode);
};
