#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ToCp1252(const std::string& utf8)
{
    std::string out;
    EXPECT_TRUE(Utf8ToCp1252(utf8, out)) << testing::PrintToString(utf8);
    return out;
}

TEST(Codepage, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        EXPECT_EQ(ToCp1252(utf8), one) << "byte " << b;
        // Every byte is one character: distinct bytes never share a UTF-8 form.
        EXPECT_TRUE(b < 0x80 ? utf8 == one : utf8.size() >= 2) << "byte " << b;
        EXPECT_TRUE(IsUtf8(utf8)) << "byte " << b;
        all += one;
    }
    EXPECT_EQ(ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, DecodingTakesTheWholeCharacter)
{
    const std::string samples[] = {"A", "\u00E4", "\u20AC", "\u4E2D", "\U0001F600", "\U0010FFFF"};
    for (const std::string& utf8 : samples) {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        char32_t expected = utf8.size() == 1 ? lead : utf8.size() == 2 ? lead & 0x1F : utf8.size() == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t i = 1; i < utf8.size(); ++i)
            expected = (expected << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        char32_t cp = 0;
        size_t n = 0;
        EXPECT_TRUE(DecodeUtf8(utf8 + "x", 0, cp, n)) << testing::PrintToString(utf8);
        EXPECT_EQ(cp, expected);
        EXPECT_EQ(n, utf8.size());
        std::string again;
        AppendUtf8(again, cp);
        EXPECT_EQ(again, utf8);
    }
}

TEST(Codepage, KnownCharacters)
{
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"A z", "A z"},
        {"\x80", "\u20AC"},              // €
        {"\xE4\xC4\xDF", "\u00E4\u00C4\u00DF"},  // ä Ä ß
        {"\x8A\x9F", "\u0160\u0178"},    // Š Ÿ
        {"\x93q\x94", "\u201Cq\u201D"},  // curly quotes
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined: C1 controls
        {"\xA0\xFF", "\u00A0\u00FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.cp1252)));
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Codepage, WhatWindows1252CannotHoldDoesNotConvert)
{
    const char* beyond[] = {
        "\u03A9",                // Ω
        "\u4E2D",                // a CJK character
        "\U0001F600",            // outside the BMP
        "\u0080", "\u009F",      // C1 controls that are not undefined bytes
        "a\u20AC\u03A9b",
    };
    for (const char* utf8 : beyond) {
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(utf8, out)) << testing::PrintToString(std::string(utf8));
        EXPECT_TRUE(IsUtf8(utf8));
    }
}

TEST(Codepage, MalformedUtf8IsNoTextAndReadsAsWindows1252)
{
    struct Case {
        const char* bytes;
        const char* read;  // Utf8OrCp1252: the bytes, every one taken as Windows-1252
    };
    const Case cases[] = {
        {"\x80", "\u20AC"},              // lone continuation byte
        {"a\xBF" "b", "a\u00BFb"},
        {"\xFF", "\u00FF"},
        {"\xFE\xFF", "\u00FE\u00FF"},
        {"\xC3", "\u00C3"},              // cut short at the end
        {"\xE2\x82", "\u00E2\u201A"},
        {"\xE2\x82" "A", "\u00E2\u201A" "A"},  // cut short before a plain character
        {"\xF0\x9F\x98", "\u00F0\u0178\u02DC"},
        {"\xC3" "\xC3\xA4", "\u00C3\u00C3\u00A4"},  // a lead byte where a continuation belongs
        {"caf\xE9", "caf\u00E9"},        // what an earlier Tumo wrote
        // Overlong forms, surrogates and code points past U+10FFFF decode to no character (an
        // overlong "/" or NUL would change what a path means).
        {"\xC0\xAF", "\u00C0\u00AF"},
        {"\xC1\xBF", "\u00C1\u00BF"},
        {"\xE0\x80\xAF", "\u00E0\u20AC\u00AF"},
        {"\xF0\x80\x80\xAF", "\u00F0\u20AC\u20AC\u00AF"},
        {"\xED\xA0\x80", "\u00ED\u00A0\u20AC"},
        {"\xF4\x90\x80\x80", "\u00F4\u0090\u20AC\u20AC"},
        {"\xF7\xBF\xBF\xBF", "\u00F7\u00BF\u00BF\u00BF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        EXPECT_FALSE(IsUtf8(c.bytes));
        std::string out;
        EXPECT_FALSE(Utf8ToCp1252(c.bytes, out));
        EXPECT_EQ(Utf8OrCp1252(c.bytes), c.read);
    }
    // Valid UTF-8 stays as it is, whatever Windows-1252 would make of it.
    for (const char* utf8 : {"", "plain", "\u00C3\u00A9", "\u00E9", "\u0411\u043E\u0433", "\U0001F600"})
        EXPECT_EQ(Utf8OrCp1252(utf8), utf8);
}

TEST(Codepage, NativePath)
{
    EXPECT_EQ(NativePath("/home/u/dir\\tumo.ini"), "/home/u/dir/tumo.ini");
    EXPECT_EQ(NativePath("a\\\\b"), "a//b");
    EXPECT_EQ(NativePath("/tmp/\u00C4rger\\\u0411\u043E\u0433.txt"), "/tmp/\u00C4rger/\u0411\u043E\u0433.txt");
    EXPECT_EQ(NativePath(""), "");
}

} // namespace
