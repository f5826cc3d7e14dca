/*
 * Drives GetPrivateProfileStringA and WritePrivateProfileStringA against real files in a temporary
 * directory. Tests plant exact bytes with WriteBytes, go through the fixture's Get and Put, then
 * compare the value read and often the whole file, so damage to neighbouring lines shows up as
 * well. The state they share is one settings path, kept as m_file and as the string m_ini;
 * GoogleTest builds a new fixture for each test, while cases looped over inside a test work on the
 * same path. Changes to the current directory and the umask are undone before the assertions that
 * follow them.
 */
#include "platform/base/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "other_user.h"
#include "temp_dir.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The returned count is kept beside the text because the two can disagree, for instance when a
// value holds a NUL.
struct ReadResult {
    DWORD count;
    std::string text;
};

class ProfileTest : public ::testing::Test {
protected:
    // Allocates one byte more than it announces: with a size of 260, byte 260 is a guard that has
    // to stay '#'. The size must be at least 1, since a terminator is expected even when no text
    // fits.
    ReadResult Get(const char* section, const char* key, const char* def = "", DWORD size = 260)
    {
        // Filled with a marker so that a missing terminator shows.
        std::vector<char> buffer(size + 1, '#');
        const DWORD count = GetPrivateProfileStringA(section, key, def, buffer.data(), size, m_ini.c_str());
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
        // The search covers just the announced size, so a terminator written beyond it does not
        // count.
        EXPECT_NE(std::memchr(buffer.data(), '\0', size), nullptr) << "no terminator";
        return {count, std::string(buffer.data())};
    }

    BOOL Put(const char* section, const char* key, const char* value)
    {
        return WritePrivateProfileStringA(section, key, value, m_ini.c_str());
    }

    // Members are initialised in the order they are declared and each of these three is built from
    // the one before, so the order must stay.
    TempDir m_dir;
    fs::path m_file = m_dir.path() / "tumo.ini";
    std::string m_ini = m_file.string();
};

// Expects text with bare LF line ends: "a\nb" with "\r\n" gives "a\r\nb", but a CR already there
// would be doubled.
std::string WithLineEnds(std::string text, const std::string& eol)
{
    std::string out;
    for (const char ch : text) {
        if (ch == '\n')
            out += eol;
        else
            out += ch;
    }
    return out;
}

TEST_F(ProfileTest, ReadsByNameWithoutCaseAndFallsBackToDefault)
{
    // [Other] comes first and holds the same key, so a reader that ignored sections would return
    // "other". The blanks around the key, the equals sign and the value have to be dropped for the
    // count of 8 to hold.
    const std::string content =
        "; comment\n[Other]\nFileName=other\n\n[Tumo]\n FileName = /a/b.vrs \nEmpty=\nLastVerse=-3\n";
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* text;
        DWORD count;
    };
    // Counts leave out the terminator. A null default behaves like an empty one, and a key that is
    // present but empty wins over the default.
    const Case cases[] = {
        {"Tumo", "FileName", "", "/a/b.vrs", 8},
        {"TUMO", "filename", "", "/a/b.vrs", 8},
        {"tumo", "FILENAME", "", "/a/b.vrs", 8},
        {"Tumo", "LastVerse", "0", "-3", 2},
        {"Other", "FileName", "", "other", 5},
        {"Tumo", "Empty", "0", "", 0},  // present but empty: no default
        {"Tumo", "Missing", "0", "0", 1},
        {"Tumo", "Missing", nullptr, "", 0},
        {"Nope", "FileName", "dflt", "dflt", 4},
    };
    // LF, CR LF, and each of them without the final line end, read alike.
    const std::string variants[] = {
        content,
        WithLineEnds(content, "\r\n"),
        content + "Last=1",
        WithLineEnds(content, "\r\n") + "Last=1",
    };
    for (const std::string& file : variants) {
        WriteBytes(m_file, file);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key << " in " << testing::PrintToString(file));
            const ReadResult r = Get(c.section, c.key, c.def);
            EXPECT_EQ(r.text, c.text);
            EXPECT_EQ(r.count, c.count);
        }
    }
    // None of the cases above asks for Last, so this is the check that a value ended by the end of
    // the file is read whole.
    WriteBytes(m_file, content + "Last=1");
    EXPECT_EQ(Get("Tumo", "Last").text, "1");
}

