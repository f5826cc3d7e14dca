/*
 * Edits, searches and cuts work on the bytes of one string, m_str. Positions are byte offsets, so
 * Left and Mid can split a multi-byte UTF-8 character. LoadString takes its text from the
 * installed resource module.
 */
#include "cstring.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "casefold.h"
#include "resources.h"

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        m_str.clear();
        return;
    }
    // The extra byte takes the terminator: "abc" measures 3, gets 4, and resize drops the last.
    // m_str stays untouched until the end, so an argument may point into this string's own text.
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<size_t>(needed));
    m_str = std::move(out);
}

int CString::Replace(const char* from, const char* to)
{
    const size_t fromLen = from ? std::strlen(from) : 0;
    if (fromLen == 0)
        return 0;
    const std::string_view replacement = to ? to : "";
    std::string out;
    int count = 0;
    size_t pos = 0;
    // The search resumes behind the match in the old text, so inserted text is not scanned again:
    // "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
    for (size_t hit; (hit = m_str.find(from, pos, fromLen)) != std::string::npos; pos = hit + fromLen) {
        out.append(m_str, pos, hit - pos);
        out.append(replacement);
        ++count;
    }
    if (count == 0)
        return 0;
    out.append(m_str, pos, std::string::npos);
    m_str = std::move(out);
    return count;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& ch : m_str) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

CString& CString::MakeLower()
{
    m_str = LowerUtf8(m_str);
    return *this;
}

int CString::Find(const char* sub, int start) const
{
    // A start equal to the length passes, since an empty sub is found there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const size_t hit = m_str.find(sub, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start > GetLength())
        return -1;
    const size_t hit = m_str.find(ch, static_cast<size_t>(start));
    return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int count) const
{
    if (count <= 0)
        return CString();
    // substr stops at the end, so a count beyond the length gives the whole string.
    return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const
{
    if (first < 0)
        first = 0;
    if (first >= GetLength())
        return CString();
    return CString(m_str.substr(static_cast<size_t>(first)));
}

BOOL CString::LoadString(UINT id)
{
    const char* text = AfxFindString(id);
    m_str = text ? text : "";
    return text != nullptr;
}
