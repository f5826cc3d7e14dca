// Fuzz target over every verse file reader, and the readers of the other sources (tables,
// fortune collections, the text form). Any crash, sanitizer report or failed property aborts.
//
// Properties beyond "no fault": a file the whole-file reader accepts reads the same through the
// single-verse readers, and writing what was read gives a file that reads back the same verses.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/verse.h"
#include "core/versefile.h"
#include "core/versesource.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

FILE* OpenBytes(const std::uint8_t* data, size_t size)
{
    // fmemopen wants at least one byte of buffer; an empty file is a zero-size one.
    static std::uint8_t empty = 0;
    FILE* f = fmemopen(size ? const_cast<std::uint8_t*>(data) : &empty, size ? size : 1, "rb");
    if (f && size == 0) {
        std::fclose(f);
        f = std::fopen("/dev/null", "rb");
    }
    return f;
}

void ReadSingle(FILE* f, DWORD nCount, DWORD nIndex, const VerseArray* pWhole)
{
    VerseIndexEntry entry;
    CString ref, text;
    if (ReadIndexEntry(f, nIndex, entry) != VerseRead::Ok)
        return;
    const VerseRead r = ReadVerseAt(f, nCount, entry, ref, text);
    if (pWhole) {
        Check(r == VerseRead::Ok);
        Check((*pWhole)[static_cast<int>(nIndex)].reference == ref && (*pWhole)[static_cast<int>(nIndex)].text == text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    FILE* f = OpenBytes(data, size);
    if (!f)
        return 0;

    VerseIndexArray entries;
    VerseArray verses;
    DisplayOptions options;
    const bool bWhole = ReadVerseFile(f, entries, verses, &options);
    VerseArray plain;
    Check(ReadVerseFile(f, entries, plain) == bWhole);

    DWORD nCount = 0;
    const VerseRead header = ReadVerseHeader(f, nCount);
    Check(!bWhole || (header == VerseRead::Ok && nCount == static_cast<DWORD>(verses.GetSize())));
    if (header == VerseRead::Ok) {
        DisplayOptions trailer;
        const VerseRead r = ReadTrailer(f, nCount, trailer);
        Check(!bWhole || r == VerseRead::Ok);
        if (nCount > 0) {
            const VerseArray* pWhole = bWhole ? &verses : nullptr;
            ReadSingle(f, nCount, 0, pWhole);
            ReadSingle(f, nCount, nCount - 1, pWhole);
            ReadSingle(f, nCount, (size ? data[size - 1] : 0) % nCount, pWhole);
        }
        // An index past the count must be refused or read harmlessly, never fault.
        VerseIndexEntry entry;
        ReadIndexEntry(f, nCount + 1, entry);
    }
    std::fclose(f);

    if (bWhole && verses.GetSize() > 0) {
        // The editor's round trip: CR LF in the list, written, read back.
        for (int i = 0; i < verses.GetSize(); ++i)
            verses[i].text.Replace("\n", "\r\n");
        char* pBuffer = nullptr;
        size_t nBuffer = 0;
        FILE* out = open_memstream(&pBuffer, &nBuffer);
        Check(out && WriteVerseFile(out, verses, options));
        std::fclose(out);
        FILE* in = OpenBytes(reinterpret_cast<const std::uint8_t*>(pBuffer), nBuffer);
        VerseArray again;
        DisplayOptions optionsAgain;
        Check(in && ReadVerseFile(in, entries, again, &optionsAgain));
        std::fclose(in);
        std::free(pBuffer);
        Check(again.GetSize() == plain.GetSize());
        for (int i = 0; i < again.GetSize(); ++i)
            Check(again[i].reference == plain[i].reference && again[i].text == plain[i].text);
        Check(GetMinutesText(optionsAgain).GetLength() <= 4 && !GetMinutesText(optionsAgain).IsEmpty());
    }

    // The same bytes as the other sources Add From File opens.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TellSourceKind("f.csv", bytes);
    TellSourceKind("f", bytes);
    for (const char separator : {',', '\t'}) {
        VerseArray rows;
        const TableProblem problem = ParseTable(bytes, separator, TableHeader::Auto, rows);
        // A table is taken whole, every row with a text, or refused at a line of the file.
        if (problem.kind == TableProblem::None) {
            for (int i = 0; i < rows.GetSize(); ++i)
                Check(!rows[i].text.IsEmpty());
        } else {
            Check(rows.GetSize() == 0 && problem.line >= 1);
        }
        FirstTableRow(bytes, separator);
    }
    ParseFortunes(bytes, "f", false);
    ParseFortunes(bytes, "f", true);
    ParseRecords(bytes);
    return 0;
}
