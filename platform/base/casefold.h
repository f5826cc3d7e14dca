// Case in every script: Unicode's simple case folding (one character for one, so "Σ", "σ" and
// "ς" fold alike) and simple lower case, from tables made at build time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

char32_t FoldCase(char32_t cp);

// Lower-cases every character of a UTF-8 text; a malformed byte is kept as it is.
std::string LowerUtf8(std::string_view text);

// Finds criteria in texts without regard to case, character by character; both are UTF-8. A
// character matches every character of its fold and its upper and lower case both ways, as
// grep -i has it: "ı" finds "I" and "İ" finds "i", which folding alone keeps apart.
// Made once for a search and asked of every text: it looks at a text's bytes in Horspool's
// manner, skipping what cannot end a match, and compares characters only where a match may be.
class CTextFinder {
public:
    explicit CTextFinder(std::string_view criteria);

    // Empty criteria are in every text.
    bool IsIn(std::string_view text) const;

private:
    // Whether the text's characters from byte `at` on fold to the criteria's.
    bool MatchesAt(std::string_view text, size_t at) const;
    bool IsInFolded(std::string_view text) const;

    std::u32string m_folded;      // the criteria, folded
    std::string m_foldedUtf8;     // the same in UTF-8
    bool m_bPlain = true;         // no character of the criteria has another case
    // Every form of each character of the criteria that is as long in UTF-8 as its fold: the
    // bytes each may hold at each position of a window of m_nWindow bytes.
    size_t m_nWindow = 0;
    std::vector<std::array<bool, 256>> m_allowed;
    std::array<std::uint32_t, 256> m_shift{};
    // Lead bytes of the forms of other lengths (the Kelvin sign for "k", "ſ" for "s"): a text
    // that holds one is folded whole instead.
    std::string m_otherLengthLeads;
    mutable std::string m_scratch;
};
