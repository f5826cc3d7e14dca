// The verse file (".tum"): magic, count, index table, verse data, display options; every
// integer an unsigned 32-bit little-endian value. Its texts are Windows-1252, or UTF-8 when the
// 8 bytes "UTF-8\0\0\0" follow the display options; in memory they are UTF-8 either way, and
// this is the one place that converts. Whole-file readers and the writer serve the
// editing windows; the single-verse readers serve the display, which reopens the file for each
// verse and keeps nothing in memory.
//
// Every reader checks what the file promises (count, lengths, offsets) against the file's size
// before it allocates or reads, and refuses offsets that break the contiguity of the verse data.
#pragma once

#include <cstdio>
#include <string>

#include "core/verse.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

inline constexpr DWORD VERSE_FILE_MAGIC = 777;

// The 7-byte trailer, packed in memory as on disk.
#pragma pack(push, 1)
struct DisplayOptions {
    BYTE randomOrder = 0;      // readers take any value but 0 as 1
    char minutesText[5] = {};  // decimal text, ended by a zero byte inside the field
    BYTE alwaysOnTop = 0;      // readers take any value but 0 as 1
};
#pragma pack(pop)
static_assert(sizeof(DisplayOptions) == 7);

// The minutes text up to its zero byte, never more than the 5 bytes of the field.
CString GetMinutesText(const DisplayOptions& options);
// Keeps at most 4 characters, so the field always holds its zero byte; the rest is zeroed.
void SetMinutesText(DisplayOptions& options, const char* pszMinutes);

enum class VerseEncoding {
    Windows1252,  // no marker: every file an earlier Tumo wrote
    Utf8,         // marked
};

// The first verse whose reference or text Windows-1252 cannot hold, or -1.
int FindVerseBeyondWindows1252(const VerseArray& verses);

// Results of the single-verse readers. The caller shows the message that fits:
// NotVerseFile is the wrong-magic message, Damaged is VERSE_FILE_DAMAGED_TEXT.
enum class VerseRead {
    Ok,
    NotVerseFile,  // shorter than 4 bytes, or the magic is not 777
    Damaged,       // the file promises more bytes than it holds, or its offsets are not contiguous
    OutOfMemory,   // a text buffer could not be had
};

inline constexpr char VERSE_FILE_DAMAGED_TEXT[] = "The verse file is damaged.";

// Checks the magic at position 0 and reads the count; Damaged when the file is too short for
// the index table and trailer that count needs.
VerseRead ReadVerseHeader(FILE* pFile, DWORD& nCount);

// Reads index entry nIndex and checks that it follows on from entry nIndex - 1 (or has offset 0).
VerseRead ReadIndexEntry(FILE* pFile, DWORD nIndex, VerseIndexEntry& entry);

// Reads the reference and text that `entry` describes; line breaks stay "\n". A text ends at
// its first zero byte, if it holds one. The encoding comes from the marker behind the trailer,
// found through the last index entry (a file whose last entry leads nowhere counts as
// unmarked). A text of a marked file that is not valid UTF-8 is read as Windows-1252. Leaves
// the stream behind the text, which for the last verse is the trailer's first byte.
VerseRead ReadVerseAt(FILE* pFile, DWORD nCount, const VerseIndexEntry& entry,
                      CString& strReference, CString& strText);

// Reads the display options behind the last verse, found through the last index entry
// (at position 8 when nCount is 0), and the encoding that the marker behind them gives.
VerseRead ReadTrailer(FILE* pFile, DWORD nCount, DisplayOptions& options, VerseEncoding* pEncoding = nullptr);

// How the whole-file reader gives a text's line breaks: as the file holds them, or as the
// editor's fields hold them.
enum class VerseLineBreaks {
    Lf,
    CrLf,
};

// When the whole-file reader makes the texts: before it returns, or on a thread of their own
// while the caller lists the references (the list's first look at a verse waits for them).
enum class VerseTexts {
    Now,
    InBackground,
};

// Reads a whole file. FALSE means "not a verse file": a wrong magic or a damaged file. On FALSE
// the caller's lists, options and encoding are as they were. The texts hold "\n" line breaks,
// or "\r\n" for every "\n" with CrLf (references keep theirs as they are). Texts read in the
// background come from a descriptor of the same open file, so the stream may be closed at once.
BOOL ReadVerseFile(FILE* pFile, VerseIndexArray& entries, VerseArray& verses,
                   DisplayOptions* pOptions = nullptr, VerseEncoding* pEncoding = nullptr,
                   VerseLineBreaks breaks = VerseLineBreaks::Lf, VerseTexts when = VerseTexts::Now);

// Writes a whole file to an open stream from the editor's list, whose texts hold "\r\n"; checks
// every write and returns FALSE when one fails. An empty minutes text is written as "60", a
// longer one cut to 4 characters. On return, success or not, every "\n" of the list's texts has
// become "\r\n" (a text whose line breaks were all "\r\n" is unchanged). `readIn` is the
// encoding the file had (Windows-1252 for a new one). A UTF-8 file stays UTF-8, so that it too
// comes back byte for byte; any other is written in Windows-1252 while every reference and text
// fits, else in UTF-8. *pWritten, when given, says which.
BOOL WriteVerseFile(FILE* pFile, VerseArray& verses, const DisplayOptions& options,
                    VerseEncoding readIn = VerseEncoding::Windows1252, VerseEncoding* pWritten = nullptr);

enum class VerseSave {
    Saved,
    CannotOpen,  // show "Couldn't open " + path: nothing was written
    Failed,      // show VerseSaveFailedMessage(path): the old file is as it was
};

// Saves a whole verse file under strPath ("\" allowed), replacing the file as
// ReplaceFileContents does: a temporary file beside it renamed over it, keeping its permissions,
// owner and group, through symbolic links; written where it stands where that cannot keep the
// file what it was. CannotOpen when the target is not a writable file, or is a new file in a
// folder that takes no new file. A failure leaves the old file byte for byte as it was. It is
// written as WriteVerseFile writes it.
VerseSave ReplaceVerseFile(const CString& strPath, VerseArray& verses, const DisplayOptions& options,
                           VerseEncoding readIn = VerseEncoding::Windows1252, VerseEncoding* pWritten = nullptr);
// The same for a path the file system takes as it stands ("/"), as a command line gives it.
VerseSave ReplaceVerseFileNative(const std::string& strNativePath, VerseArray& verses,
                                 const DisplayOptions& options, VerseEncoding readIn = VerseEncoding::Windows1252,
                                 VerseEncoding* pWritten = nullptr);

// "Couldn't save <path>" and a line saying that nothing has been changed.
CString VerseSaveFailedMessage(const CString& strPath);
