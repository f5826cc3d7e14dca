/*
 * Checks CString formatting, replacing, lower-casing, searching and string loading, and the _itoa
 * conversion. Much of the work is in tables: a test walks its rows, runs the call on the row's
 * input and compares the results with those in the row. String loading depends on the resource
 * module that is currently set, so a fixture installs a small module of its own before the test
 * and puts the previous one back afterwards.
 */
#include "platform/base/cstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "platform/base/crt.h"
#include "platform/base/resources.h"

namespace {

TEST(CStringFormat, Formats)
{
    CString s;
    s.Format("%d verses, every %u s", -3, 60u);
    EXPECT_EQ(s, "-3 verses, every 60 s");
    s.Format("100%%");
    EXPECT_EQ(s, "100%");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());

    // Longer than any fixed buffer, and the old contents replaced, not appended to.
    const std::string longText(5000, 'x');
    // 5000 characters plus the two brackets give the expected length of 5002.
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.str(), "[" + longText + "]");

    // Its own contents as an argument.
    s = "abc";
    // The arguments point into the string being written, so Format must finish reading them before
    // it replaces the contents.
    s.Format("%s-%s", s.c_str(), s.c_str());
    EXPECT_EQ(s, "abc-abc");
}

TEST(CStringReplace, Table)
{
    // from and to may be null: a null or empty pattern replaces nothing and counts 0, while a null
    // replacement deletes the match like an empty one.
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
        int count;
    };
    // In the "\r\r\n\n" row the match starts at the second CR. The result holds a new CR LF pair,
    // which is left alone because the scan goes on behind the replacement.
    const Case cases[] = {
        {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n", 2},
        {"a\nb\n", "\n", "\r\n", "a\r\nb\r\n", 2},  // the replacement holds the pattern
        {"\r\r\n\n", "\r\n", "\n", "\r\n\n", 1},
        {"aaa", "aa", "b", "ba", 1},  // overlapping: left to right, no overlap
        {"aaaa", "aa", "a", "aa", 2},  // the result is not searched again
        {"abab", "aba", "x", "xb", 1},
        {"abc", "b", "", "ac", 1},
        {"abc", "b", nullptr, "ac", 1},
        {"abc", "", "x", "abc", 0},
        {"abc", nullptr, "x", "abc", 0},
        {"abc", "x", "y", "abc", 0},
        {"", "a", "b", "", 0},
        {"abc", "abc", "", "", 1},
        {"\xC4\xE4", "\xE4", "ae", "\xC4" "ae", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " / " +
                     testing::PrintToString(std::string(c.from ? c.from : "(null)")));
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count);
        EXPECT_EQ(s, c.result);
    }

    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_EQ(s, "a+b+c");
}

TEST(CStringMakeLower, EveryScript)
{
    struct Case {
        const char* text;
        const char* lower;
    };
    const Case cases[] = {
        {"ABC xyz 019", "abc xyz 019"},
        {"@[\\]^_`{", "@[\\]^_`{"},  // the neighbours of A-Z and a-z
        {"\u00C4\u00D6\u00DC", "\u00E4\u00F6\u00FC"},  // Ä Ö Ü
        {"\u00C0\u00C9\u00D0\u00D8\u00DE", "\u00E0\u00E9\u00F0\u00F8\u00FE"},
        {"\u00D7\u00DF\u00F7", "\u00D7\u00DF\u00F7"},  // × ß ÷ have no other case
        {"\u0160\u0152\u017D\u0178", "\u0161\u0153\u017E\u00FF"},  // Š Œ Ž Ÿ
        {"\u00E4\u00FF\u0161\u20AC\u00B5", "\u00E4\u00FF\u0161\u20AC\u00B5"},
        {"\u039B\u038C\u0393\u039F\u03A3 \u03C2", "\u03BB\u03CC\u03B3\u03BF\u03C3 \u03C2"},  // ΛΌΓΟΣ ς
        {"\u0411\u041E\u0413 \u0401", "\u0431\u043E\u0433 \u0451"},  // БОГ Ё
        {"\u0130 \u1E9E \u2126 \U00010400", "i \u00DF \u03C9 \U00010428"},  // İ ẞ Ω (ohm), Deseret
        {"\u05E9\u4E2D\xFF", "\u05E9\u4E2D\xFF"},  // no case; a malformed byte is kept
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        CString s(c.text);
        EXPECT_EQ(s.MakeLower(), c.lower);
        EXPECT_EQ(s, c.lower);
    }
}

