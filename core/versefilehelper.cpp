#include "core/versefilehelper.h"

#include "platform/base/codepage.h"

BOOL CVerseFileHelper::OpenFileStream(FILE*& pFile, const CString& strPath, const char* pszMode)
{
    pFile = std::fopen(NativePath(strPath.str()).c_str(), pszMode);
    return pFile != nullptr;
}
