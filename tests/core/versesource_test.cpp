// The readers of the files verses come from besides verse files: fortune collections, the text
// form, CSV and TSV tables, and how a file's kind is told.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/versesource.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Feeds small literal inputs to the readers and compares what comes out, as plain string pairs,
// with the expected references and texts. ParseTable puts its verses into an array the caller
// passes and returns a problem with a kind and a line, while ParseFortunes and ParseRecords return
// the array itself. FirstTableRow and IsTableHeader are checked beside ParseTable because together
// they show which first rows it drops without being told to. TellSourceKind is tested alone, on a
// path and the bytes of the content.
Pairs PairsOf(const VerseArray& verses)
{
    Pairs pairs;
    for (int i = 0; i < verses.GetSize(); ++i)
        pairs.emplace_back(verses[i].reference.str(), verses[i].text.str());
    return pairs;
}

// The name only labels a failure; verses holds the expected result in row order, with quotes
// undone, line breaks as \n and the text in UTF-8.
struct TableCase {
    const char* name;
    std::string input;
    char separator;
    Pairs verses;
};

TEST(VerseSource, TablesGiveTheirRowsAsVerses)
{
    const TableCase cases[] = {
        {"plain", "John 3:16,For God so loved the world\nGen 1:1,In the beginning\n", ',',
         {{"John 3:16", "For God so loved the world"}, {"Gen 1:1", "In the beginning"}}},
        {"quoting: separators, doubled quotes and line breaks inside quotes",
         "\"Ps 23:1\",\"The LORD is my shepherd; I shall not want, \"\"he\"\" said\"\n"
         "\"Ps 23:2\",\"He maketh me\r\nto lie down\"\n",
         ',', {{"Ps 23:1", "The LORD is my shepherd; I shall not want, \"he\" said"}, {"Ps 23:2", "He maketh me\nto lie down"}}},
        {"CRLF rows, no break after the last", "A 1,one\r\nB 2,two", ',', {{"A 1", "one"}, {"B 2", "two"}}},
        {"the header, any case, and empty rows", "Reference,TEXT\n\nA 1,one\n\r\n\nB 2,two\n\n", ',',
         {{"A 1", "one"}, {"B 2", "two"}}},
        {"a header is only the first row", "A 1,one\nreference,text\n", ',', {{"A 1", "one"}, {"reference", "text"}}},
        {"columns past the second are ignored", "A 1,one,extra,\"more\"\n", ',', {{"A 1", "one"}}},
        {"a quote inside an unquoted field stays", "A 1,say \"hi\"\n", ',', {{"A 1", "say \"hi\""}}},
        {"a byte order mark before the header", "\xEF\xBB\xBFreference,text\nA 1,one\n", ',', {{"A 1", "one"}}},
        {"Windows-1252 text", "A 1,caf\xE9 \x93quoted\x94\n", ',', {{"A 1", "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"}}},
        {"UTF-8 stays as it is", "A 1,\xE2\x80\x9C\xC3\xA9\xE2\x80\x9D\n", ',', {{"A 1", "\xE2\x80\x9C\xC3\xA9\xE2\x80\x9D"}}},
        {"TSV: commas are text", "reference\ttext\nA 1\tone, two\n\"B 2\"\t\"tab\there\"\n", '\t',
         {{"A 1", "one, two"}, {"B 2", "tab\there"}}},
    };
    for (const TableCase& c : cases) {
        VerseArray verses;
        const TableProblem problem = ParseTable(c.input, c.separator, TableHeader::Auto, verses);
        EXPECT_EQ(problem.kind, TableProblem::None) << c.name;
        EXPECT_EQ(PairsOf(verses), c.verses) << c.name;
    }
}