TEST(CStringFind, Table)
{
    const CString s("hello world");
    struct Case {
        const char* sub;
        int start;
        int index;
    };
    // The text has 11 characters. An empty pattern is found at the start position itself, 11
    // included, while a start of 12 or -1 finds nothing.
    const Case cases[] = {
        {"o", 0, 4},   {"o", 4, 4},   {"o", 5, 7},     {"world", 0, 6}, {"xyz", 0, -1},
        {"O", 0, -1},  {"d", 10, 10}, {"d", 11, -1},   {"", 0, 0},      {"", 11, 11},
        {"o", 12, -1}, {"o", -1, -1}, {nullptr, 0, -1}, {"hello world!", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sub ? c.sub : "(null)") << " from " << c.start);
        EXPECT_EQ(s.Find(c.sub, c.start), c.index);
    }
    EXPECT_EQ(s.Find('l'), 2);
    EXPECT_EQ(s.Find('l', 4), 9);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('h', 12), -1);
}

class CStringLoadString : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceModule();
        m_module.strings = m_strings;
        m_module.stringCount = std::size(m_strings);
        AfxSetResourceModule(&m_module);
    }
    // Runs after a failed check too, so later tests do not see a pointer into the destroyed
    // fixture.
    void TearDown() override { AfxSetResourceModule(m_previous); }

    // Number 7 holds an empty string, so loading it differs from a missing number by the return
    // value alone.
    const StringResource m_strings[3] = {{1, "One"}, {61446, "Tumo Stopped"}, {7, ""}};
    ResourceModule m_module;
    const ResourceModule* m_previous = nullptr;
};

TEST_F(CStringLoadString, FoundAndMissing)
{
    CString s("old");
    EXPECT_TRUE(s.LoadString(61446));
    EXPECT_EQ(s, "Tumo Stopped");
    EXPECT_TRUE(s.LoadString(1));
    EXPECT_EQ(s, "One");
    EXPECT_TRUE(s.LoadString(7));
    EXPECT_TRUE(s.IsEmpty());

    // The old contents make it visible that a failed load empties the string.
    s = "old";
    EXPECT_FALSE(s.LoadString(2));
    EXPECT_TRUE(s.IsEmpty());

    AfxSetResourceModule(nullptr);
    s = "old";
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(Itoa, Table)
{
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // Radix 10 keeps the sign; the others show the two's complement bits, so -1 gives 32 ones in
    // radix 2.
    const Case cases[] = {
        {0, 10, "0"},
        {7, 10, "7"},
        {-3, 10, "-3"},
        {-10, 10, "-10"},
        {INT_MAX, 10, "2147483647"},
        {INT_MIN, 10, "-2147483648"},
        {5, 2, "101"},
        {0, 2, "0"},
        {-1, 2, "11111111111111111111111111111111"},
        {INT_MIN, 2, "10000000000000000000000000000000"},
        {255, 16, "ff"},
        {-1, 16, "ffffffff"},  // other radixes are unsigned
        {35, 36, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " radix " << c.radix);
        // The longest output is 32 binary digits plus the terminator. The '#' filling keeps a
        // leftover zero from standing in for a missing terminator.
        char buffer[34 + 1];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(_itoa(c.value, buffer, c.radix), buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

} // namespace
