#include "core/versefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <future>
#include <new>
#include <system_error>
#include <utility>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/replacefile.h"

namespace {

constexpr std::uint64_t HEADER_SIZE = 8;
constexpr std::uint64_t ENTRY_SIZE = 12;
constexpr std::uint64_t TRAILER_SIZE = sizeof(DisplayOptions);
constexpr char UTF8_MARKER[8] = {'U', 'T', 'F', '-', '8', 0, 0, 0};

DWORD GetU32(const unsigned char* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

void PutU32(unsigned char* p, DWORD v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

VerseIndexEntry DecodeEntry(const unsigned char* p)
{
    return VerseIndexEntry{GetU32(p), GetU32(p + 4), GetU32(p + 8)};
}

std::uint64_t VerseBytes(const VerseIndexEntry& e)
{
    return std::uint64_t{e.referenceLength} + e.textLength;
}

std::uint64_t DataStart(DWORD nCount)
{
    return HEADER_SIZE + ENTRY_SIZE * nCount;
}

bool ReadExact(FILE* pFile, void* pBuffer, size_t nBytes)
{
    return std::fread(pBuffer, 1, nBytes, pFile) == nBytes;
}

bool SeekTo(FILE* pFile, std::uint64_t nPos)
{
    if (nPos > static_cast<std::uint64_t>(LLONG_MAX))
        return false;
    return fseeko(pFile, static_cast<off_t>(nPos), SEEK_SET) == 0;
}

// The stream's size in bytes; false when it has none (a pipe). Works for memory streams too.
bool StreamSize(FILE* pFile, std::uint64_t& nSize)
{
    const int fd = fileno(pFile);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        nSize = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    const off_t nHere = ftello(pFile);
    if (nHere < 0 || fseeko(pFile, 0, SEEK_END) != 0)
        return false;
    const off_t nEnd = ftello(pFile);
    if (fseeko(pFile, nHere, SEEK_SET) != 0 || nEnd < 0)
        return false;
    nSize = static_cast<std::uint64_t>(nEnd);
    return true;
}

// Whether [nPos, nPos + nBytes) lies inside the stream.
bool Holds(FILE* pFile, std::uint64_t nPos, std::uint64_t nBytes)
{
    std::uint64_t nSize = 0;
    return StreamSize(pFile, nSize) && nPos <= nSize && nBytes <= nSize - nPos;
}

// Reads nBytes into a string that ends at its first zero byte, as a C string would.
VerseRead ReadText(FILE* pFile, DWORD nBytes, CString& strOut)
{
    std::string buffer;
    try {
        buffer.resize(nBytes);
    } catch (const std::bad_alloc&) {
        return VerseRead::OutOfMemory;
    } catch (const std::length_error&) {
        return VerseRead::OutOfMemory;
    }
    if (!ReadExact(pFile, buffer.data(), nBytes))
        return VerseRead::Damaged;
    const size_t nZero = buffer.find('\0');
    if (nZero != std::string::npos)
        buffer.resize(nZero);
    strOut = CString(std::move(buffer));
    return VerseRead::Ok;
}

// Eight bytes at a time: most texts are plain ASCII, and every one of them is looked at on Open.
bool IsAscii(std::string_view text)
{
    const char* p = text.data();
    size_t n = text.size();
    std::uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        high |= word;
    }
    for (; n > 0; ++p, --n)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ULL) == 0;
}

// What one look at each byte of a file text finds: its length up to its first zero byte, and
// whether those bytes are all ASCII and hold a line break.
struct TextScan {
    size_t nLength;
    bool bAscii;
    bool bLineFeed;
};

// Eight bytes at a time; a word holds a zero byte (or, XORed with line feeds, a line feed) when
// subtracting one from each byte borrows into a byte whose high bit was clear.
TextScan ScanText(std::string_view bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kLineFeeds = kOnes * '\n';
    const char* p = bytes.data();
    const size_t n = bytes.size();
    std::uint64_t high = 0, lineFeeds = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if ((word - kOnes) & ~word & kHigh)
            break;  // the text ends in this word: the bytes before the zero are looked at below
        high |= word;
        const std::uint64_t x = word ^ kLineFeeds;
        lineFeeds |= (x - kOnes) & ~x & kHigh;
    }
    for (; i < n && p[i] != 0; ++i) {
        high |= static_cast<unsigned char>(p[i]);
        lineFeeds |= p[i] == '\n';
    }
    return TextScan{i, (high & kHigh) == 0, lineFeeds != 0};
}

