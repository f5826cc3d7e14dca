// The two encodings of a verse file: Windows-1252 without a marker, UTF-8 with one.
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "tests/core/verse_files.h"

namespace {

// Checks how verse files are decoded and which encoding a save chooses. FileOf assembles the
// expected bytes by hand, so the reader and the writer are each held against a layout that neither
// produced. The fixture then reads such a file in two ways, whole or one verse through its index
// entry, and both must agree on text and encoding. OpenAndSave closes the circle by writing back
// what was read, which lets a test compare complete files byte for byte.
const std::string kMagic = U32(777);
// The explicit length keeps the three NUL bytes, which a plain C string constructor would drop.
const std::string kMarker("UTF-8\0\0\0", 8);

// A file of the given verses (texts with "\n"), built by hand: what is after the trailer is `tail`.
std::string FileOf(const std::vector<std::pair<std::string, std::string>>& verses, const std::string& tail = "")
{
    std::string index, data;
    for (const auto& [reference, text] : verses) {
        // The offset is the size of the data before this verse is appended, so it counts from the
        // start of the data block: after {"a", "b"} the next verse gets offset 2. Lengths are in
        // bytes, not characters.
        index += Entry(static_cast<DWORD>(reference.size()), static_cast<DWORD>(text.size()), static_cast<DWORD>(data.size()));
        data += reference + text;
    }
    return kMagic + U32(static_cast<DWORD>(verses.size())) + index + data + Trailer(1, "7\0\0\0\0", 0) + tail;
}

class Encoding : public ScratchDir {
protected:
    using Whole = WholeVerseFile;
    Whole ReadWhole(const std::string& path)
    {
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot stand in a function
        // that returns a value.
        Whole whole = ReadWholeVerseFile(path);
        EXPECT_TRUE(whole.read) << path;
        return whole;
    }

    // As the display reads verse nIndex, and the encoding as the trailer's reader gives it.
    Verse ReadOne(const std::string& path, DWORD nIndex, VerseEncoding* pEncoding = nullptr)
    {
        FilePtr f = Open(path);
        DWORD nCount = 0;
        VerseIndexEntry entry;
        Verse verse;
        EXPECT_EQ(ReadVerseHeader(f.get(), nCount), VerseRead::Ok);
        EXPECT_EQ(ReadIndexEntry(f.get(), nIndex, entry), VerseRead::Ok);
        EXPECT_EQ(ReadVerseAt(f.get(), nCount, entry, verse.reference, verse.text), VerseRead::Ok);
        // The callers that ask for the encoding pass the last verse, after which the stream stands
        // at the trailer.
        if (pEncoding) {
            DisplayOptions options;
            EXPECT_EQ(ReadTrailer(f.get(), nCount, options, pEncoding), VerseRead::Ok);
        }
        return verse;
    }

