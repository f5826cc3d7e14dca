#include "profile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codepage.h"
#include "crt.h"
#include "replacefile.h"
#include "translate.h"

namespace {

std::string_view Trim(std::string_view s)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        const auto lx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
        const auto ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (lx != ly)
            return false;
    }
    return true;
}

// A line without its end ("\n" or "\r\n"); the end is kept apart so lines are written back as
// they were read.
struct Line {
    std::string text;
    std::string end;
};

// "[name]" gives true and the trimmed name.
bool SectionName(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool Quoted(std::string_view value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// "key=value" gives true, the trimmed key and the trimmed value; a value in quotes (double or
// single) loses them, so that blanks at its ends survive.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = Trim(line.substr(eq + 1));
    if (Quoted(value))
        value = value.substr(1, value.size() - 2);
    return true;
}

// The value as its line holds it: in double quotes where the reader would otherwise lose its
// blanks at the ends or quotes of its own.
std::string LineValue(std::string_view value)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()) || Quoted(value)))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

bool WriteLines(std::FILE* out, const std::vector<Line>& lines)
{
    bool ok = true;
    for (const Line& line : lines) {
        ok = ok && std::fwrite(line.text.data(), 1, line.text.size(), out) == line.text.size();
        ok = ok && std::fwrite(line.end.data(), 1, line.end.size(), out) == line.end.size();
    }
    return ok && std::fflush(out) == 0;
}

bool ReadLine(std::FILE* f, Line& line)
{
    line.text.clear();
    line.end.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') {
            line.end = "\n";
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
            return true;
        }
        line.text += static_cast<char>(c);
    }
    return any;
}

// Looks the key up, reading the file one line at a time so that a huge file costs no memory.
bool FindValue(const std::string& path, std::string_view section, std::string_view key, std::string& value,
               bool bConvert = true)
{
    std::FILE* f = OpenPlainFileForReading(path.c_str());
    if (!f)
        return false;
    Line line;
    bool inSection = false;
    bool found = false;
    bool sectionSeen = false;
    while (!found && ReadLine(f, line)) {
        std::string_view name;
        if (SectionName(line.text, name)) {
            // Only the first section of that name counts.
            if (inSection)
                break;
            inSection = !sectionSeen && SameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        std::string_view k, v;
        if (inSection && KeyValue(line.text, k, v) && SameName(k, key)) {
            // A value an earlier Tumo wrote in Windows-1252 is not valid UTF-8.
            value = bConvert ? Utf8OrCp1252(v) : std::string(v);
            found = true;
        }
    }
    std::fclose(f);
    return found;
}

DWORD CopyOut(std::string_view value, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    // A NUL in a damaged file ends the value, so the count matches the string the caller sees.
    value = value.substr(0, value.find('\0'));
    size_t n = value.size() < size - 1 ? value.size() : size - 1;
    // A value cut short ends before the character it would split.
    if (n < value.size()) {
        while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80)
            --n;
    }
    if (n > 0)  // an empty default's view has no data to copy from
        std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    std::string value;
    if (section && key && fileName && FindValue(NativePath(fileName), section, key, value))
        return CopyOut(value, buffer, size);
    return CopyOut(defaultValue ? Trim(defaultValue) : std::string_view(), buffer, size);
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    if (!section || !key || !fileName)
        return FALSE;
    const std::string path = NativePath(fileName);

    std::vector<Line> lines;
    if (std::FILE* in = OpenPlainFileForReading(path.c_str())) {
        Line line;
        while (ReadLine(in, line))
            lines.push_back(line);
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        if (failed)
            return FALSE;
    } else if (errno != ENOENT) {
        return FALSE;
    }

    // New lines take the file's own line end.
    const std::string eol = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
    const std::string newLine = std::string(key) + "=" + LineValue(value ? value : "");

    size_t sectionAt = lines.size();
    size_t keyAt = lines.size();
    size_t lastInSection = lines.size();  // last non-blank line of the section
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i].text, name)) {
            if (sectionAt != lines.size())
                break;
            if (SameName(name, section)) {
                sectionAt = i;
                lastInSection = i;
            }
            continue;
        }
        if (sectionAt == lines.size())
            continue;
        std::string_view k, v;
        if (KeyValue(lines[i].text, k, v) && SameName(k, key)) {
            keyAt = i;
            break;
        }
        if (!Trim(lines[i].text).empty())
            lastInSection = i;
    }

    if (keyAt != lines.size()) {
        if (value)
            lines[keyAt].text = newLine;
        else
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(keyAt));
    } else if (value) {
        // An unterminated last line gets its end only when the new line goes after it.
        const bool atEnd = sectionAt == lines.size() || lastInSection + 1 == lines.size();
        if (atEnd && !lines.empty() && lines.back().end.empty())
            lines.back().end = eol;
        if (sectionAt == lines.size()) {
            lines.push_back({"[" + std::string(section) + "]", eol});
            lines.push_back({newLine, eol});
        } else {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastInSection) + 1, Line{newLine, eol});
        }
    } else {
        return TRUE;  // nothing to remove
    }

    const auto write = [&lines](std::FILE* out) { return WriteLines(out, lines); };
    return ReplaceFileContents(path, write) == FileReplace::Replaced ? TRUE : FALSE;
}

std::string GetPrivateProfileBytes(LPCSTR section, LPCSTR key, LPCSTR fileName)
{
    std::string value;
    if (section && key && fileName && FindValue(NativePath(fileName), section, key, value, false))
        return value.substr(0, value.find('\0'));
    return {};
}

std::string SettingsFileProblem(LPCSTR fileName)
{
    const std::string path = NativePath(fileName);
    std::FILE* f = OpenPlainFileForReading(path.c_str());
    if (f) {
        std::fclose(f);
        return {};
    }
    if (errno == ENOENT)
        return {};
    return errno == EINVAL ? Tr("it is not a plain file") : std::strerror(errno);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    std::vector<char> cwd(4096);
    while (!::getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE)
            return 0;
        cwd.resize(cwd.size() * 2);
    }
    const std::string text = cwd.data();
    if (!buffer || text.size() + 1 > size)
        return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
