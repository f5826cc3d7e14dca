/*
 * Turns fortune collections, "%"-separated records and CSV or TSV tables, each already whole in
 * memory, into verse lists. The two "%" forms share SplitRecords, which yields views into the
 * input, and JoinLines, which copies them out as UTF-8 text by text. Tables are converted whole
 * first, then TableReader walks them row by row. Views and reader own nothing, so the buffer
 * behind them must stay alive until the verses are built.
 */
#include "core/versesource.h"

#include <strings.h>

#include <algorithm>
#include <utility>

#include "core/versefile.h"
#include "platform/base/codepage.h"

namespace {

using Lines = std::vector<std::string_view>;

// The groups of lines between lines holding only "%", each line without its "\r\n" or "\n". A
// group of no lines at all (from a leading, trailing or doubled "%") is left out.
std::vector<Lines> SplitRecords(std::string_view input)
{
    std::vector<Lines> records;
    if (input.empty())
        return records;
    // One final line break ends the last line instead of starting an empty one: "a\n" gives one
    // line, "a\n\n" gives "a" and a blank line.
    if (input.back() == '\n')
        input.remove_suffix(1);
    Lines record;
    for (size_t pos = 0;;) {
        const size_t nl = input.find('\n', pos);
        std::string_view line = input.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == "%") {
            if (!record.empty())
                records.push_back(std::move(record));
            record.clear();
        } else {
            record.push_back(line);
        }
        // The missing line break ends the loop, not pos, so a last line without one is still
        // taken.
        if (nl == std::string_view::npos)
            break;
        pos = nl + 1;
    }
    if (!record.empty())
        records.push_back(std::move(record));
    return records;
}

// Lines joined by "\n"; a text that is not UTF-8 is taken as Windows-1252.
CString JoinLines(Lines::const_iterator first, Lines::const_iterator last)
{
    std::string text;
    for (auto it = first; it != last; ++it) {
        if (it != first)
            text += '\n';
        text += *it;
    }
    // The encoding is judged for each joined text alone, so one Windows-1252 record does not
    // change how its neighbours are read.
    return CString(Utf8OrCp1252(text));
}

// A record whose first line is the reference and the rest its text.
Verse TitledVerse(const Lines& record)
{
    // The record needs at least one line, which both callers ensure; a record of one line gets an
    // empty text.
    return {JoinLines(record.begin(), record.begin() + 1), JoinLines(record.begin() + 1, record.end())};
}

// A terminal's control sequences (ESC "[", parameters, one final byte), as fortune files colour
// their titles with.
std::string WithoutEscapes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\x1B') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '[') {
            // Steps over the "[" too, since it lies in the range of final bytes and would end the
            // sequence at once. In ESC "[1;31mT" the scan stops on "m" and the loop's own step
            // moves on to "T". A sequence without a final byte swallows the rest of the input.
            i += 2;
            while (i < text.size() && !(text[i] >= 0x40 && text[i] <= 0x7E))
                ++i;
        } else {
            ++i;  // a two-byte escape: ESC and one character
        }
    }
    return out;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool EndsWithNoCase(std::string_view s, std::string_view suffix)
{
    // The size test comes first, as the pointer would otherwise start before a string shorter than
    // the suffix.
    return s.size() >= suffix.size() && strncasecmp(s.data() + s.size() - suffix.size(), suffix.data(), suffix.size()) == 0;
}

// One row of a table read from `pos`, which it leaves at the next row. `line` counts the line
// breaks passed, quoted ones too.
struct TableReader {
    std::string_view input;
    char separator;
    size_t pos = 0;
    int line = 1;

    bool AtEnd() const { return pos >= input.size(); }

    // FALSE when a quoted field is not closed before the end.
    bool ReadRow(std::vector<std::string>& cells)
    {
        // A row has at least one cell, so back() and cells[0] are valid for callers; an empty row
        // is one empty cell.
        cells.assign(1, std::string());
        while (pos < input.size()) {
            const char ch = input[pos];
            // A "\r" without "\n" behind it ends no row and stays in the cell.
            if (ch == '\n' || (ch == '\r' && pos + 1 < input.size() && input[pos + 1] == '\n')) {
                pos += ch == '\r' ? 2 : 1;
                ++line;
                return true;
            }
            if (ch == separator) {
                cells.emplace_back();
                ++pos;
            } else if (ch == '"' && cells.back().empty()) {
                // A quote opens a quoted field only while the cell is empty; in ab"c it is an
                // ordinary character. What follows the closing quote is appended to the same cell.
                if (!ReadQuoted(cells.back()))
                    return false;
            } else {
                cells.back() += ch;
                ++pos;
            }
        }
        return true;
    }