TEST_F(ProfileTest, ReadOfMissingFileGivesDefaultAndCreatesNothing)
{
    const ReadResult r = Get("Tumo", "LastVerse", "0", 12);
    EXPECT_EQ(r.text, "0");
    EXPECT_EQ(r.count, 1u);
    EXPECT_EQ(Get("Tumo", "FileName").count, 0u);
    EXPECT_FALSE(fs::exists(m_file));
    // Looking at the whole directory also catches a stray temporary file, not just the settings
    // file itself.
    EXPECT_TRUE(fs::is_empty(m_dir.path()));
}

TEST_F(ProfileTest, ValueIsCutToBufferLessOne)
{
    const std::string value(300, 'v');
    WriteBytes(m_file, "[Tumo]\nFileName=" + value + "\n");
    struct Case {
        DWORD size;
        DWORD count;
    };
    // The value has 300 characters, so 301 is the smallest size that holds it with its terminator;
    // 300 cuts it to 299, and 1 leaves room for the terminator alone.
    for (const Case c : {Case{260, 259}, Case{300, 299}, Case{301, 300}, Case{1000, 300}, Case{2, 1}, Case{1, 0}}) {
        SCOPED_TRACE(c.size);
        const ReadResult r = Get("Tumo", "FileName", "", c.size);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.text, value.substr(0, c.count));
    }
    // The default is cut the same way.
    const ReadResult r = Get("Tumo", "Missing", "12345", 3);
    EXPECT_EQ(r.count, 2u);
    EXPECT_EQ(r.text, "12");
}

// Values are UTF-8; one an earlier Tumo wrote in Windows-1252 is not valid UTF-8 and reads as
// Windows-1252. A value cut to the buffer ends before the character it would split.
TEST_F(ProfileTest, Utf8ValuesAndOlderWindows1252Ones)
{
    WriteBytes(m_file, "[Tumo]\nFileName=/home/u/\u0421\u0442\u0438\u0445\u0438/\u03bb\u03cc\u03b3\u03b9\u03b1.tum\n"
                       "Old=/home/u/caf\xe9 \x80.tum\nMixed=\xc3\xa9 \xe9\n");
    EXPECT_EQ(Get("Tumo", "FileName").text, "/home/u/\u0421\u0442\u0438\u0445\u0438/\u03bb\u03cc\u03b3\u03b9\u03b1.tum");
    EXPECT_EQ(Get("Tumo", "Old").text, "/home/u/caf\u00e9 \u20ac.tum");
    // On their own the bytes c3 a9 would be one UTF-8 character, but the lone e9 after them makes
    // the value invalid, so all three bytes are read singly as Windows-1252.
    EXPECT_EQ(Get("Tumo", "Mixed").text, "\u00c3\u00a9 \u00e9") << "a value is one or the other, whole";
    // "/home/u/" and "Сти" take 8 + 6 bytes; a buffer of 16 has room for 15, not for "х" too.
    const ReadResult cut = Get("Tumo", "FileName", "", 16);
    EXPECT_EQ(cut.text, "/home/u/\u0421\u0442\u0438");
    EXPECT_EQ(cut.count, 14u);

    ASSERT_TRUE(Put("Tumo", "Old", "/home/u/caf\u00e9 \u20ac.tum"));
    // The search text runs from the key to the line end, so bytes of the old value left on the
    // line would make it fail.
    EXPECT_NE(ReadBytes(m_file).find("Old=/home/u/caf\xc3\xa9 \xe2\x82\xac.tum\n"), std::string::npos) << "written in UTF-8";
}