// The text with every "\n" as "\r\n".
std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16 + 2);
    size_t nFrom = 0;
    for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        out.append(text, nFrom, i - nFrom);
        out += '\r';
        nFrom = i;  // the "\n" goes out with the next piece
    }
    out.append(text, nFrom);
    return out;
}

// The memory form of a file text that `scan` has looked at: UTF-8 (a text of a marked file that
// is not valid UTF-8 is read as Windows-1252), its line breaks as `breaks` asks.
std::string MemoryText(std::string_view bytes, const TextScan& scan, VerseEncoding encoding, VerseLineBreaks breaks)
{
    bytes = bytes.substr(0, scan.nLength);
    const bool bCrLf = breaks == VerseLineBreaks::CrLf && scan.bLineFeed;
    if (scan.bAscii || (encoding == VerseEncoding::Utf8 && IsUtf8(bytes)))
        return bCrLf ? WithCrLf(bytes) : std::string(bytes);
    const std::string text = Cp1252ToUtf8(bytes);
    return bCrLf ? WithCrLf(text) : text;
}

// A text as the file holds it, in memory's UTF-8.
void ToMemory(CString& str, VerseEncoding encoding)
{
    if (IsAscii(str.str()))
        return;
    str = CString(encoding == VerseEncoding::Utf8 ? Utf8OrCp1252(str.str()) : Cp1252ToUtf8(str.str()));
}

// Whether the marker follows a trailer at nTrailer. Leaves the stream where it was.
bool HasUtf8Marker(FILE* pFile, std::uint64_t nTrailer)
{
    const off_t nHere = ftello(pFile);
    char marker[sizeof UTF8_MARKER];
    const bool bMarked = nHere >= 0 && Holds(pFile, nTrailer + TRAILER_SIZE, sizeof marker) &&
                         SeekTo(pFile, nTrailer + TRAILER_SIZE) && ReadExact(pFile, marker, sizeof marker) &&
                         std::memcmp(marker, UTF8_MARKER, sizeof marker) == 0;
    if (nHere >= 0)
        fseeko(pFile, nHere, SEEK_SET);
    return bMarked;
}

// The encoding of a file with nCount >= 1 verses, from its last index entry and the marker; a
// last entry that leads outside the file leaves it unmarked.
VerseEncoding EncodingOf(FILE* pFile, DWORD nCount)
{
    unsigned char bytes[ENTRY_SIZE];
    if (!SeekTo(pFile, HEADER_SIZE + ENTRY_SIZE * (nCount - 1)) || !ReadExact(pFile, bytes, ENTRY_SIZE))
        return VerseEncoding::Windows1252;
    const VerseIndexEntry last = DecodeEntry(bytes);
    return HasUtf8Marker(pFile, DataStart(nCount) + last.offset + VerseBytes(last)) ? VerseEncoding::Utf8
                                                                                    : VerseEncoding::Windows1252;
}

bool WriteBytes(FILE* pFile, const void* p, size_t n)
{
    return n == 0 || std::fwrite(p, 1, n, pFile) == n;
}

} // namespace

CString GetMinutesText(const DisplayOptions& options)
{
    const size_t n = strnlen(options.minutesText, sizeof(options.minutesText));
    return CString(options.minutesText, static_cast<int>(n));
}

void SetMinutesText(DisplayOptions& options, const char* pszMinutes)
{
    std::memset(options.minutesText, 0, sizeof(options.minutesText));
    if (pszMinutes)
        std::memcpy(options.minutesText, pszMinutes, strnlen(pszMinutes, sizeof(options.minutesText) - 1));
}