    bool ReadQuoted(std::string& cell)
    {
        // Starts on the opening quote and leaves pos behind the closing one. A doubled quote
        // stands for one, so "a""b" gives a"b.
        for (++pos; pos < input.size(); ++pos) {
            const char ch = input[pos];
            if (ch == '"') {
                if (pos + 1 < input.size() && input[pos + 1] == '"') {
                    cell += '"';
                    ++pos;
                    continue;
                }
                ++pos;
                return true;
            }
            if (ch == '\r' && pos + 1 < input.size() && input[pos + 1] == '\n')
                continue;  // the "\n" after it makes the line break
            if (ch == '\n')
                ++line;
            cell += ch;
        }
        return false;
    }
};

std::string Trimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// The table as UTF-8 without a byte order mark.
std::string TableText(std::string_view input)
{
    if (input.substr(0, 3) == "\xEF\xBB\xBF")
        input.remove_prefix(3);
    // Converted as a whole, so the encoding is the same for every cell.
    return Utf8OrCp1252(input);
}

} // namespace

SourceKind TellSourceKind(std::string_view path, std::string_view content)
{
    if (content.size() >= 4) {
        DWORD magic = 0;
        // Builds the little-endian value from the highest byte down: 777 is 3 * 256 + 9, so the
        // file begins 09 03 00 00. The cast keeps bytes from 0x80 up from being sign-extended.
        for (int i = 3; i >= 0; --i)
            magic = (magic << 8) | static_cast<unsigned char>(content[i]);
        if (magic == VERSE_FILE_MAGIC)
            return SourceKind::VerseFile;
    }
    if (EndsWithNoCase(path, ".csv"))
        return SourceKind::Csv;
    if (EndsWithNoCase(path, ".tsv"))
        return SourceKind::Tsv;
    if (EndsWithNoCase(path, ".txt"))
        return SourceKind::Text;
    for (size_t pos = 0; pos < content.size();) {
        size_t nl = content.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = content.size();
        std::string_view line = content.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line == "%")
            return SourceKind::Fortune;
        pos = nl + 1;
    }
    return SourceKind::Unknown;
}

VerseArray ParseRecords(std::string_view input)
{
    VerseArray verses;
    for (const Lines& record : SplitRecords(input))
        verses.Add(TitledVerse(record));
    return verses;
}

VerseArray ParseFortunes(std::string_view input, const std::string& collection, bool bTitle)
{
    // Must outlive the loop, whose records are views into it.
    const std::string strPlain = WithoutEscapes(input);
    VerseArray verses;
    for (Lines record : SplitRecords(strPlain)) {
        while (!record.empty() && IsBlank(record.front()))
            record.erase(record.begin());
        while (!record.empty() && IsBlank(record.back()))
            record.pop_back();
        if (record.empty())
            continue;
        if (bTitle) {
            verses.Add(TitledVerse(record));
        } else {
            // Counts the verses added, not the entries met, so a blank entry uses up no number.
            const std::string strReference = collection + " " + std::to_string(verses.GetSize() + 1);
            verses.Add({CString(strReference), JoinLines(record.begin(), record.end())});
        }
    }
    return verses;
}

bool IsTableHeader(const std::vector<std::string>& cells)
{
    return cells.size() >= 2 && strcasecmp(Trimmed(cells[0]).c_str(), "reference") == 0 &&
           strcasecmp(Trimmed(cells[1]).c_str(), "text") == 0;
}

std::vector<std::string> FirstTableRow(std::string_view input, char separator)
{
    const std::string text = TableText(input);
    TableReader reader{text, separator};
    std::vector<std::string> cells;
    while (!reader.AtEnd()) {
        if (!reader.ReadRow(cells))
            return {};
        // Skips empty rows as ParseTable does, so both take the same row as the first.
        if (cells.size() > 1 || !cells[0].empty()) {
            cells.resize(std::min<size_t>(cells.size(), 2));
            return cells;
        }
    }
    return {};
}

TableProblem ParseTable(std::string_view input, char separator, TableHeader header, VerseArray& verses)
{
    const std::string text = TableText(input);
    TableReader reader{text, separator};
    VerseArray read;
    std::vector<std::string> cells;
    bool bFirst = true;
    while (!reader.AtEnd()) {
        const int nLine = reader.line;
        if (!reader.ReadRow(cells))
            return {TableProblem::UnclosedQuote, nLine};
        if (cells.size() == 1 && cells[0].empty())
            continue;  // an empty row
        if (bFirst) {
            bFirst = false;
            if (header == TableHeader::Skip || IsTableHeader(cells))
                continue;
        }
        // An empty reference is accepted, an empty text is not. The rows read so far are then
        // dropped with the local list.
        if (cells.size() < 2 || cells[1].empty())
            return {TableProblem::NoText, nLine};
        read.Add({CString(cells[0]), CString(cells[1])});
    }
    verses = std::move(read);
    return {};
}

bool ReadWholeStream(std::FILE* pFile, std::string& out)
{
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        out.append(buffer, n);
    // fread gives 0 both at the end and on an error, and only ferror tells them apart; bytes read
    // before an error stay in `out`.
    return std::ferror(pFile) == 0;
}

std::string PathBaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
