/*
 * Checks the verse file format from both sides: what the writer puts out byte for byte, and what
 * the readers give back or refuse. Expected files are assembled by hand from header, index
 * entries, verse bytes and trailer, so neither side is judged only against the other. The fixture
 * writes through a scratch folder and offers the display's route to a single verse, while the
 * whole-file reader is called directly. Malformed files are patched copies of a good one and go
 * through both routes. The last tests cover texts loaded in the background, edits made before
 * those are first looked at, and path handling.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/core/verse_files.h"

namespace {

// The constants below are built from this one, and the table of bad files from them in turn. They
// are initialised at run time in the order they stand, so a constant must stay below those it
// uses.
const std::string kMagic = U32(777);

// One verse "abc" / "de\r\nf", file order, "60" minutes, always on top: 34 bytes.
const std::string kOneVerse = kMagic + U32(1) + Entry(3, 4, 0) + "abc" + "de\nf" + Trailer(0, "60\0\0\0", 1);

// Verses of lengths 3 + 4 and 2 + 0: offsets 0 and 7, trailer at 8 + 24 + 9 = 41.
const std::string kTwoVerses =
    kMagic + U32(2) + Entry(3, 4, 0) + Entry(2, 0, 7) + "abc" + "defg" + "hi" + Trailer(1, "15\0\0\0", 0);

class VerseFile : public ScratchDir {
protected:
    // The display's way to a verse: header, trailer, index entry, verse, on one stream each.
    VerseRead ReadOneAsDisplay(const std::string& path, DWORD nIndex, Verse& verse, DisplayOptions& options)
    {
        // Each step's result decides whether the next runs, so the first failure is what the
        // caller gets.
        DWORD nCount = 0;
        // The temporary stream lives until the end of this statement, so it is open for the call
        // and closed right after.
        VerseRead r = ReadVerseHeader(Open(path).get(), nCount);
        if (r == VerseRead::Ok)
            r = ReadTrailer(Open(path).get(), nCount, options);
        // Returning here leaves `verse` as the caller set it, which the test of bad files relies
        // on.
        if (r != VerseRead::Ok)
            return r;
        FilePtr f = Open(path);
        // This stream starts at byte 0 again, so the header is read anew before the index entry
        // and the verse.
        r = ReadVerseHeader(f.get(), nCount);
        VerseIndexEntry entry;
        if (r == VerseRead::Ok)
            r = ReadIndexEntry(f.get(), nIndex, entry);
        if (r == VerseRead::Ok)
            r = ReadVerseAt(f.get(), nCount, entry, verse.reference, verse.text);
        return r;
    }

    // Returns the bytes written and leaves them in out.tum, which several tests open again
    // afterwards. The list is not const because saving may change it: a bare LF in a text comes
    // back as CR LF.
    std::string Save(VerseArray& verses, const DisplayOptions& options)
    {
        const std::string path = PathOf("out.tum");
        // An ASSERT would not compile here, since it returns without a value from a function that
        // must return a string.
        EXPECT_EQ(ReplaceVerseFile(path.c_str(), verses, options), VerseSave::Saved);
        return Get(path);
    }
};

TEST_F(VerseFile, OneVerseExampleByteForByte)
{
    VerseArray verses;
    verses.Add({"abc", "de\r\nf"});
    // The text has five characters in memory but a length of 4 in the file, because CR LF is
    // stored as a single LF.
    EXPECT_EQ(Save(verses, Options(0, "60", 1)), kOneVerse);
    EXPECT_EQ(verses[0].text, "de\r\nf");

    // Reading starts from the handmade bytes, not from the file just saved, so a mistake shared by
    // writer and reader would still show.
    const std::string path = Put("one.tum", kOneVerse);
    VerseIndexArray entries;
    VerseArray read;
    DisplayOptions options;
    ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, read, &options));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read[0].reference, "abc");
    // Without a line break argument the reader gives the file's own LF, not the editor's CR LF.
    EXPECT_EQ(read[0].text, "de\nf");
    EXPECT_EQ(entries.GetSize(), 1);
    EXPECT_EQ(entries[0].textLength, 4u);
    EXPECT_EQ(options.randomOrder, 0);
    EXPECT_EQ(GetMinutesText(options), "60");
    EXPECT_EQ(options.alwaysOnTop, 1);
}

TEST_F(VerseFile, SingleVerseReadStopsAtTrailer)
{
    const std::string path = Put("one.tum", kOneVerse);
    FilePtr f = Open(path);
    DWORD nCount = 0;
    VerseIndexEntry entry;
    CString ref, text;
    ASSERT_EQ(ReadVerseHeader(f.get(), nCount), VerseRead::Ok);
    ASSERT_EQ(nCount, 1u);
    ASSERT_EQ(ReadIndexEntry(f.get(), 0, entry), VerseRead::Ok);
    ASSERT_EQ(ReadVerseAt(f.get(), nCount, entry, ref, text), VerseRead::Ok);
    EXPECT_EQ(ref, "abc");
    EXPECT_EQ(text, "de\nf");
    // Header 8, one index entry 12 and verse data 3 + 4 make 27, the first byte of the trailer:
    // the read took none of the seven bytes after it.
    EXPECT_EQ(std::ftell(f.get()), 27);
}

TEST_F(VerseFile, TwoVersesOffsetsAndTrailer)
{
    VerseArray verses;
    verses.Add({"abc", "defg"});
    verses.Add({"hi", ""});
    // The second entry's offset is 7, the first verse's 3 + 4 bytes; the references and texts
    // follow each other without separators.
    EXPECT_EQ(Save(verses, Options(1, "15", 0)), kTwoVerses);

    const std::string path = Put("two.tum", kTwoVerses);
    Verse verse;
    DisplayOptions options;
    ASSERT_EQ(ReadOneAsDisplay(path, 1, verse, options), VerseRead::Ok);
    EXPECT_EQ(verse.reference, "hi");
    EXPECT_EQ(verse.text, "");
    EXPECT_EQ(options.randomOrder, 1);
    EXPECT_EQ(GetMinutesText(options), "15");
    EXPECT_EQ(options.alwaysOnTop, 0);
}

// The field holds five bytes, but the writer fills at most four digits and a closing zero, so
// "12345" is saved as "1234". An empty field is saved as "60", while "0" stays "0".
TEST_F(VerseFile, MinutesTextAsWritten)
{
    const struct {
        const char* given;
        std::string field;
    } cases[] = {
        {"", std::string("60\0\0\0", 5)},
        {"0", std::string("0\0\0\0\0", 5)},
        {"999", std::string("999\0\0", 5)},
        {"1234", std::string("1234\0", 5)},
        {"12345", std::string("1234\0", 5)},
    };
    for (const auto& c : cases) {
        DisplayOptions options;
        // Copied without a terminator, so "12345" leaves no zero byte in the field.
        std::memcpy(options.minutesText, c.given, std::strlen(c.given));  // up to all 5 bytes
        VerseArray verses;
        verses.Add({"r", "t"});
        const std::string bytes = Save(verses, options);
        ASSERT_EQ(bytes.size(), 8u + 12 + 2 + 7) << c.given;
        // The trailer is one byte, five bytes of minutes and one byte. In this file of 29 bytes it
        // starts at 22, so the minutes start at 23, which is size - 6.
        EXPECT_EQ(bytes.substr(bytes.size() - 6, 5), c.field) << c.given;
    }
}

TEST_F(VerseFile, MinutesTextReadStopsAtFieldEnd)
{
    DisplayOptions options;
    std::memcpy(options.minutesText, "12345", 5);
    EXPECT_EQ(GetMinutesText(options), "12345");
    // Four bytes are replaced and the fifth is still the "5" from above. The field then holds 7, a
    // zero, 9, 9, 5, and reading must stop at the zero.
    std::memcpy(options.minutesText, "7\0" "99", 4);
    EXPECT_EQ(GetMinutesText(options), "7");
}

TEST_F(VerseFile, LineBreaksRoundTripThroughEditorList)
{
    const struct {
        const char* before;
        const char* inFile;
        const char* after;  // the list after writing
    } cases[] = {
        {"a\r\nb", "a\nb", "a\r\nb"},
        {"a\r\n\r\nb\r\n", "a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\r\n", "\n", "\r\n"},
        {"a\nb", "a\nb", "a\r\nb"},  // a bare LF comes back in the editor's form
        {"no break", "no break", "no break"},
    };
    for (const auto& c : cases) {
        VerseArray verses;
        verses.Add({"r", c.before});
        const std::string bytes = Save(verses, Options(0, "60", 1));
        // The text starts at 21: header 8, one index entry 12, reference "r" 1.
        EXPECT_EQ(bytes.substr(8 + 12 + 1, std::strlen(c.inFile)), c.inFile) << c.before;
        EXPECT_EQ(verses[0].text, c.after);

        VerseIndexArray entries;
        VerseArray read;
        ASSERT_TRUE(ReadVerseFile(Open(PathOf("out.tum")).get(), entries, read));
        CString text = read[0].text;
        // This works because the reader gave bare LFs; on a text with CR LF it would double the
        // CR.
        text.Replace("\n", "\r\n");  // as the editor loads it
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(VerseFile, CountZero)
{
    const std::string path = Put("zero.tum", kMagic + U32(0) + Trailer(1, "5\0\0\0\0", 1));
    VerseIndexArray entries;
    // Old contents in both lists show that a successful read of no verses empties them, where a
    // refused file leaves them alone.
    entries.Add({1, 1, 0});
    VerseArray verses;
    verses.Add({"old", "old"});
    DisplayOptions options;
    ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, verses, &options));
    EXPECT_EQ(entries.GetSize(), 0);
    EXPECT_EQ(verses.GetSize(), 0);
    EXPECT_EQ(GetMinutesText(options), "5");

    DisplayOptions trailer;
    // The stream is fresh and the count is passed in, so the trailer is found without a header
    // read on the same stream.
    ASSERT_EQ(ReadTrailer(Open(path).get(), 0, trailer), VerseRead::Ok);
    EXPECT_EQ(GetMinutesText(trailer), "5");
    EXPECT_EQ(trailer.randomOrder, 1);
}

TEST_F(VerseFile, EmptyVerseSharesOffset)
{
    VerseArray verses;
    verses.Add({"a", "b"});
    verses.Add({"", ""});
    verses.Add({"c", "d"});
    const std::string bytes = Save(verses, Options(0, "60", 1));
    // Three entries of 12 bytes make the 36. The empty verse adds nothing to the data, so it and
    // the verse after it both have offset 2.
    EXPECT_EQ(bytes.substr(8, 36), Entry(1, 1, 0) + Entry(0, 0, 2) + Entry(1, 1, 2));

    const std::string path = PathOf("out.tum");
    const struct {
        DWORD index;
        const char* ref;
        const char* text;
    } cases[] = {{0, "a", "b"}, {1, "", ""}, {2, "c", "d"}};
    for (const auto& c : cases) {
        // Filled beforehand, so that the empty verse passes only if the read really clears both
        // strings.
        Verse verse{"x", "x"};
        DisplayOptions options;
        ASSERT_EQ(ReadOneAsDisplay(path, c.index, verse, options), VerseRead::Ok) << c.index;
        EXPECT_EQ(verse.reference, c.ref);
        EXPECT_EQ(verse.text, c.text);
    }
}

// Everything a reader must refuse, with what the display's reading gives for it. The whole-file
// reader refuses all of them as "not a verse file" and leaves the caller's lists alone.
struct BadFile {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    // The display checks only the entries it meets, so this picks a verse whose reading runs into
    // the fault. With entry 0's text length patched to 3, verse 0 ends at 6 while entry 1 says 7,
    // and the break shows at index 1.
    DWORD index;  // the verse the display reads
    VerseRead display;
};

// Overwrites as many bytes as the patch has, so the size stays the same as long as the patch ends
// within the file. The string is taken by value, so the shared constants are not changed.
std::string With(std::string bytes, size_t pos, const std::string& patch)
{
    return bytes.replace(pos, patch.size(), patch);
}

// Positions are written as sums: 8 for the header, 12 for each entry skipped, then 0, 4 or 8 for
// reference length, text length or offset. So 8 + 12 + 8 = 28 is the second entry's offset. A
// wrong or incomplete magic gives NotVerseFile; once the magic is right, a fault gives Damaged.
const BadFile kBadFiles[] = {
    {"Empty", "", 0, VerseRead::NotVerseFile},
    {"ThreeBytes", kMagic.substr(0, 3), 0, VerseRead::NotVerseFile},
    {"WrongMagic", With(kTwoVerses, 0, U32(778)), 0, VerseRead::NotVerseFile},
    {"MagicWithoutCount", kMagic + "\x02", 0, VerseRead::Damaged},
    {"CountBeyondFile", With(kTwoVerses, 4, U32(3)), 0, VerseRead::Damaged},
    {"HugeCount", With(kTwoVerses, 4, U32(0xFFFFFFFF)), 0, VerseRead::Damaged},
    {"CountZeroWithoutTrailer", kMagic + U32(0) + "\x01" "60", 0, VerseRead::Damaged},
    {"TrailerCut", kTwoVerses.substr(0, kTwoVerses.size() - 1), 0, VerseRead::Damaged},
    {"DataCut", kTwoVerses.substr(0, 40), 0, VerseRead::Damaged},
    {"HugeLength", With(kTwoVerses, 8 + 12, U32(0xFFFFFFF0)), 1, VerseRead::Damaged},
    {"FirstOffsetNotZero", With(kTwoVerses, 8 + 8, U32(1)), 0, VerseRead::Damaged},
    {"OffsetOverlaps", With(kTwoVerses, 8 + 12 + 8, U32(6)), 1, VerseRead::Damaged},
    {"OffsetLeavesGap", With(kTwoVerses, 8 + 12 + 8, U32(8)), 1, VerseRead::Damaged},
    {"LengthBreaksChain", With(kTwoVerses, 8 + 4, U32(3)), 1, VerseRead::Damaged},
    // 0xFFFFFFFF + 8 wraps to 7 in 32 bits.
    {"OffsetWrapsAround", With(With(kTwoVerses, 8, U32(0xFFFFFFFF)), 8 + 4, U32(8)), 1, VerseRead::Damaged},
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const BadFile& c, std::ostream* os)
{
    *os << c.name;
}

class BadVerseFile : public VerseFile, public testing::WithParamInterface<BadFile> {};

TEST_P(BadVerseFile, IsRefused)
{
    const BadFile& c = GetParam();
    const std::string path = Put("bad.tum", c.bytes);

    VerseIndexArray entries;
    // Marker values in the lists and options show whether a refused read changed anything.
    entries.Add({9, 9, 9});
    VerseArray verses;
    verses.Add({"keep", "me"});
    DisplayOptions options = Options(1, "7", 0);
    // Called with and without options, as the refusal must not depend on whether the caller wants
    // them.
    EXPECT_FALSE(ReadVerseFile(Open(path).get(), entries, verses, &options));
    EXPECT_FALSE(ReadVerseFile(Open(path).get(), entries, verses));
    ASSERT_EQ(verses.GetSize(), 1);
    EXPECT_EQ(verses[0].reference, "keep");
    ASSERT_EQ(entries.GetSize(), 1);
    EXPECT_EQ(entries[0].offset, 9u);
    // Checked before the display's read below, which gets the same options and may fill them from
    // a sound trailer before it meets the broken entry.
    EXPECT_EQ(GetMinutesText(options), "7");

    Verse verse{"keep", "me"};
    EXPECT_EQ(ReadOneAsDisplay(path, c.index, verse, options), c.display);
    EXPECT_EQ(verse.reference, "keep");
}

INSTANTIATE_TEST_SUITE_P(Malformed, BadVerseFile, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerseFile, BrokenEntryIsRefusedWhereItIsRead)
{
    // Verse 0 reads; verse 1's entry breaks the chain, so reading it is refused.
    const std::string path = Put("bad.tum", With(kTwoVerses, 8 + 12 + 8, U32(6)));
    FilePtr f = Open(path);
    DWORD nCount = 0;
    VerseIndexEntry entry;
    CString ref, text;
    ASSERT_EQ(ReadVerseHeader(f.get(), nCount), VerseRead::Ok);
    ASSERT_EQ(ReadIndexEntry(f.get(), 0, entry), VerseRead::Ok);
    EXPECT_EQ(ReadVerseAt(f.get(), nCount, entry, ref, text), VerseRead::Ok);
    EXPECT_EQ(ref, "abc");
    // Verse 0 ends at 0 + 3 + 4 = 7 but this entry says 6. The entry read itself refuses it,
    // before any verse bytes are asked for.
    EXPECT_EQ(ReadIndexEntry(f.get(), 1, entry), VerseRead::Damaged);
}

TEST_F(VerseFile, TextEndsAtZeroByte)
{
    // Both lengths are 3 and count the zero byte and what follows it. The text therefore starts at
    // data byte 3, not after the reference's visible end, and each string is cut at its own zero.
    const std::string path = Put("zero.tum", kMagic + U32(1) + Entry(3, 3, 0) + std::string("a\0b" "c\0d", 6) +
                                                 Trailer(0, "60\0\0\0", 1));
    VerseIndexArray entries;
    VerseArray verses;
    ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, verses));
    EXPECT_EQ(verses[0].reference, "a");
    EXPECT_EQ(verses[0].text, "c");
}

// Texts read in the background are the texts a read in place gives, whatever the file holds,
// though the stream is closed before the first look; changes made before that look wait for
// them and land on the verses they name.
TEST_F(VerseFile, TextsReadInTheBackgroundAreTheTextsReadAtOnce)
{
    // Must outlive the table below, which is built from its characters.
    const std::string big(300000, 'x');  // longer than a read block
    const struct {
        const char* name;
        // The strings are UTF-8. The third case uses only characters that Windows-1252 has; the
        // fourth has Chinese ones that it lacks.
        std::vector<Verse> verses;
    } cases[] = {
        {"None", {}},
        {"Plain", {{"a", "b\r\nc"}, {"", ""}, {"d", "e"}}},
        {"Windows1252", {{"caf\xC3\xA9", "\xE2\x82\xAC 5\r\n"}, {"r", "t"}}},
        {"MarkedUtf8", {{"\xE4\xB8\xAD", "\xE6\x96\x87\r\n\xE5\xAD\x97"}, {"Big", big.c_str()}, {"z", "end"}}},
    };
    for (const auto& c : cases) {
        VerseArray verses;
        for (const Verse& v : c.verses)
            verses.Add(v);
        Save(verses, Options(0, "60", 1));
        const std::string path = PathOf("out.tum");
        for (const VerseLineBreaks breaks : {VerseLineBreaks::Lf, VerseLineBreaks::CrLf}) {
            VerseIndexArray entries;
            VerseArray now, later;
            // The read in place is the yardstick; the background read of the same file must match
            // it for both forms of line break.
            ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, now, nullptr, nullptr, breaks));
            ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, later, nullptr, nullptr, breaks, VerseTexts::InBackground));
            // The count must be right straight away, before a text has been looked at.
            ASSERT_EQ(later.GetSize(), now.GetSize()) << c.name;
            for (int i = 0; i < now.GetSize(); ++i) {
                EXPECT_EQ(later.ReferenceAt(i), now[i].reference) << c.name << " " << i;
                EXPECT_EQ(later[i].text, now[i].text) << c.name << " " << i;
            }
        }
    }

    // A change before the first look: the list shifts with the texts in place.
    const std::string path = Put("zero.tum", kMagic + U32(2) + Entry(1, 3, 0) + Entry(1, 1, 4) +
                                                 std::string("ab\0cde", 6) + Trailer(0, "60\0\0\0", 1));
    // The six data bytes are a, b, zero, c, d, e. The first verse takes four of them and reads as
    // "a" / "b", the second starts at offset 4. After RemoveFirst, position 0 must give "d" / "e",
    // so texts have to follow their verse and not their position.
    const struct {
        const char* name;
        std::function<void(VerseArray&)> change;
        std::vector<std::pair<const char*, const char*>> after;
    } changes[] = {
        {"RemoveFirst", [](VerseArray& v) { v.RemoveAt(0); }, {{"d", "e"}}},
        {"InsertFirst", [](VerseArray& v) { v.InsertAt(0, Verse{"n", "new"}); }, {{"n", "new"}, {"a", "b"}, {"d", "e"}}},
        {"Add", [](VerseArray& v) { v.Add(Verse{"n", "new"}); }, {{"a", "b"}, {"d", "e"}, {"n", "new"}}},
        {"RemoveBoth", [](VerseArray& v) { v.RemoveAt(std::vector<int>{0, 1}); }, {}},
    };
    for (const auto& c : changes) {
        VerseIndexArray entries;
        VerseArray verses;
        // Read anew for each case, so every change meets a list whose texts have not been looked
        // at.
        ASSERT_TRUE(ReadVerseFile(Open(path).get(), entries, verses, nullptr, nullptr, VerseLineBreaks::Lf,
                                  VerseTexts::InBackground));
        c.change(verses);
        // Stops the test on a mismatch, since the loop below indexes the expected list by the
        // actual size.
        ASSERT_EQ(verses.GetSize(), static_cast<int>(c.after.size())) << c.name;
        for (int i = 0; i < verses.GetSize(); ++i) {
            EXPECT_EQ(verses[i].reference, c.after[i].first) << c.name << " " << i;
            EXPECT_EQ(verses[i].text, c.after[i].second) << c.name << " " << i;
        }
    }
}

TEST_F(VerseFile, OpenFileStreamTakesProgramPath)
{
    // The program may write "\" separators; the file system wants "/".
    std::filesystem::create_directory(PathOf("sub"));
    // The folder has to exist first, as writing the file does not create it. The name has a
    // non-ASCII letter, so the path must keep its UTF-8 bytes while the separators are changed.
    Put("sub/caf\xC3\xA9.tum", kOneVerse);
    FILE* f = nullptr;
    ASSERT_TRUE(CVerseFileHelper::OpenFileStream(f, (m_dir + "\\sub\\caf\xC3\xA9.tum").c_str(), "rb"));
    std::fclose(f);
    // `f` still holds the pointer closed above, so finding null afterwards proves that a failed
    // open resets it.
    EXPECT_FALSE(CVerseFileHelper::OpenFileStream(f, PathOf("missing.tum").c_str(), "rb"));
    EXPECT_EQ(f, nullptr);
}

} // namespace
