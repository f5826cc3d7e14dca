#include "core/versefilehelper.h"

#include "platform/base/codepage.h"
#include "platform/base/crt.h"

BOOL CVerseFileHelper::OpenFileStream(FILE*& pFile, const CString& strPath, const char* pszMode)
{
    // A verse file is read only from a plain file: a FIFO would hang the reader for good.
    const std::string strNative = NativePath(strPath.str());
    pFile = pszMode[0] == 'r' ? OpenPlainFileForReading(strNative.c_str()) : std::fopen(strNative.c_str(), pszMode);
    // The display reads a few bytes at a few scattered places of a file that may be large; a
    // small buffer keeps each of those reads from copying a whole block. The whole-file
    // readers read in large blocks, which bypass the buffer anyway.
    if (pFile && pszMode[0] == 'r')
        std::setvbuf(pFile, nullptr, _IOFBF, 256);
    return pFile != nullptr;
}
