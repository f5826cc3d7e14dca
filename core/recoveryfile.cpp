#include "core/recoveryfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/codepage.h"

namespace {

// Beyond this many taken names the folder is not worth searching further.
constexpr int kMostNames = 1000;

// The longest name the folder takes; 255 where it does not say.
size_t LongestName(const CString& strFolder)
{
    const long n = pathconf(NativePath(strFolder.str()).c_str(), _PC_NAME_MAX);
    return n > 0 ? static_cast<size_t>(n) : 255;
}

// The stem cut to at most nMax bytes, before a character rather than inside one.
std::string CutStem(const std::string& stem, size_t nMax)
{
    if (stem.size() <= nMax)
        return stem;
    size_t n = nMax;
    while (n > 0 && (static_cast<unsigned char>(stem[n]) & 0xC0) == 0x80)
        --n;
    return stem.substr(0, n);
}

// The first free name of the row in strFolder (a folder path ending in "/" or "\").
CString WriteInFolder(const CString& strFolder, const CString& strStem, VerseArray& verses,
                      const DisplayOptions& options, VerseEncoding readIn)
{
    const size_t nLongest = LongestName(strFolder);
    for (int n = 1; n <= kMostNames; ++n) {
        std::string suffix = strStem.IsEmpty() ? "recovered" : "-recovered";
        if (n > 1)
            suffix += "-" + std::to_string(n);
        suffix += ".tum";
        if (suffix.size() > nLongest)
            return CString();
        const CString strPath = strFolder + CString(CutStem(strStem.str(), nLongest - suffix.size()) + suffix);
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
    const CString strPath = WriteInFolder(".\\", strStem, verses, options, readIn);
    if (!strPath.IsEmpty())
        return strPath;
    // Last, the user's state folder, made where it is missing.
    std::string state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        state = std::string(home) + "/.local/state";
    else
        return CString();
    state += "/tumo";
    for (size_t at = 1; at != std::string::npos; at = state.find('/', at + 1))
        mkdir(state.substr(0, at).c_str(), 0700);
    mkdir(state.c_str(), 0700);
    return WriteInFolder(CString(state + "/"), strStem, verses, options, readIn);
}

namespace {

// A stream that compares what is written to it with a file's bytes.
struct Comparison {
    int fd = -1;
    bool same = true;
};

ssize_t CompareWrite(void* cookie, const char* data, size_t size)
{
    auto* c = static_cast<Comparison*>(cookie);
    char buffer[1 << 16];
    for (size_t done = 0; c->same && done < size;) {
        const size_t want = size - done < sizeof buffer ? size - done : sizeof buffer;
        const ssize_t n = read(c->fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || std::memcmp(buffer, data + done, static_cast<size_t>(n)) != 0)
            c->same = false;
        else
            done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
}

} // namespace

bool VerseFileHolds(const CString& strPath, VerseArray& verses, const DisplayOptions& options,
                    VerseEncoding readIn)
{
    Comparison c;
    c.fd = open(NativePath(strPath.str()).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (c.fd < 0)
        return false;
    struct stat st;
    FILE* pFile = nullptr;
    if (fstat(c.fd, &st) == 0 && S_ISREG(st.st_mode)) {
        cookie_io_functions_t io{};
        io.write = CompareWrite;
        pFile = fopencookie(&c, "w", io);
        if (pFile)
            std::setvbuf(pFile, nullptr, _IOFBF, 1 << 16);  // one read of the file per block
    }
    bool bSame = false;
    if (pFile) {
        bSame = WriteVerseFile(pFile, verses, options, readIn) != FALSE;
        bSame = std::fclose(pFile) == 0 && bSame && c.same;
        char extra = 0;
        bSame = bSame && read(c.fd, &extra, 1) == 0;  // and nothing more
    }
    close(c.fd);
    return bSame;
}
