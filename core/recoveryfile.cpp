#include "core/recoveryfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/base/codepage.h"

namespace {

// Beyond this many taken names the folder is not worth searching further.
constexpr int kMostNames = 1000;

// The first free name of the row in strFolder (a folder path ending in "/" or "\").
CString WriteInFolder(const CString& strFolder, const CString& strStem, VerseArray& verses,
                      const DisplayOptions& options, VerseEncoding readIn)
{
    const CString strBase = strStem.IsEmpty() ? CString("recovered") : strStem + "-recovered";
    for (int n = 1; n <= kMostNames; ++n) {
        CString strPath = strFolder + strBase;
        if (n > 1)
            strPath += ("-" + std::to_string(n)).c_str();
        strPath += ".tum";
        const std::string strNative = NativePath(strPath.str());
        // O_EXCL: a name is ours only if we made the file; a link of that name is not followed.
        const int fd = open(strNative.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return CString();
        }
        FILE* pFile = fdopen(fd, "wb");
        if (!pFile) {
            close(fd);
            unlink(strNative.c_str());
            return CString();
        }
        bool bOk = WriteVerseFile(pFile, verses, options, readIn) && std::fflush(pFile) == 0 && fsync(fd) == 0;
        bOk = std::fclose(pFile) == 0 && bOk;
        if (!bOk) {
            unlink(strNative.c_str());
            return CString();
        }
        return strPath;
    }
    return CString();
}

} // namespace

CString WriteRecoveryFile(const CString& strEdited, VerseArray& verses, const DisplayOptions& options,
                          VerseEncoding readIn)
{
    CString strStem;
    CString strFolder;
    if (!strEdited.IsEmpty()) {
        const std::string& path = strEdited.str();
        const size_t slash = path.find_last_of("/\\");
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > 4 && CString(name.substr(name.size() - 4)).MakeLower() == ".tum")
            name.resize(name.size() - 4);
        strStem = CString(name);
        if (slash != std::string::npos)
            strFolder = CString(path.substr(0, slash + 1));
    }
    if (!strFolder.IsEmpty()) {
        const CString strPath = WriteInFolder(strFolder, strStem, verses, options, readIn);
        if (!strPath.IsEmpty())
            return strPath;
    }
    return WriteInFolder(".\\", strStem, verses, options, readIn);
}