TEST_F(ProfileTest, FirstWriteCreatesTheFile)
{
    ASSERT_TRUE(Put("Tumo", "FileName", "/home/u/verses.txt"));
    // The second write finds the section the first one made and adds its key below, which is why
    // the lines stand in the order of the calls.
    ASSERT_TRUE(Put("Tumo", "LastVerse", "-3"));
    EXPECT_EQ(ReadBytes(m_file), "[Tumo]\nFileName=/home/u/verses.txt\nLastVerse=-3\n");
    EXPECT_EQ(Get("Tumo", "FileName").text, "/home/u/verses.txt");
    EXPECT_EQ(Get("Tumo", "LastVerse").text, "-3");
    // Written beside the file and moved into place: nothing else is left in the directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.path()), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, WriteChangesOnlyItsOwnLine)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Each case makes the same write, FileName=/new. A replaced line loses the blanks around its
    // key and value but keeps its own line end, or the lack of one. An added line goes after the
    // section's last entry, before any blank lines that follow, and takes the file's kind of line
    // end. The s suffix on the last case keeps the bytes after the embedded NULs, where a plain
    // literal would stop at the first.
    const Case cases[] = {
        {"comments, blanks and other sections kept",
         "; settings\n\n[Other]\nFileName=other\n\n[Tumo]\n  FileName = /old  \nLastVerse=4\n; end\n\n[Last]\nk=v\n",
         "; settings\n\n[Other]\nFileName=other\n\n[Tumo]\nFileName=/new\nLastVerse=4\n; end\n\n[Last]\nk=v\n"},
        {"CR LF kept", "[Tumo]\r\nFileName=/old\r\nLastVerse=4\r\n", "[Tumo]\r\nFileName=/new\r\nLastVerse=4\r\n"},
        {"key on an unterminated last line", "[Tumo]\nLastVerse=4\nFileName=/old", "[Tumo]\nLastVerse=4\nFileName=/new"},
        {"section name without case", "[TUMO]\nFileName=/old\n", "[TUMO]\nFileName=/new\n"},
        {"added after the section's last entry", "[Tumo]\nLastVerse=4\n\n[Other]\nk=v\n",
         "[Tumo]\nLastVerse=4\nFileName=/new\n\n[Other]\nk=v\n"},
        {"added in a first section, unterminated last line untouched", "[Tumo]\nLastVerse=4\n[Other]\nk=v",
         "[Tumo]\nLastVerse=4\nFileName=/new\n[Other]\nk=v"},
        {"added with CR LF in a CR LF file", "[Tumo]\r\nLastVerse=4\r\n", "[Tumo]\r\nLastVerse=4\r\nFileName=/new\r\n"},
        {"missing section appended after an unterminated line", "[Other]\nk=v", "[Other]\nk=v\n[Tumo]\nFileName=/new\n"},
        {"empty file", "", "[Tumo]\nFileName=/new\n"},
        {"key before any section is not in the section", "FileName=/top\n[Tumo]\n",
         "FileName=/top\n[Tumo]\nFileName=/new\n"},
        {"repeated key: the first changes", "[Tumo]\nFileName=/old\nFileName=/second\n",
         "[Tumo]\nFileName=/new\nFileName=/second\n"},
        {"repeated section: the first changes", "[Tumo]\nFileName=/old\n[Other]\nk=v\n[Tumo]\nFileName=/second\n",
         "[Tumo]\nFileName=/new\n[Other]\nk=v\n[Tumo]\nFileName=/second\n"},
        {"repeated section: added to the first", "[Tumo]\nLastVerse=1\n[tumo]\nFileName=/second\n",
         "[Tumo]\nLastVerse=1\nFileName=/new\n[tumo]\nFileName=/second\n"},
        {"NUL and high bytes elsewhere kept", "[Bin]\nk=\0\0\x01\xff\r\n\0\n[Tumo]\nFileName=/old\n"s,
         "[Bin]\nk=\0\0\x01\xff\r\n\0\n[Tumo]\nFileName=/new\n"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_file, c.before);
        ASSERT_TRUE(Put("Tumo", "FileName", "/new"));
        EXPECT_EQ(ReadBytes(m_file), c.after);
        // With repeated keys or sections this also shows that reading and writing pick the same
        // line.
        EXPECT_EQ(Get("Tumo", "FileName").text, "/new");
    }
}

TEST_F(ProfileTest, KeyWrittenInAnotherCaseReplacesItsLine)
{
    WriteBytes(m_file, "[Tumo]\nFILENAME=/old\nLastVerse=2\n");
    ASSERT_TRUE(Put("tumo", "FileName", "/new"));
    const std::string after = ReadBytes(m_file);
    EXPECT_EQ(after.find("/old"), std::string::npos);
    // Three line ends, as before the write: the line was replaced, not joined by a second one.
    // Which spelling of the key it now carries is left open.
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 3);
    EXPECT_EQ(Get("Tumo", "filename").text, "/new");
    EXPECT_EQ(Get("Tumo", "LastVerse").text, "2");
}

TEST_F(ProfileTest, RepeatedSectionOrKeyFirstOneCounts)
{
    // [TUMO] counts as a repeat of [Tumo], because section names are compared without case.
    WriteBytes(m_file, "[Tumo]\nFileName=/first\nFileName=/second\n[Other]\n[TUMO]\nFileName=/third\nLastVerse=5\n");
    EXPECT_EQ(Get("Tumo", "FileName").text, "/first");
    // A key only in the repeated section is not seen.
    EXPECT_EQ(Get("Tumo", "LastVerse", "0").text, "0");
}

