/*
 * Maps characters to their folded or lower case and searches UTF-8 text without regard to case.
 * The constructor folds the criteria once and, unless they are caseless, prepares a byte window
 * and skip table. IsIn then takes one of three ways: a plain byte search, the skipping window
 * search confirmed by MatchesAt, or folding the whole text. Criteria and text pass through the
 * same DecodeAt and MatchFold, so their characters compare directly.
 */
#include "casefold.h"

#include <string.h>  // memmem

#include <algorithm>
#include <cstring>
#include <iterator>

#include "codepage.h"
#include "platform/base/casetables.inc"

namespace {

// Binary search, so the table must be sorted by its first column; a code point it does not list
// maps to itself.
char32_t Wide(const char32_t (*table)[2], size_t nSize, char32_t cp)
{
    const auto* end = table + nSize;
    const auto* hit = std::lower_bound(table, end, cp, [](const char32_t* e, char32_t c) { return e[0] < c; });
    return hit != end && (*hit)[0] == cp ? (*hit)[1] : cp;
}

template <size_t N>
char32_t Wide(const char32_t (&table)[N][2], char32_t cp)
{
    return Wide(table, N, cp);
}

// The next character that matches cp, cyclic; cp itself when it is the only one.
char32_t NextOfItsFold(char32_t cp) { return Wide(kOtherCase, cp); }

// What the search compares: the fold, joined with the upper and lower case where folding keeps
// them apart (the Turkish dotless and dotted i).
char32_t MatchFold(char32_t cp)
{
    const char32_t folded = FoldCase(cp);
    if (folded < kMatchFold[0][0] || folded > std::end(kMatchFold)[-1][0])
        return folded;
    return Wide(kMatchFold, folded);
}

// A malformed byte stands as U+FFFD, which no criteria typed from a keyboard hold by accident.
constexpr char32_t kMalformed = 0xFFFD;

char32_t DecodeAt(std::string_view text, size_t i, size_t& n)
{
    char32_t cp = 0;
    if (DecodeUtf8(text, i, cp, n))
        return cp;
    // A malformed byte counts as one character of length 1, so loops stepping by n move past it.
    n = 1;
    return kMalformed;
}

size_t Utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

} // namespace

char32_t FoldCase(char32_t cp)
{
    // The high byte picks a block and the low byte a delta in it; the cast wraps modulo 0x10000,
    // so a delta can also lower the code. For U+0041 the delta is 0x20, giving U+0061.
    if (cp < 0x10000)
        return static_cast<char16_t>(cp + kFoldBlocks[kFoldStage1[cp >> 8]][cp & 0xFF]);
    return Wide(kFoldWide, cp);
}

static char32_t LowerCase(char32_t cp)
{
    if (cp < 0x10000)
        return static_cast<char16_t>(cp + kLowerBlocks[kLowerStage1[cp >> 8]][cp & 0xFF]);
    return Wide(kLowerWide, cp);
}

std::string LowerUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = 0;
        if (DecodeUtf8(text, i, cp, n)) {
            AppendUtf8(out, LowerCase(cp));
            i += n;
        } else {
            out += static_cast<char>(b);
            ++i;
        }
    }
    return out;
}

CTextFinder::CTextFinder(std::string_view criteria)
{
    for (size_t i = 0, n = 0; i < criteria.size(); i += n)
        m_folded += MatchFold(DecodeAt(criteria, i, n));
    for (const char32_t f : m_folded) {
        AppendUtf8(m_foldedUtf8, f);
        m_bPlain = m_bPlain && NextOfItsFold(f) == f;
    }
    if (m_bPlain)
        return;

    // Each character takes as many positions as its fold does in UTF-8.
    m_nWindow = m_foldedUtf8.size();
    m_allowed.assign(m_nWindow, {});
    size_t at = 0;
    for (const char32_t f : m_folded) {
        const size_t nLength = Utf8Length(f);
        char32_t form = f;
        // Walks the cycle of case forms until it is back at f, so f itself has to be on that cycle
        // or the loop would not end.
        do {
            std::string bytes;
            AppendUtf8(bytes, form);
            if (bytes.size() == nLength) {
                for (size_t k = 0; k < nLength; ++k)
                    m_allowed[at + k][static_cast<unsigned char>(bytes[k])] = true;
            } else if (m_otherLengthLeads.find(bytes[0]) == std::string::npos) {
                // For "k" the Kelvin sign takes 3 bytes against 1 and cannot share the window, so
                // its lead byte 0xE2 is noted instead.
                m_otherLengthLeads += bytes[0];
            }
            form = NextOfItsFold(form);
        } while (form != f);
        at += nLength;
    }
    m_shift.fill(static_cast<std::uint32_t>(m_nWindow));
    // The last position is left out, which keeps every shift at 1 or more; later positions
    // overwrite with smaller shifts. For "abc" the window is 3, so "a" shifts 2, "b" 1 and "c" 3.
    for (size_t pos = 0; pos + 1 < m_nWindow; ++pos) {
        for (int b = 0; b < 256; ++b) {
            if (m_allowed[pos][static_cast<size_t>(b)])
                m_shift[static_cast<size_t>(b)] = static_cast<std::uint32_t>(m_nWindow - 1 - pos);
        }
    }
}

// The window check takes each byte position alone and could accept bytes mixed from two forms, so
// whole characters are compared here.
bool CTextFinder::MatchesAt(std::string_view text, size_t at) const
{
    for (const char32_t f : m_folded) {
        if (at >= text.size())
            return false;
        size_t n = 0;
        if (MatchFold(DecodeAt(text, at, n)) != f)
            return false;
        at += n;
    }
    return true;
}

bool CTextFinder::IsInFolded(std::string_view text) const
{
    m_scratch.clear();
    for (size_t i = 0, n = 0; i < text.size(); i += n)
        AppendUtf8(m_scratch, MatchFold(DecodeAt(text, i, n)));
    // No UTF-8 character starts inside another, so a byte match is also a character match.
    return m_scratch.find(m_foldedUtf8) != std::string::npos;
}

bool CTextFinder::IsIn(std::string_view text) const
{
    if (m_folded.empty())
        return true;
    if (m_bPlain)
        return memmem(text.data(), text.size(), m_foldedUtf8.data(), m_foldedUtf8.size()) != nullptr;
    for (const char lead : m_otherLengthLeads) {
        if (std::memchr(text.data(), lead, text.size()))
            return IsInFolded(text);
    }

    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // Criteria that are not plain hold at least one character, so m_nWindow is not 0 here.
    const std::array<bool, 256>& last = m_allowed[m_nWindow - 1];
    for (size_t end = m_nWindow - 1; end < text.size(); end += m_shift[p[end]]) {
        if (!last[p[end]])
            continue;
        const size_t start = end + 1 - m_nWindow;
        size_t k = m_nWindow - 1;
        while (k > 0 && m_allowed[k - 1][p[start + k - 1]])
            --k;
        if (k == 0 && MatchesAt(text, start))
            return true;
    }
    return false;
}