TEST(VerseSource, DamagedTablesNameTheLineAndChangeNothing)
{
    const struct {
        const char* name;
        std::string input;
        TableProblem::Kind kind;
        int line;
    } cases[] = {
        {"a row without a separator", "A 1,one\nB 2\n", TableProblem::NoText, 2},
        {"a row with an empty text", "A 1,one\n\nB 2,\n", TableProblem::NoText, 3},
        {"the line counts breaks inside quotes", "A 1,\"one\ntwo\"\nB 2\n", TableProblem::NoText, 3},
        {"the line counts CRLF breaks", "A 1,one\r\nB 2,two\r\nC 3\r\n", TableProblem::NoText, 3},
        {"an unclosed quote, named where it opens", "A 1,one\nB 2,\"two\nthree\n", TableProblem::UnclosedQuote, 2},
    };
    for (const auto& c : cases) {
        VerseArray verses;
        // A verse already in the array shows whether a failed parse leaves it alone. The first row
        // of each input is good, so a reader that added rows as it went would leave "A 1" behind
        // here.
        verses.Add({CString("kept"), CString("as it was")});
        const TableProblem problem = ParseTable(c.input, ',', TableHeader::Auto, verses);
        EXPECT_EQ(problem.kind, c.kind) << c.name;
        EXPECT_EQ(problem.line, c.line) << c.name;
        EXPECT_EQ(PairsOf(verses), (Pairs{{"kept", "as it was"}})) << c.name;
    }
}

TEST(VerseSource, TheUserMaySkipAFirstRowOfOtherWords)
{
    const std::string input = "\n\"Ref\",Verse\nA 1,one\n";
    EXPECT_EQ(FirstTableRow(input, ','), (std::vector<std::string>{"Ref", "Verse"}));
    EXPECT_FALSE(IsTableHeader(FirstTableRow(input, ',')));
    VerseArray kept, skipped;
    // Auto keeps this row as a verse because IsTableHeader does not know its words; Skip drops it
    // all the same.
    ParseTable(input, ',', TableHeader::Auto, kept);
    ParseTable(input, ',', TableHeader::Skip, skipped);
    EXPECT_EQ(PairsOf(kept), (Pairs{{"Ref", "Verse"}, {"A 1", "one"}}));
    EXPECT_EQ(PairsOf(skipped), (Pairs{{"A 1", "one"}}));
}

TEST(VerseSource, FortunesAndTextRecords)
{
    // Holds empty records at the start and in the middle, terminal escapes, a CRLF and
    // Windows-1252 bytes. Empty records take no number, so "second" is haiku 2; blank lines around
    // a record go, but the indent of its first line stays.
    const std::string fortunes = "\n%\n\n  \x1B[1mFirst\x1B[0m\n  line two\n\n%\n%\nsecond\r\n%\n\xE9t\xE9\n";
    EXPECT_EQ(PairsOf(ParseFortunes(fortunes, "haiku", false)),
              (Pairs{{"haiku 1", "  First\n  line two"}, {"haiku 2", "second"}, {"haiku 3", "\xC3\xA9t\xC3\xA9"}}));
    // With true the first line of a fortune becomes the reference and the rest its text, so a
    // fortune of one line has an empty text.
    EXPECT_EQ(PairsOf(ParseFortunes(fortunes, "haiku", true)),
              (Pairs{{"  First", "  line two"}, {"second", ""}, {"\xC3\xA9t\xC3\xA9", ""}}));

    // The doubled % makes no empty verse, and a reference with no text below it is kept, unlike a
    // table row without a text.
    const std::string text = "John 3:16\nFor God\r\nso loved\n%\n%\nGen 1:1\n";
    EXPECT_EQ(PairsOf(ParseRecords(text)), (Pairs{{"John 3:16", "For God\nso loved"}, {"Gen 1:1", ""}}));
}

TEST(VerseSource, KindByContentThenName)
{
    // The length is given because the bytes include zeros: without it the string would end after
    // two bytes, which is the content of the last case and is not enough to tell a verse file.
    const std::string magic("\x09\x03\x00\x00", 4);
    // A % makes a fortune file only when alone on its line, with LF or CRLF, so "100% sure" does
    // not count. The .txt name decides before that rule: "%\n" in a.txt is Text.
    const struct {
        const char* path;
        std::string content;
        SourceKind kind;
    } cases[] = {
        {"a.tum", magic + "rest", SourceKind::VerseFile},
        {"a.csv", magic, SourceKind::VerseFile},  // the content wins over the name
        {"a.CSV", "x,y", SourceKind::Csv},
        {"a.tsv", "x\ty", SourceKind::Tsv},
        {"a.txt", "%\n", SourceKind::Text},
        {"haiku", "one\n%\ntwo\n", SourceKind::Fortune},
        {"haiku", "one\r\n%\r\ntwo", SourceKind::Fortune},
        {"notes", "100% sure\n", SourceKind::Unknown},
        {"a.tum", "\x09\x03", SourceKind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TellSourceKind(c.path, c.content), c.kind) << c.path << " " << c.content;
}

} // namespace
