/*
 * Converts text between UTF-8 and Windows-1252 and tells which of the two a text is in. DecodeUtf8
 * is the one strict decoder on which both the validity test and the conversion to Windows-1252
 * rest, and AppendUtf8 is its counterpart for writing. The functions keep no state between calls.
 */
#include "codepage.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves undefined keep
// their C1 control code point so that every byte survives a round trip.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a code point, or -1.
int ByteOf(char32_t cp)
{
    // Code points 0x80 to 0x9F must go through the table: U+20AC is found at index 0 and gives
    // byte 0x80, while U+0080 itself has no entry and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

// Overlong forms would smuggle in "/" or NUL; surrogates and values past U+10FFFF are no
// characters.
bool DecodeUtf8(std::string_view text, size_t i, char32_t& cp, size_t& nLength)
{
    // Read before any length check, so i must be less than text.size().
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
        cp = b;
        nLength = 1;
        return true;
    }
    size_t extra = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        // A continuation byte (0x80 to 0xBF) or 0xF8 and above cannot start a character.
        return false;
    }
    // The lead byte counts among those left: E2 82 at the end of a text leaves 2 with extra 2, and
    // is refused as cut off.
    if (text.size() - i <= extra)
        return false;
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest value that needs each length, indexed by extra. C0 AF decodes to 0x2F, below
    // 0x80, and is refused.
    constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    nLength = extra + 1;
    return cp >= kMin[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// Encodes the value without checking it: a surrogate would come out as three bytes that DecodeUtf8
// refuses. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char ch : text) {
        // Unsigned, since a plain char may be negative from 0x80 on and would then pass the first
        // test and spoil the index.
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& out)
{
    // Cleared before the text is read, so text must not be a view of out.
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = 0;
        if (!DecodeUtf8(text, i, cp, n))
            return false;
        const int byte = ByteOf(cp);
        if (byte < 0)
            return false;
        out += static_cast<char>(byte);
        i += n;
    }
    return true;
}

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t n = 0;
        if (!DecodeUtf8(text, i, cp, n))
            return false;
        i += n;
    }
    return true;
}

std::string Utf8OrCp1252(std::string_view text)
{
    // One malformed byte changes how the whole text is read: C3 A9 alone stays "é", but C3 A9 FF
    // becomes "Ã©ÿ".
    return IsUtf8(text) ? std::string(text) : Cp1252ToUtf8(text);
}

std::string NativePath(std::string_view path)
{
    std::string out(path);
    // Going byte by byte cannot split a character, as UTF-8 uses no byte below 0x80 inside a
    // longer sequence.
    for (char& ch : out) {
        if (ch == '\\')
            ch = '/';
    }
    return out;
}