VerseRead ReadVerseHeader(FILE* pFile, DWORD& nCount)
{
    unsigned char bytes[4];
    if (!SeekTo(pFile, 0) || !ReadExact(pFile, bytes, 4) || GetU32(bytes) != VERSE_FILE_MAGIC)
        return VerseRead::NotVerseFile;
    if (!ReadExact(pFile, bytes, 4))
        return VerseRead::Damaged;
    const DWORD n = GetU32(bytes);
    // The index table and the trailer must both be there, whatever the verses hold.
    if (!Holds(pFile, 0, DataStart(n) + TRAILER_SIZE))
        return VerseRead::Damaged;
    nCount = n;
    return VerseRead::Ok;
}

VerseRead ReadIndexEntry(FILE* pFile, DWORD nIndex, VerseIndexEntry& entry)
{
    // Entry 0 starts the data; any later one must start where its predecessor ends.
    unsigned char bytes[2 * ENTRY_SIZE];
    if (nIndex == 0) {
        if (!SeekTo(pFile, HEADER_SIZE) || !ReadExact(pFile, bytes, ENTRY_SIZE))
            return VerseRead::Damaged;
        const VerseIndexEntry e = DecodeEntry(bytes);
        if (e.offset != 0)
            return VerseRead::Damaged;
        entry = e;
        return VerseRead::Ok;
    }
    if (!SeekTo(pFile, HEADER_SIZE + ENTRY_SIZE * (nIndex - 1)) || !ReadExact(pFile, bytes, sizeof(bytes)))
        return VerseRead::Damaged;
    const VerseIndexEntry prev = DecodeEntry(bytes);
    const VerseIndexEntry e = DecodeEntry(bytes + ENTRY_SIZE);
    if (std::uint64_t{prev.offset} + VerseBytes(prev) != e.offset)
        return VerseRead::Damaged;
    entry = e;
    return VerseRead::Ok;
}

VerseRead ReadVerseAt(FILE* pFile, DWORD nCount, const VerseIndexEntry& entry,
                      CString& strReference, CString& strText)
{
    if (nCount == 0)
        return VerseRead::Damaged;  // an entry of a file without verses
    const VerseEncoding encoding = EncodingOf(pFile, nCount);
    const std::uint64_t nPos = DataStart(nCount) + entry.offset;
    if (!Holds(pFile, nPos, VerseBytes(entry) + TRAILER_SIZE) || !SeekTo(pFile, nPos))
        return VerseRead::Damaged;
    CString strRef, strTxt;
    VerseRead result = ReadText(pFile, entry.referenceLength, strRef);
    if (result == VerseRead::Ok)
        result = ReadText(pFile, entry.textLength, strTxt);
    if (result != VerseRead::Ok)
        return result;
    ToMemory(strRef, encoding);
    ToMemory(strTxt, encoding);
    strReference = std::move(strRef);
    strText = std::move(strTxt);
    return VerseRead::Ok;
}

VerseRead ReadTrailer(FILE* pFile, DWORD nCount, DisplayOptions& options, VerseEncoding* pEncoding)
{
    std::uint64_t nPos = HEADER_SIZE;
    if (nCount > 0) {
        VerseIndexEntry last;
        const VerseRead result = ReadIndexEntry(pFile, nCount - 1, last);
        if (result != VerseRead::Ok)
            return result;
        nPos = DataStart(nCount) + last.offset + VerseBytes(last);
    }
    DisplayOptions read;
    if (!Holds(pFile, nPos, TRAILER_SIZE) || !SeekTo(pFile, nPos) || !ReadExact(pFile, &read, TRAILER_SIZE))
        return VerseRead::Damaged;
    options = read;
    if (pEncoding)
        *pEncoding = HasUtf8Marker(pFile, nPos) ? VerseEncoding::Utf8 : VerseEncoding::Windows1252;
    return VerseRead::Ok;
}

namespace {

constexpr size_t BLOCK_SIZE = 1 << 18;

// The whole-file reader's source: large blocks from the stream, so that each text costs one
// copy and no stream call of its own.
class CBlockReader {
public:
    // nBlock: at most the bytes still to come, so that a small file costs a small block.
    CBlockReader(FILE* pFile, size_t nBlock) : m_pFile(pFile), m_block(std::max<size_t>(nBlock, 1)) {}
    // From position nFrom of descriptor fd, which it reads at its own positions, so that
    // another reader of the same open file is not moved.
    CBlockReader(int fd, std::uint64_t nFrom, size_t nBlock)
        : m_pFile(nullptr), m_fd(fd), m_nFilePos(nFrom), m_block(std::max<size_t>(nBlock, 1))
    {
    }

