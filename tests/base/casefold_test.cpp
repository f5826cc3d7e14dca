#include "platform/base/casefold.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/base/codepage.h"

namespace {

TEST(CaseFold, SimpleFoldingOfEveryScript)
{
    const struct {
        char32_t cp;
        char32_t folded;
    } cases[] = {
        {U'A', U'a'},       {U'a', U'a'},       {U'\u00C4', U'\u00E4'}, {U'\u0178', U'\u00FF'},
        {U'\u00B5', U'\u03BC'},  // micro sign: Greek mu
        {U'\u00DF', U'\u00DF'},  // ß has no one-character fold
        {U'\u1E9E', U'\u00DF'},  // ẞ
        {U'\u03A3', U'\u03C3'}, {U'\u03C2', U'\u03C3'},  // Σ and ς
        {U'\u0130', U'\u0130'},  // İ folds only to two characters
        {U'\u212A', U'k'},       {U'\u017F', U's'},
        {U'\u0401', U'\u0451'},  // Ё
        {U'\u13A0', U'\u13A0'}, {U'\uAB70', U'\u13A0'},  // Cherokee folds to its capitals
        {U'\U00010400', U'\U00010428'},  // Deseret
        {U'\U0001E900', U'\U0001E922'},  // Adlam
        {U'\u05D0', U'\u05D0'}, {U'\u4E2D', U'\u4E2D'}, {U'\U0001F600', U'\U0001F600'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(FoldCase(c.cp)), static_cast<std::uint32_t>(c.folded)) << std::hex << static_cast<std::uint32_t>(c.cp);
}

struct FindCase {
    const char* criteria;
    const char* text;
    bool found;
};

TEST(TextFinder, FindsWithoutRegardToCase)
{
    const FindCase cases[] = {
        {"lord", "The LORD is my shepherd", true},
        {"LORD", "the lord", true},
        {"lord", "the lore", false},
        {"ΛΌΓΟΣ", "ὁ λόγος", true},                  // final sigma
        {"λόγος", "Ο ΛΌΓΟΣ", true},
        {"λογος", "ὁ λόγος", false},                  // accents count
        {"БОГ", "сотворил бог", true},
        {"бог", "БОГ", true},
        {"Ёлка", "ёлка", true},
        {"елка", "ёлка", false},
        {"שלום", "אמר שלום", true},
        {"明月", "床前明月光", true},
        {"月明", "床前明月光", false},
        {"äpfel", "ÄPFEL", true},
        {"œuvre", "ŒUVRE", true},
        {"×", "÷", false},
        {"k", "273 \u212A", true},                    // the Kelvin sign is a k
        {"\u212A", "K", true},
        {"chriſt", "CHRIST", true},
        {"s", "\u017F", true},
        {"straße", "STRASSE", false},                 // one character for one
        {"ß", "\u1E9E", true},
        {"\U00010428", "\U00010400", true},           // Deseret, four bytes
        {"Ꭰ", "\uAB70", true},                        // Cherokee
        {"", "anything", true},
        {"", "", true},
        {"a", "", false},
        {"longer than the text", "longer", false},
        {"abc", "abab abc", true},                    // a near miss just before
        {"aab", "aaab", true},
        {"xyz", "xy", false},
        {"bc", "abc", true},                          // at the very end
        {"ab", "abc", true},                          // at the very start
        {"ışık", "IŞIK", true},                       // Turkish dotless i, both ways
        {"IŞIK", "ışık", true},
        {"İstanbul", "istanbul", true},               // and dotted capital I
        {"istanbul", "İSTANBUL", true},
        {"İ", "ı", true},
        {"ışık", "bir IŞ", false},
        {"é", "e\u0301", false},                      // no normalisation
        {"a", "\xFF" "A", true},                      // past a malformed byte
        {"\xC3", "\xC3\xA4", false},                  // a malformed criterion matches no character
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.criteria)) + " in " + testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(CTextFinder(c.criteria).IsIn(c.text), c.found);
    }
}

// What the finder must answer: fold every character (the Turkish "ı" and "İ" as "i"), then look
// for the bytes.
std::string Folded(const std::string& text)
{
    std::string out;
    for (size_t i = 0, n = 0; i < text.size(); i += n) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp, n)) {
            n = 1;
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp == U'\u0130' || cp == U'\u0131' ? U'i' : FoldCase(cp));
    }
    return out;
}

// Random texts of characters whose forms differ in length or share bytes, against the plain
// rule: every skip the finder takes must be one that cannot pass a match over.
TEST(TextFinder, AgreesWithFoldingEverything)
{
    const char* alphabet[] = {"a", "A", "k", "K", "\u212A", "s", "S", "\u017F", "\u03C3", "\u03A3", "\u03C2",
                              "\u0431", "\u0411", "\u0440", "\u0420", "\u00E5", "\u00C5", "\u212B", " ", "\u4E2D",
                              "i", "I", "\u0130", "\u0131"};
    std::mt19937 random(1234);
    const auto pick = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += alphabet[random() % std::size(alphabet)];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string text = pick(static_cast<int>(random() % 12));
        // Half the criteria are cut from the text (in another case), half are random.
        std::string criteria = pick(1 + static_cast<int>(random() % 3));
        if (round % 2 == 0 && !text.empty()) {
            const std::string upper = Folded(text);
            criteria = upper.substr(0, std::min<size_t>(upper.size(), 1 + random() % 6));
            if (!IsUtf8(criteria))
                continue;
        }
        const bool expected = Folded(text).find(Folded(criteria)) != std::string::npos;
        ASSERT_EQ(CTextFinder(criteria).IsIn(text), expected)
            << testing::PrintToString(criteria) << " in " << testing::PrintToString(text);
    }
}

} // namespace