    // Read whole as the editor does ("\r\n" in the list) and saved again.
    std::string OpenAndSave(const std::string& path)
    {
        Whole whole = ReadWhole(path);
        // Texts come from the reader with bare "\n". The save has to turn each "\r\n" back into
        // "\n", or the round trips below would not give the same bytes.
        for (int i = 0; i < whole.verses.GetSize(); ++i)
            whole.verses[i].text.Replace("\n", "\r\n");
        EXPECT_EQ(ReplaceVerseFileNative(path, whole.verses, whole.options, whole.encoding), VerseSave::Saved);
        return Get(path);
    }
};

TEST_F(Encoding, EveryByteComesBackFromAnUnmarkedFile)
{
    // Every byte 0x01-0xFF in a reference and in a text; 0x00 in the counts and the minutes
    // field. The five bytes Windows-1252 leaves undefined are among them.
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string file = FileOf({{all, all}, {"\x81\x8D\x8F\x90\x9D", "\x80\x9F\xFF"}});
    const std::string path = Put("all.tum", file);

    const Whole whole = ReadWhole(path);
    EXPECT_EQ(whole.encoding, VerseEncoding::Windows1252);
    ASSERT_EQ(whole.verses.GetSize(), 2);
    EXPECT_EQ(whole.verses[0].reference, Cp1252ToUtf8(all));
    EXPECT_EQ(whole.verses[0].text, Cp1252ToUtf8(all));
    // An undefined byte becomes the control character of the same number, 0x81 to U+0081, so that
    // it has a way back on saving.
    EXPECT_EQ(whole.verses[1].reference, "\u0081\u008D\u008F\u0090\u009D");
    const Verse one = ReadOne(path, 1);
    EXPECT_EQ(one.reference, "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(one.text, "\u20AC\u0178\u00FF");

    // The text also holds a lone 0x0D, which must survive although the save removes the one in
    // front of each "\n".
    EXPECT_EQ(OpenAndSave(path), file);
}

TEST_F(Encoding, WhatWindows1252CannotHoldIsWrittenAsMarkedUtf8)
{
    const std::string greek = "\u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2";  // ὁ λόγος
    VerseArray verses;
    verses.Add({"Caf\u00E9", "plain"});
    verses.Add({"John 1:1", CString(greek + "\r\nline two")});
    // These options match the trailer FileOf writes, which makes the whole files comparable.
    EXPECT_EQ(ReplaceVerseFileNative(PathOf("new.tum"), verses, Options(1, "7", 0)), VerseSave::Saved);

    // One verse that does not fit moves the whole file to UTF-8: "Café" is stored in five bytes
    // here, with its index length to match.
    const std::string expected = FileOf({{"Caf\u00E9", "plain"}, {"John 1:1", greek + "\nline two"}}, kMarker);
    EXPECT_EQ(Get(PathOf("new.tum")), expected);
    // A question mark is what a lossy conversion would typically leave in place of a Greek letter.
    EXPECT_EQ(Get(PathOf("new.tum")).find('?'), std::string::npos);

    const Whole whole = ReadWhole(PathOf("new.tum"));
    EXPECT_EQ(whole.encoding, VerseEncoding::Utf8);
    EXPECT_EQ(whole.verses[0].reference, "Caf\u00E9");
    EXPECT_EQ(whole.verses[1].text, greek + "\nline two");
    // Starts at the opposite value, so a reader that never sets it fails the check below.
    VerseEncoding encoding = VerseEncoding::Windows1252;
    EXPECT_EQ(ReadOne(PathOf("new.tum"), 1, &encoding).text, greek + "\nline two");
    EXPECT_EQ(encoding, VerseEncoding::Utf8);
}

TEST_F(Encoding, AMarkedFileStaysMarkedWhenAllWouldFitWindows1252)
{
    const std::string file = FileOf({{"Caf\u00E9", "na\u00EFve"}, {"a", "b"}}, kMarker);
    const std::string path = Put("marked.tum", file);
    EXPECT_EQ(ReadOne(path, 0).reference, "Caf\u00E9");
    // Both verses would fit Windows-1252, yet the marker and the two-byte forms of é and ï must
    // come back unchanged.
    EXPECT_EQ(OpenAndSave(path), file);
}

TEST_F(Encoding, TheEncodingASaveWrites)
{
    const struct {
        const char* name;
        const char* text;
        VerseEncoding readIn;
        // U+0081 stays in Windows-1252 because byte 0x81 is undefined there and stands for it.
        // U+0080 cannot, since byte 0x80 is already the euro sign.
        VerseEncoding saved;
    } cases[] = {
        {"ascii", "plain", VerseEncoding::Windows1252, VerseEncoding::Windows1252},
        {"western", "\u00C4pfel \u20AC \u0152uvre \u0178", VerseEncoding::Windows1252, VerseEncoding::Windows1252},
        {"an undefined byte's control", "\u0081\u009D", VerseEncoding::Windows1252, VerseEncoding::Windows1252},
        {"another C1 control", "\u0080", VerseEncoding::Windows1252, VerseEncoding::Utf8},
        {"greek", "\u03BB", VerseEncoding::Windows1252, VerseEncoding::Utf8},
        {"hebrew", "\u05E9", VerseEncoding::Windows1252, VerseEncoding::Utf8},
        {"chinese", "\u4E2D", VerseEncoding::Windows1252, VerseEncoding::Utf8},
        {"beyond the BMP", "\U0001F600", VerseEncoding::Windows1252, VerseEncoding::Utf8},
        {"marked, all ascii", "plain", VerseEncoding::Utf8, VerseEncoding::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text under test sits in verse 1, once as reference and once as text, with plain
        // ASCII around it, so nothing else can decide the encoding.
        for (const bool inReference : {false, true}) {
            VerseArray verses;
            verses.Add({"first", "fits"});
            verses.Add(inReference ? Verse{c.text, "t"} : Verse{"r", c.text});
            FilePtr out(std::tmpfile());
            VerseEncoding written = VerseEncoding::Windows1252;
            ASSERT_TRUE(WriteVerseFile(out.get(), verses, DisplayOptions{}, c.readIn, &written));
            EXPECT_EQ(written, c.saved);
            // The search gives the index of the verse that does not fit, or -1. A file already
            // marked is saved as UTF-8 for its marker alone, so its ASCII verses still give -1.
            EXPECT_EQ(FindVerseBeyondWindows1252(verses), c.saved == VerseEncoding::Utf8 && c.readIn != VerseEncoding::Utf8 ? 1 : -1);
        }
    }
}

TEST_F(Encoding, OnlyTheMarkerRightBehindTheTrailerCounts)
{
    const struct {
        const char* name;
        // A std::string, so that the NUL bytes in the marker count as part of the tail.
        std::string tail;
        VerseEncoding encoding;
        const char* text;  // the text bytes C3 A9 read
    } cases[] = {
        {"nothing", "", VerseEncoding::Windows1252, "\u00C3\u00A9"},
        {"the marker", kMarker, VerseEncoding::Utf8, "\u00E9"},
        {"the marker and more", kMarker + "anything", VerseEncoding::Utf8, "\u00E9"},
        {"the marker cut short", kMarker.substr(0, 7), VerseEncoding::Windows1252, "\u00C3\u00A9"},
        {"lower case", std::string("utf-8\0\0\0", 8), VerseEncoding::Windows1252, "\u00C3\u00A9"},
        {"other bytes", "notes of my own", VerseEncoding::Windows1252, "\u00C3\u00A9"},
        {"a byte before it", "x" + kMarker, VerseEncoding::Windows1252, "\u00C3\u00A9"},
    };
    // The same two bytes tell the encodings apart: C3 A9 is "é" in UTF-8 and "Ã©" in Windows-1252.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Put("tail.tum", FileOf({{"r", "\xC3\xA9"}}, c.tail));
        const Whole whole = ReadWhole(path);
        EXPECT_EQ(whole.encoding, c.encoding);
        EXPECT_EQ(whole.verses[0].text, c.text);
        VerseEncoding encoding = VerseEncoding::Utf8;
        EXPECT_EQ(ReadOne(path, 0, &encoding).text, c.text);
        EXPECT_EQ(encoding, c.encoding);
    }
}

// A damaged or hand-made marked file: a text that is not UTF-8 is read as Windows-1252, whole,
// and saved as the UTF-8 of what was shown; the file stays marked.
TEST_F(Encoding, AMarkedTextThatIsNotUtf8ReadsAsWindows1252)
{
    const std::string path = Put("bad.tum", FileOf({{"Caf\xE9", "ok \xC3\xA9"}, {"\xCE\xBB", "cut \xCE"}}, kMarker));
    const Whole whole = ReadWhole(path);
    // The choice is made for each string by itself. The lone E9 is not valid UTF-8 and falls back
    // to "é", while the text of the same verse is valid and is read as UTF-8.
    EXPECT_EQ(whole.verses[0].reference, "Caf\u00E9");
    EXPECT_EQ(whole.verses[0].text, "ok \u00E9");
    EXPECT_EQ(whole.verses[1].reference, "\u03BB");
    // CE opens a two-byte sequence that never ends, so the whole text falls back and CE reads as
    // "Î".
    EXPECT_EQ(whole.verses[1].text, "cut \u00CE");
    EXPECT_EQ(ReadOne(path, 0).reference, "Caf\u00E9");
    EXPECT_EQ(ReadOne(path, 1).text, "cut \u00CE");
    // The saved file is valid UTF-8 throughout: the lone E9 has become C3 A9, and the reference
    // has grown from four bytes to five.
    EXPECT_EQ(OpenAndSave(path), FileOf({{"Caf\u00E9", "ok \u00E9"}, {"\u03BB", "cut \u00CE"}}, kMarker));
}

TEST_F(Encoding, ALastEntryThatLeadsNowhereLeavesTheFileUnmarked)
{
    // Verse 0 is sound; the last entry promises far more than the file holds.
    std::string file = kMagic + U32(2) + Entry(1, 2, 0) + Entry(1, 4000, 3) + "r\xC3\xA9" + "st" + Trailer(0, "60\0\0\0", 1) + kMarker;
    const std::string path = Put("lost.tum", file);
    // The last entry would end at data offset 3 + 1 + 4000 = 4004, far past the end of the file,
    // so no trailer is found there and the marker does not count. Verse 0 then reads as
    // Windows-1252.
    EXPECT_EQ(ReadOne(path, 0).text, "\u00C3\u00A9");
}

TEST_F(Encoding, TheLastVerseOfAMarkedFileLeavesTheStreamAtTheTrailer)
{
    const std::string file = FileOf({{"a", "b"}, {"\u03BB", "\u4E2D"}}, kMarker);
    const std::string path = Put("m.tum", file);
    FilePtr f = Open(path);
    DWORD nCount = 0;
    VerseIndexEntry entry;
    CString reference, text;
    ASSERT_EQ(ReadVerseHeader(f.get(), nCount), VerseRead::Ok);
    ASSERT_EQ(ReadIndexEntry(f.get(), 1, entry), VerseRead::Ok);
    ASSERT_EQ(ReadVerseAt(f.get(), nCount, entry, reference, text), VerseRead::Ok);
    EXPECT_EQ(text, "\u4E2D");
    // The encoding is known only from the marker behind the trailer, so reading a verse involves
    // looking further on in the file. The position must still end up right after the verse, where
    // the 7-byte trailer begins.
    EXPECT_EQ(static_cast<size_t>(std::ftell(f.get())), file.size() - 7 - kMarker.size());
}

// The whole-file reader looks at each byte once, eight at a time, for the end of the text, bytes
// past ASCII and line breaks. Its texts must be those the one-verse reader gives, wherever the
// tricky bytes fall in a word and whether or not the text crosses the reader's block.
TEST_F(Encoding, TheWholeFileReaderGivesTheTextsTheOneVerseReaderGives)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string bytes;
        std::string unmarked;  // read from a file without the marker
        std::string marked;
    } cases[] = {
        {"empty", "", "", ""},
        {"ascii", "plain text", "plain text", "plain text"},
        {"line breaks", "a\nb\n\nc\n", "a\nb\n\nc\n", "a\nb\n\nc\n"},
        {"a CR LF already there", "a\r\nb", "a\r\nb", "a\r\nb"},
        {"a zero ends the text", "abc\0def\n\xE9"s, "abc", "abc"},
        {"a zero first", "\0abc"s, "", ""},
        {"bytes next to zero and line feed", "\x01\x09\x0B\x7F\x8A", "\x01\x09\x0B\x7F\u0160", "\x01\x09\x0B\x7F\u0160"},
        {"western", "Caf\xE9\n\x80", "Caf\u00E9\n\u20AC", "Caf\u00E9\n\u20AC"},
        {"utf-8 bytes", "\xC3\xA9\n\xE4\xB8\xAD", "\u00C3\u00A9\n\u00E4\u00B8\u00AD", "\u00E9\n\u4E2D"},
        {"utf-8 cut short", "\xE4\xB8", "\u00E4\u00B8", "\u00E4\u00B8"},
        {"past ASCII after a zero", "ok\0\xE9"s, "ok", "ok"},
    };
    // Where the text starts in the reader's words, and a filler that puts the middle of the
    // second text at the end of the reader's first block (256 KiB read after the header).
    const std::string prefixes[] = {"", "1234567", "12345678", "123456789012345"};
    const size_t kBlock = 1 << 18;
    for (const auto& c : cases) {
        for (const std::string& prefix : prefixes) {
            for (const bool marked : {false, true}) {
                for (const bool across : {false, true}) {
                    SCOPED_TRACE(std::string(c.name) + ", after \"" + prefix + "\"" + (marked ? ", marked" : "") +
                                 (across ? ", across the block" : ""));
                    const std::string text = prefix + c.bytes;
                    // Data starts at 8 + 3 * 12, with the filler's reference and text first.
                    const size_t filler = across ? 8 + kBlock - (text.size() + 1) / 2 - 44 - 2 : 1;
                    const std::string path = Put("tricky.tum", FileOf({{"f", std::string(filler, 'x')},
                                                                        {"r", text},
                                                                        {c.bytes, "last"}},
                                                                       marked ? kMarker : ""));
                    const std::string expected = prefix + (marked ? c.marked : c.unmarked);
                    const Whole whole = ReadWhole(path);
                    ASSERT_EQ(whole.verses.GetSize(), 3);
                    EXPECT_EQ(whole.verses[1].text, expected);
                    EXPECT_EQ(whole.verses[2].reference, marked ? c.marked : c.unmarked);
                    EXPECT_EQ(whole.verses[1].text, ReadOne(path, 1).text);
                    EXPECT_EQ(whole.verses[2].reference, ReadOne(path, 2).reference);

                    // As the editor asks for them: every "\n" of a text as "\r\n", references as they are.
                    FilePtr f = Open(path);
                    VerseIndexArray entries;
                    VerseArray verses;
                    ASSERT_TRUE(ReadVerseFile(f.get(), entries, verses, nullptr, nullptr, VerseLineBreaks::CrLf));
                    CString crlf(expected);
                    crlf.Replace("\n", "\r\n");
                    EXPECT_EQ(verses[1].text, crlf);
                    EXPECT_EQ(verses[2].reference, whole.verses[2].reference);
                }
            }
        }
    }
}

} // namespace