    bool Skip(size_t nBytes)
    {
        while (nBytes > 0) {
            if (m_nPos == m_nEnd && !Fill())
                return false;
            const size_t n = std::min(nBytes, m_nEnd - m_nPos);
            m_nPos += n;
            nBytes -= n;
        }
        return true;
    }

    bool Take(void* pOut, size_t nBytes)
    {
        auto* p = static_cast<char*>(pOut);
        while (nBytes > 0) {
            if (m_nPos == m_nEnd && !Fill())
                return false;
            const size_t n = std::min(nBytes, m_nEnd - m_nPos);
            std::memcpy(p, m_block.data() + m_nPos, n);
            m_nPos += n;
            p += n;
            nBytes -= n;
        }
        return true;
    }

    // A text of nBytes, kept up to its first zero byte as a C string would be, in its memory
    // form. A text that lies inside the block is scanned there once and copied once.
    bool TakeText(size_t nBytes, VerseEncoding encoding, VerseLineBreaks breaks, CString& strOut)
    {
        if (m_nEnd - m_nPos >= nBytes) {
            const std::string_view bytes(m_block.data() + m_nPos, nBytes);
            m_nPos += nBytes;
            strOut = CString(MemoryText(bytes, ScanText(bytes), encoding, breaks));
            return true;
        }
        std::string text;
        bool bEnded = false;
        while (nBytes > 0) {
            if (m_nPos == m_nEnd && !Fill())
                return false;
            const size_t n = std::min(nBytes, m_nEnd - m_nPos);
            const char* p = m_block.data() + m_nPos;
            if (!bEnded) {
                const void* pZero = std::memchr(p, 0, n);
                text.append(p, pZero ? static_cast<const char*>(pZero) - p : n);
                bEnded = pZero != nullptr;
            }
            m_nPos += n;
            nBytes -= n;
        }
        const TextScan scan = ScanText(text);
        strOut = scan.bAscii && !scan.bLineFeed ? CString(std::move(text))
                                                : CString(MemoryText(text, scan, encoding, breaks));
        return true;
    }

private:
    bool Fill()
    {
        m_nPos = 0;
        if (m_fd < 0) {
            m_nEnd = std::fread(m_block.data(), 1, m_block.size(), m_pFile);
            return m_nEnd > 0;
        }
        ssize_t n;
        do
            n = pread(m_fd, m_block.data(), m_block.size(), static_cast<off_t>(m_nFilePos));
        while (n < 0 && errno == EINTR);
        m_nEnd = n > 0 ? static_cast<size_t>(n) : 0;
        m_nFilePos += m_nEnd;
        return m_nEnd > 0;
    }

    FILE* m_pFile;
    int m_fd = -1;
    std::uint64_t m_nFilePos = 0;
    std::vector<char> m_block;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
};

// The writer's sink: gathers small pieces into large writes and remembers any failure.
class CBlockWriter {
public:
    // nBlock: at most the bytes to be written, so that a small file costs a small block.
    CBlockWriter(FILE* pFile, size_t nBlock) : m_pFile(pFile), m_block(std::max<size_t>(nBlock, 1)) {}

    void Put(const void* p, size_t nBytes)
    {
        if (m_nUsed + nBytes > m_block.size())
            Flush();
        if (nBytes >= m_block.size()) {
            m_bOk = m_bOk && WriteBytes(m_pFile, p, nBytes);
            return;
        }
        std::memcpy(m_block.data() + m_nUsed, p, nBytes);
        m_nUsed += nBytes;
    }

