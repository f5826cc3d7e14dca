// Verses from files that are not verse files: fortune collections, the text form tumo-verses
// makes verse files of, and CSV or TSV tables. Every reader gives the verses with "\n" line
// breaks and UTF-8 texts; text that is not UTF-8 is read as Windows-1252.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/verse.h"

enum class SourceKind {
    VerseFile,  // the magic of a verse file
    Fortune,    // entries between lines holding only "%"
    Text,       // records between lines holding only "%", the first line the reference
    Csv,
    Tsv,
    Unknown,
};

// Appends the rest of `pFile` to `out`; false on a read error. A source is read whole before it
// is parsed.
bool ReadWholeStream(std::FILE* pFile, std::string& out);

// The last part of a path ("tang300" of ".../fortunes/zh/tang300"), which names a fortune
// collection's verses.
std::string PathBaseName(const std::string& path);

// The kind of a file from its first bytes and its name: a verse file by its magic, else by the
// extension (.csv, .tsv, .txt, any case), else a fortune collection when a line holds only "%".
SourceKind TellSourceKind(std::string_view path, std::string_view content);

// The text form: records separated by lines holding only "%"; the first line of a record is the
// reference, the lines after it the text.
VerseArray ParseRecords(std::string_view input);

// A fortune collection: every entry one verse, terminal escapes dropped and the blank lines at
// either end of an entry left out. The reference is `collection` and the entry's number from 1
// ("tang300 1"), or with bTitle the entry's first line.
VerseArray ParseFortunes(std::string_view input, const std::string& collection, bool bTitle);

// What stopped a table from being read, and the line (from 1) where the row begins.
struct TableProblem {
    enum Kind {
        None,
        NoText,         // a row with a reference but no text
        UnclosedQuote,  // a quoted field that the file ends inside
    } kind = None;
    int line = 0;
};

enum class TableHeader {
    Auto,  // the first row is skipped when its first cells read "reference" and "text"
    Skip,  // the first row is skipped whatever it holds
};

// A CSV (separator ',') or TSV ('\t') table with RFC 4180 quoting: every row a verse, its first
// column the reference and its second the text, further columns ignored. Rows end with "\r\n"
// or "\n"; empty rows are left out; a UTF-8 byte order mark is dropped. On a problem `verses`
// is left as it was.
TableProblem ParseTable(std::string_view input, char separator, TableHeader header, VerseArray& verses);

// The cells of the first row of a table (at most two), so that a window can ask whether it is a
// header; empty when the table has no row.
std::vector<std::string> FirstTableRow(std::string_view input, char separator);
// Whether a first row of these cells is taken as a header with TableHeader::Auto.
bool IsTableHeader(const std::vector<std::string>& cells);
