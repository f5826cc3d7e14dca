#include "platform/base/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Codepage, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1252ToUtf8(one);
        EXPECT_EQ(Utf8ToCp1252(utf8), one) << "byte " << b;
        // Every byte is one character: distinct bytes never share a UTF-8 form.
        EXPECT_TRUE(b < 0x80 ? utf8 == one : utf8.size() >= 2) << "byte " << b;
        all += one;
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codepage, TheCodePointOfAByteIsTheOneItsUtf8FormSpells)
{
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        const auto lead = static_cast<unsigned char>(utf8[0]);
        char32_t cp = utf8.size() == 1 ? lead : utf8.size() == 2 ? lead & 0x1F : lead & 0x0F;
        for (size_t i = 1; i < utf8.size(); ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        EXPECT_EQ(static_cast<char32_t>(Cp1252CodePoint(static_cast<unsigned char>(b))), cp) << "byte " << b;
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
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Codepage, CharacterOutsideWindows1252BecomesQuestionMark)
{
    EXPECT_EQ(Utf8ToCp1252("\u03A9"), "?");                 // Ω
    EXPECT_EQ(Utf8ToCp1252("\u4E2D"), "?");                 // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\U0001F600"), "?");             // outside the BMP: one "?"
    EXPECT_EQ(Utf8ToCp1252("\u0080\u009F"), "??");          // C1 controls that are not undefined bytes
    EXPECT_EQ(Utf8ToCp1252("a\u20AC\u03A9b"), "a\x80?b");
}

TEST(Codepage, MalformedUtf8BecomesQuestionMark)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"\x80", "?"},              // lone continuation byte
        {"a\xBF" "b", "a?b"},
        {"\xFF", "?"},
        {"\xFE\xFF", "??"},
        {"\xC3", "?"},              // cut short at the end
        {"\xE2\x82", "?"},
        {"\xE2\x82" "A", "?A"},     // cut short before a plain character
        {"\xF0\x9F\x98", "?"},
        {"\xC3" "\xC3\xA4", "?\xE4"},  // a lead byte where a continuation belongs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }

    // Overlong forms, surrogates and code points past U+10FFFF must not decode to a character
    // (an overlong "/" or NUL would change what a path means).
    const char* invalid[] = {
        "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x80\x80", "\xF0\x80\x80\xAF",
        "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF7\xBF\xBF\xBF",
    };
    for (const char* utf8 : invalid) {
        const std::string out = Utf8ToCp1252(utf8);
        EXPECT_FALSE(out.empty()) << testing::PrintToString(std::string(utf8));
        EXPECT_EQ(out.find_first_not_of('?'), std::string::npos) << testing::PrintToString(std::string(utf8)) << " gave "
                                                                  << testing::PrintToString(out);
    }
}

TEST(Codepage, NativePath)
{
    EXPECT_EQ(NativePath("/home/u/dir\\tumo.ini"), "/home/u/dir/tumo.ini");
    EXPECT_EQ(NativePath("a\\\\b"), "a//b");
    EXPECT_EQ(NativePath("/tmp/\xC4rger.txt"), "/tmp/\u00C4rger.txt");
    EXPECT_EQ(NativePath(""), "");
}

} // namespace