    // True when every byte has reached the stream.
    bool Flush()
    {
        m_bOk = m_bOk && WriteBytes(m_pFile, m_block.data(), m_nUsed);
        m_nUsed = 0;
        return m_bOk;
    }

private:
    FILE* m_pFile;
    std::vector<char> m_block;
    size_t m_nUsed = 0;
    bool m_bOk = true;
};

// The file form of an editor text drops the "\r" of every "\r\n". One scan gives its length
// and whether a "\n" stands without its "\r".
struct FileTextShape {
    size_t nLength;
    bool bBareLineFeed;
};

FileTextShape ShapeOf(const std::string& text)
{
    FileTextShape shape{text.size(), false};
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        if (i > 0 && text[i - 1] == '\r')
            --shape.nLength;
        else
            shape.bBareLineFeed = true;
    }
    return shape;
}

// Writes the file form; returns whether a "\n" stood without its "\r".
bool PutFileText(CBlockWriter& writer, const std::string& text)
{
    bool bBare = false;
    size_t nFrom = 0;
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        if (i > 0 && text[i - 1] == '\r') {
            writer.Put(text.data() + nFrom, i - 1 - nFrom);
            nFrom = i;  // the "\n" goes out with the next piece
        } else {
            bBare = true;
        }
    }
    writer.Put(text.data() + nFrom, text.size() - nFrom);
    return bBare;
}

// The texts of the verse data that starts at nFrom of fd, whose verses have these reference
// and text lengths; closes fd. Throws when the file gives less than the index promised.
std::vector<CString> ReadTexts(int fd, std::uint64_t nFrom, std::uint64_t nData,
                               const std::vector<std::pair<DWORD, DWORD>>& lengths, VerseEncoding encoding,
                               VerseLineBreaks breaks)
{
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closing{fd};
    CBlockReader reader(fd, nFrom, static_cast<size_t>(std::min<std::uint64_t>(nData, BLOCK_SIZE)));
    std::vector<CString> texts(lengths.size());
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (!reader.Skip(lengths[i].first) || !reader.TakeText(lengths[i].second, encoding, breaks, texts[i]))
            throw std::runtime_error("the verse file ended before its last text");
    }
    return texts;
}

} // namespace