TEST_F(ProfileTest, NulInValueEndsIt)
{
    // The count must agree with the string the caller sees.
    WriteBytes(m_file, "[Tumo]\nFileName=ab\0cd\nOnlyNul=\0\0\nLastVerse=7\n"s);
    ReadResult r = Get("Tumo", "FileName");
    EXPECT_EQ(r.text, "ab");
    EXPECT_EQ(r.count, 2u);
    r = Get("Tumo", "OnlyNul");
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.count, 0u);
    // A NUL ends its value but not the file: the lines after it are still found.
    EXPECT_EQ(Get("Tumo", "LastVerse").text, "7");
}

TEST_F(ProfileTest, RandomBytesAroundTheSection)
{
    // The fixed seed gives the same bytes on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 gen(1252);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage(64 * 1024, '\0');
    for (char& ch : garbage)
        ch = static_cast<char>(byte(gen));

    // Garbage alone: defaults, and a write keeps every byte of it.
    WriteBytes(m_file, garbage);
    // This relies on the random bytes not happening to contain a [Tumo] section with these keys; a
    // different seed would have to keep that true.
    EXPECT_EQ(Get("Tumo", "FileName").count, 0u);
    EXPECT_EQ(Get("Tumo", "LastVerse", "0").text, "0");
    ASSERT_TRUE(Put("Tumo", "FileName", "/x"));
    const std::string after = ReadBytes(m_file);
    // Just the front is compared, since the line ends in what is added depend on the garbage
    // before it.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    EXPECT_EQ(Get("Tumo", "FileName").text, "/x");

    // Garbage before the section: the section reads, and a write changes one line.
    const std::string before = garbage + "\n[Tumo]\nFileName=/y\nLastVerse=3\n";
    // The newline after the garbage puts [Tumo] on a line of its own, whatever byte the garbage
    // ends in.
    WriteBytes(m_file, before);
    EXPECT_EQ(Get("Tumo", "FileName").text, "/y");
    ASSERT_TRUE(Put("Tumo", "LastVerse", "4"));
    EXPECT_EQ(ReadBytes(m_file), garbage + "\n[Tumo]\nFileName=/y\nLastVerse=4\n");
}

TEST_F(ProfileTest, LargeFile)
{
    std::string before;
    // Every filler section has a FileName of its own, so the reader must pass over all of them to
    // reach the one in [Tumo].
    for (int i = 0; before.size() < 4 * 1024 * 1024; ++i)
        before += "[S" + std::to_string(i) + "]\nFileName=/some/long/path/number/" + std::to_string(i) + "\n\n";
    const std::string huge(3 * 1024 * 1024, 'h');
    before += "[Tumo]\nLastVerse=9\nFileName=" + huge;  // a 3 MB value on an unterminated last line

    WriteBytes(m_file, before);
    const ReadResult r = Get("Tumo", "FileName");
    // Get's default size of 260 leaves 259 characters of the 3 MB value.
    EXPECT_EQ(r.count, 259u);
    EXPECT_EQ(r.text, huge.substr(0, 259));
    EXPECT_EQ(Get("Tumo", "LastVerse").text, "9");

    ASSERT_TRUE(Put("Tumo", "LastVerse", "10"));
    std::string expected = before;
    // "LastVerse=9" is 11 characters long and its replacement 12, so the huge line behind it must
    // move by one byte without any other change.
    expected.replace(expected.rfind("LastVerse=9"), 11, "LastVerse=10");
    EXPECT_TRUE(ReadBytes(m_file) == expected);  // not EXPECT_EQ: a diff of 7 MB is no help
}

TEST_F(ProfileTest, BackslashBeforeTheFileNameIsADirectorySeparator)
{
    const std::string path = m_dir.path().string() + "\\tumo.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("Tumo", "LastVerse", "1", path.c_str()));
    EXPECT_TRUE(fs::exists(m_file));
    // Where a backslash is an ordinary character in file names, taking the path literally would
    // make a file next to the temporary directory, with the backslash in its name.
    EXPECT_FALSE(fs::exists(fs::path(path)));
    char buffer[12];
    EXPECT_EQ(GetPrivateProfileStringA("Tumo", "LastVerse", "0", buffer, sizeof buffer, path.c_str()), 1u);
    EXPECT_STREQ(buffer, "1");
}

TEST_F(ProfileTest, CurrentDirectoryPlusIniName)
{
    const fs::path old = fs::current_path();
    fs::current_path(m_dir.path());
    char path[256];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, path);
    // Read back from the system rather than taken from m_dir, so that a temporary directory
    // reached through a symbolic link still compares equal.
    const std::string dir = fs::current_path().string();
    // Too small a buffer asks for the size needed, terminator included.
    char tiny[2] = {'x', 'x'};
    const DWORD needed = GetCurrentDirectoryA(sizeof tiny, tiny);
    std::strcat(path, "\\tumo.ini");
    const BOOL written = WritePrivateProfileStringA("Tumo", "FileName", "/v.txt", path);
    // Results are collected first and checked after this line, so the old directory is back before
    // any check runs.
    fs::current_path(old);

    // The file name has been appended to path by now, so the directory is compared over its first
    // length characters.
    EXPECT_EQ(std::string(path, length), dir);
    EXPECT_EQ(length, dir.size());
    EXPECT_EQ(needed, dir.size() + 1);
    // A call with too small a buffer leaves the buffer alone.
    EXPECT_EQ(tiny[0], 'x');
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadBytes(m_file), "[Tumo]\nFileName=/v.txt\n");
}

TEST_F(ProfileTest, ValuesWithBlanksAtTheirEndsOrQuotesReadBackAsWritten)
{
    struct Case {
        const char* value;
        const char* line;  // as the file holds it
    };
    // A value is wrapped in an extra pair of double quotes when it begins or ends with a blank, or
    // is itself enclosed in matching quotes. Reading drops one pair, so "/a/b.tum" with its quotes
    // is stored with two on each side and comes back with one.
    const Case cases[] = {
        {"/a/b.tum", "FileName=/a/b.tum"},
        {"/a/with blank.tum", "FileName=/a/with blank.tum"},
        {" /a/b.tum", "FileName=\" /a/b.tum\""},
        {"/a/b.tum ", "FileName=\"/a/b.tum \""},
        {"\t/a/b.tum\t", "FileName=\"\t/a/b.tum\t\""},
        {"\"/a/b.tum\"", "FileName=\"\"/a/b.tum\"\""},
        {"'/a/b.tum'", "FileName=\"'/a/b.tum'\""},
        {"\"/a/b.tum", "FileName=\"/a/b.tum"},  // one quote is no pair
        {"\"", "FileName=\""},
        {"", "FileName="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
        ASSERT_TRUE(Put("Tumo", "FileName", c.value));
        // The file is not reset between cases, so each write also has to replace the line of the
        // case before, quotes included.
        EXPECT_EQ(ReadBytes(m_file), "[Tumo]\n"s + c.line + "\n");
        EXPECT_EQ(Get("Tumo", "FileName").text, c.value);
    }
    // Quotes written by hand, double or single, are dropped after the blanks around them.
    WriteBytes(m_file, "[Tumo]\nA = \"  kept  \" \nB='x'\nC=\"x'\n");
    EXPECT_EQ(Get("Tumo", "A").text, "  kept  ");
    EXPECT_EQ(Get("Tumo", "B").text, "x");
    // A double quote and a single quote make no pair, so both stay in the value.
    EXPECT_EQ(Get("Tumo", "C").text, "\"x'");
}

// A file of nobody's where the test runs as root, in a folder that takes no new file, is written
// where it stands. A write that would take it past the file size limit (standing in for a full
// disk) fails and leaves every line of it as it was.
TEST_F(ProfileTest, FolderThatTakesNoNewFileIsWrittenInPlace)
{
    const fs::path folder = m_dir.path() / "locked";
    fs::create_directories(folder);
    const fs::path file = folder / "tumo.ini";
    const std::string small = "; kept\n[Tumo]\nFileName=/some/verse/file.tum\nLastVerse=12345\n";
    // This comes to 1,018 bytes: 19 for [Tumo] and its entry, 8 for the [Notes] line and 991 for
    // the long one. Writing 123456789 in place of 1 adds 8 and makes 1,026, just past the limit of
    // 1,024.
    const std::string large = "[Tumo]\nLastVerse=1\n[Notes]\n" + std::string(990, 'n') + "\n";
    // The shorter value matters because writing in place must also cut the file: otherwise the end
    // of the old, longer content would remain behind the new.
    const struct {
        const char* name;
        const std::string* old;  // null: no file
        const char* value;
        rlim_t limit;
        bool ok;
        std::string after;
    } cases[] = {
        {"shorter than before", &small, "1", RLIM_INFINITY, true,
         "; kept\n[Tumo]\nFileName=/some/verse/file.tum\nLastVerse=1\n"},
        {"longer than before", &small, "123456789012345678901234567890", RLIM_INFINITY, true,
         "; kept\n[Tumo]\nFileName=/some/verse/file.tum\nLastVerse=123456789012345678901234567890\n"},
        {"past 1,024 bytes", &large, "123456789", 1024, false, large},
        {"no file to write in place", nullptr, "1", RLIM_INFINITY, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        if (c.old) {
            WriteBytes(file, *c.old);
            // Open to all for writing, so that the folder's permissions, not the file's, are what
            // stands in the way.
            fs::permissions(file, fs::perms(0666));
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(file.c_str(), NOBODY, NOBODY), 0);
            }
        }
        // Locked after the file is in place, since from here on a user other than root can neither
        // add nor remove a name in the folder.
        fs::permissions(folder, fs::perms(0555));
        // The child keeps the change of user, the ignored signal and the size limit out of the
        // test process. SIGXFSZ would by default kill a process that writes past its limit;
        // ignored, it lets the write fail with an error instead. The child ends with 0 for a write
        // that succeeded, 1 for one that failed and 2 where the limit could not be set, which
        // matches neither expectation.
        const std::optional<int> written = RunAsNobody([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit{c.limit, c.limit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 2;
            return WritePrivateProfileStringA("Tumo", "LastVerse", c.value, file.c_str()) ? 0 : 1;
        });
        // Unlocked before the skip below can leave the test, and so that the next case can remove
        // the file.
        fs::permissions(folder, fs::perms(0755));
        if (!written)
            GTEST_SKIP() << "cannot write as another user than root here";
        EXPECT_EQ(*written, c.ok ? 0 : 1);
        if (c.old) {
            EXPECT_EQ(ReadBytes(file), c.after);
        }
        // Neither a failed nor a successful write may leave a temporary file, and the case without
        // a file must leave the folder empty.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.old ? 1 : 0);
    }
}

// A new settings file is made as other files are, with the permissions the umask leaves.
TEST_F(ProfileTest, NewFileTakesTheUmask)
{
    const struct {
        mode_t mask;
        fs::perms mode;
    } cases[] = {{022, fs::perms(0644)}, {027, fs::perms(0640)}, {077, fs::perms(0600)}, {0, fs::perms(0666)}};
    // The expected mode is 0666 without the bits of the mask: 027 leaves 0640. The file is removed
    // first so that each case creates it anew.
    for (const auto& c : cases) {
        fs::remove(m_file);
        const mode_t old = ::umask(c.mask);
        const BOOL written = Put("Tumo", "LastVerse", "1");
        ::umask(old);
        // An assertion that fails here leaves the test at once, so the umask has to be restored
        // before it.
        ASSERT_TRUE(written);
        EXPECT_EQ(fs::status(m_file).permissions(), c.mode) << std::oct << c.mask;
    }
}

TEST_F(ProfileTest, WriteIntoMissingDirectoryFails)
{
    const std::string path = (m_dir.path() / "no" / "tumo.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("Tumo", "FileName", "/x", path.c_str()));
    // The write does not create the missing folder "no" on its way to failing.
    EXPECT_TRUE(fs::is_empty(m_dir.path()));
}

} // namespace

// A settings file that is no plain file is never waited on (a FIFO without a writer would block
// the reader for good), reads as empty, is not written, and is said to be unreadable.
TEST_F(ProfileTest, SettingsThatAreNoPlainFileReadAsDefaultsAndAreLeftAlone)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    // Reading /dev/zero would never reach an end, so the link to it tests that the target's type
    // is looked at, not just the link's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(m_file);
        // Looks at the link itself rather than its target, so a link replaced by a plain file
        // would show as a change of type.
        const fs::file_status before = fs::symlink_status(m_file);
        EXPECT_EQ(SettingsFileProblem(m_ini.c_str()), "it is not a plain file");
        // The default is a word here, because an empty one could not be told from an empty value.
        EXPECT_EQ(Get("Tumo", "FileName", "none").text, "none");
        EXPECT_FALSE(Put("Tumo", "FileName", "a.tum"));
        EXPECT_EQ(fs::symlink_status(m_file).type(), before.type()) << "left as it was";
        fs::remove(m_file);
    }
    EXPECT_EQ(SettingsFileProblem(m_ini.c_str()), "") << "no settings file is no problem";
    // The loop has removed the last obstacle, so the same path can now take a plain file and be
    // written normally.
    ASSERT_TRUE(Put("Tumo", "FileName", "a.tum"));
    EXPECT_EQ(SettingsFileProblem(m_ini.c_str()), "");
}