BOOL ReadVerseFile(FILE* pFile, VerseIndexArray& entries, VerseArray& verses, DisplayOptions* pOptions,
                   VerseEncoding* pEncoding, VerseLineBreaks breaks, VerseTexts when)
{
    DWORD nCount = 0;
    if (ReadVerseHeader(pFile, nCount) != VerseRead::Ok || nCount > static_cast<DWORD>(INT_MAX))
        return FALSE;

    try {
        // The header check has bounded the index table by the file's size, so this allocation is too.
        std::uint64_t nSize = 0;
        if (!StreamSize(pFile, nSize))
            return FALSE;
        CBlockReader reader(pFile, static_cast<size_t>(std::min<std::uint64_t>(nSize, BLOCK_SIZE)));
        VerseIndexArray newEntries;
        newEntries.SetSize(static_cast<int>(nCount));
        std::uint64_t nData = 0;
        unsigned char bytes[ENTRY_SIZE];
        for (int i = 0; i < static_cast<int>(nCount); ++i) {
            if (!reader.Take(bytes, ENTRY_SIZE))
                return FALSE;
            const VerseIndexEntry e = DecodeEntry(bytes);
            if (e.offset != nData)
                return FALSE;
            nData += VerseBytes(e);
            newEntries[i] = e;
        }
        if (!Holds(pFile, 0, DataStart(nCount) + nData + TRAILER_SIZE))
            return FALSE;
        const VerseEncoding encoding = HasUtf8Marker(pFile, DataStart(nCount) + nData) ? VerseEncoding::Utf8
                                                                                      : VerseEncoding::Windows1252;

        // In the background the texts are read from a descriptor of their own, at their own
        // positions; a stream without one (in memory) reads them here.
        const int fdTexts = when == VerseTexts::InBackground && fileno(pFile) >= 0
                                ? fcntl(fileno(pFile), F_DUPFD_CLOEXEC, 0)
                                : -1;
        struct CloseUnused {
            int fd;
            ~CloseUnused()
            {
                if (fd >= 0)
                    close(fd);
            }
        } unused{fdTexts};
        VerseArray newVerses;
        newVerses.SetSize(static_cast<int>(nCount));
        for (int i = 0; i < static_cast<int>(nCount); ++i) {
            Verse& verse = newVerses[i];
            if (!reader.TakeText(newEntries[i].referenceLength, encoding, VerseLineBreaks::Lf, verse.reference) ||
                !(fdTexts >= 0 ? reader.Skip(newEntries[i].textLength)
                               : reader.TakeText(newEntries[i].textLength, encoding, breaks, verse.text)))
                return FALSE;
        }

        DisplayOptions options;
        if (pOptions && !reader.Take(&options, TRAILER_SIZE))
            return FALSE;

        if (fdTexts >= 0) {
            std::vector<std::pair<DWORD, DWORD>> lengths(nCount);
            for (int i = 0; i < static_cast<int>(nCount); ++i)
                lengths[static_cast<size_t>(i)] = {newEntries[i].referenceLength, newEntries[i].textLength};
            const std::uint64_t nFrom = DataStart(nCount);
            try {
                newVerses.SetTextsLater(std::async(std::launch::async, ReadTexts, fdTexts, nFrom, nData,
                                                   lengths, encoding, breaks));
                unused.fd = -1;  // the thread closes it
            } catch (const std::system_error&) {
                // No thread to be had: the texts are read here.
                unused.fd = -1;
                std::vector<CString> texts;
                try {
                    texts = ReadTexts(fdTexts, nFrom, nData, lengths, encoding, breaks);
                } catch (const std::runtime_error&) {
                    return FALSE;
                }
                newVerses.SetTextsLater(std::async(std::launch::deferred, [t = std::move(texts)]() mutable {
                    return std::move(t);
                }));
            }
        }
        entries = std::move(newEntries);
        verses = std::move(newVerses);
        if (pOptions)
            *pOptions = options;
        if (pEncoding)
            *pEncoding = encoding;
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

namespace {

bool FitsWindows1252(const std::string& text, std::string& scratch)
{
    return IsAscii(text) || Utf8ToCp1252(text, scratch);
}

// The encoding a save writes and the bytes of each reference and text in it, before "\r\n"
// becomes "\n": one pass that converts what Windows-1252 spells differently, and gives up for
// UTF-8 at the first text it cannot hold.
class CFileForms {
public:
    CFileForms(const VerseArray& verses, VerseEncoding readIn) : m_verses(verses), m_encoding(readIn)
    {
        if (readIn != VerseEncoding::Windows1252)
            return;
        for (int i = 0; i < verses.GetSize(); ++i) {
            const CString* strs[2] = {&verses[i].reference, &verses[i].text};
            for (int k = 0; k < 2; ++k) {
                if (IsAscii(strs[k]->str()))
                    continue;
                if (m_converted.empty())
                    m_converted.resize(2 * static_cast<size_t>(verses.GetSize()));
                if (!Utf8ToCp1252(strs[k]->str(), m_converted[2 * static_cast<size_t>(i) + k])) {
                    m_encoding = VerseEncoding::Utf8;
                    m_converted.clear();
                    return;
                }
            }
        }
    }
    VerseEncoding Encoding() const { return m_encoding; }
    const std::string& Reference(int i) const { return Of(i, 0, m_verses[i].reference); }
    const std::string& Text(int i) const { return Of(i, 1, m_verses[i].text); }

private:
    // A converted text is never empty: an empty one stands for "as in memory".
    const std::string& Of(int i, int k, const CString& str) const
    {
        if (m_converted.empty() || m_converted[2 * static_cast<size_t>(i) + k].empty())
            return str.str();
        return m_converted[2 * static_cast<size_t>(i) + k];
    }

    const VerseArray& m_verses;
    VerseEncoding m_encoding;
    std::vector<std::string> m_converted;  // two per verse, once one needs converting
};

} // namespace

int FindVerseBeyondWindows1252(const VerseArray& verses)
{
    std::string scratch;
    for (int i = 0; i < verses.GetSize(); ++i) {
        if (!FitsWindows1252(verses[i].reference.str(), scratch) || !FitsWindows1252(verses[i].text.str(), scratch))
            return i;
    }
    return -1;
}

BOOL WriteVerseFile(FILE* pFile, VerseArray& verses, const DisplayOptions& options, VerseEncoding readIn,
                    VerseEncoding* pWritten)
{
    const CFileForms forms(verses, readIn);
    const VerseEncoding encoding = forms.Encoding();
    if (pWritten)
        *pWritten = encoding;
    const int nCount = verses.GetSize();
    std::uint64_t nMost = HEADER_SIZE + TRAILER_SIZE + sizeof UTF8_MARKER;
    for (int i = 0; i < nCount && nMost < BLOCK_SIZE; ++i)
        nMost += ENTRY_SIZE + verses[i].reference.str().size() + verses[i].text.str().size();
    CBlockWriter writer(pFile, static_cast<size_t>(std::min<std::uint64_t>(nMost, BLOCK_SIZE)));
    unsigned char bytes[ENTRY_SIZE];
    PutU32(bytes, VERSE_FILE_MAGIC);
    PutU32(bytes + 4, static_cast<DWORD>(nCount));
    writer.Put(bytes, 8);

    // Index pass. Every field is 32 bits wide; a list that does not fit cannot be written.
    bool bFits = true;
    std::uint64_t nOffset = 0;
    for (int i = 0; i < nCount && bFits; ++i) {
        const std::uint64_t nRef = forms.Reference(i).size();
        const std::uint64_t nText = ShapeOf(forms.Text(i)).nLength;
        bFits = nRef <= UINT32_MAX && nText <= UINT32_MAX && nOffset <= UINT32_MAX;
        PutU32(bytes, static_cast<DWORD>(nRef));
        PutU32(bytes + 4, static_cast<DWORD>(nText));
        PutU32(bytes + 8, static_cast<DWORD>(nOffset));
        writer.Put(bytes, ENTRY_SIZE);
        nOffset += nRef + nText;
    }

    // Data pass. Converting to "\n" and back leaves the list with "\r\n" for every line break,
    // so a bare "\n" gains its "\r" here, whether or not the writes succeed.
    for (int i = 0; i < nCount; ++i) {
        Verse& verse = verses[i];
        bool bBare = false;
        if (bFits) {
            writer.Put(forms.Reference(i).data(), forms.Reference(i).size());
            bBare = PutFileText(writer, forms.Text(i));
        } else {
            bBare = ShapeOf(verse.text.str()).bBareLineFeed;
        }
        if (bBare) {
            verse.text.Replace("\r\n", "\n");
            verse.text.Replace("\n", "\r\n");
        }
    }

    CString strMinutes = GetMinutesText(options);
    if (strMinutes.GetLength() > 4)
        strMinutes = strMinutes.Left(4);
    if (strMinutes.IsEmpty())
        strMinutes = "60";
    DisplayOptions trailer;
    trailer.randomOrder = options.randomOrder ? 1 : 0;
    SetMinutesText(trailer, strMinutes);
    trailer.alwaysOnTop = options.alwaysOnTop ? 1 : 0;
    writer.Put(&trailer, TRAILER_SIZE);
    if (encoding == VerseEncoding::Utf8)
        writer.Put(UTF8_MARKER, sizeof UTF8_MARKER);
    // A stream may take bytes into its buffer and report the failed write only in its error flag.
    return bFits && writer.Flush() && std::ferror(pFile) == 0 ? TRUE : FALSE;
}

VerseSave ReplaceVerseFile(const CString& strPath, VerseArray& verses, const DisplayOptions& options,
                           VerseEncoding readIn, VerseEncoding* pWritten)
{
    return ReplaceVerseFileNative(NativePath(strPath.str()), verses, options, readIn, pWritten);
}

VerseSave ReplaceVerseFileNative(const std::string& strNativePath, VerseArray& verses,
                                 const DisplayOptions& options, VerseEncoding readIn, VerseEncoding* pWritten)
{
    const auto write = [&](FILE* pFile) { return WriteVerseFile(pFile, verses, options, readIn, pWritten) == TRUE; };
    switch (ReplaceFileContents(strNativePath, write)) {
    case FileReplace::Replaced:
        return VerseSave::Saved;
    case FileReplace::CannotOpen:
        return VerseSave::CannotOpen;
    case FileReplace::Failed:
        break;
    }
    return VerseSave::Failed;
}

CString VerseSaveFailedMessage(const CString& strPath)
{
    return "Couldn't save " + strPath + "\nNothing has been changed.";
}
