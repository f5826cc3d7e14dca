/*
 * Finds the catalog folder from the running binary's path, binds gettext to it, and looks texts up
 * there. InitTranslations has to run first, because the lookups, the language list and the text
 * direction all depend on the locale and binding it sets. Texts with placeholders are translated
 * before the arguments are filled in.
 */
#include "translate.h"

#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef TUMO_BUILD_DIR
#error "TUMO_BUILD_DIR names the build tree, TUMO_BIN_TO_LOCALE the installed catalogs from the binary's folder"
#endif

namespace {

const char kDomain[] = "tumo";
std::string g_folder;

std::string ExecutablePath()
{
    std::vector<char> buffer(4096);
    // readlink adds no terminator, so the string is built from the count it returns; a failure
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

std::string FindFolder()
{
    const std::string exe = ExecutablePath();
    const std::string build = TUMO_BUILD_DIR "/";
    // The slash at the end of build keeps a sibling folder out: with "/src/build/", the path
    // "/src/build2/tumo" does not match.
    if (exe.compare(0, build.size(), build) == 0)
        return build + "locale";
    const size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos)
        return TUMO_BIN_TO_LOCALE;
    return exe.substr(0, slash + 1) + TUMO_BIN_TO_LOCALE;
}

CString Formatted(const char* format, va_list args)
{
    // Measuring uses up an argument list, so it works on a copy and leaves args fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return CString();
    // The extra byte takes the terminator: for "abc" the length is 3, the buffer 4, and the resize
    // brings it back to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return CString(std::move(text));
}

} // namespace

void InitTranslations()
{
    std::setlocale(LC_ALL, "");
    // Must come after LC_ALL, which sets the number format too; a locale with a decimal comma
    // would otherwise print 1.5 as "1,5".
    std::setlocale(LC_NUMERIC, "C");
    g_folder = FindFolder();
    ::bindtextdomain(kDomain, g_folder.c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
    ::textdomain(kDomain);
}

const char* TranslationsFolder() { return g_folder.c_str(); }

const char* Tr(const char* text)
{
    // gettext answers an empty text with the catalog's header, so it must not get that far.
    if (!text || !*text)
        return text;
    return ::dgettext(kDomain, text);
}

CString TrF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text = Formatted(Tr(format), args);
    va_end(args);
    return text;
}

CString TrNF(const char* singular, const char* plural, unsigned long n, ...)
{
    va_list args;
    va_start(args, n);
    // n only chooses the form. A format that shows the number needs it passed again among the
    // arguments after n.
    CString text = Formatted(::dngettext(kDomain, singular, plural, n), args);
    va_end(args);
    return text;
}

std::vector<std::string> TrLanguages()
{
    std::vector<std::string> languages;
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    if (!messages || std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0)
        return languages;
    // LANGUAGE, where set, is the list gettext goes through; else the locale's own language.
    const char* list = std::getenv("LANGUAGE");
    std::string names = list && *list ? list : messages;
    auto add = [&languages](const std::string& name) {
        // The early return misses "C.UTF-8", which becomes "C" once cut at the dot and is refused
        // here.
        if (!name.empty() && name != "C" && name != "POSIX" &&
            std::find(languages.begin(), languages.end(), name) == languages.end())
            languages.push_back(name);
    };
    size_t start = 0;
    // "de_AT.UTF-8:en" adds "de_AT", "de" and "en"; the second "en", from the cut at "_", is
    // dropped as a duplicate. With no colon left, end is the size of names, and start then passes
    // it and ends the loop.
    while (start <= names.size()) {
        const size_t end = std::min(names.find(':', start), names.size());
        std::string name = names.substr(start, end - start);
        name = name.substr(0, name.find_first_of(".@"));
        add(name);
        add(name.substr(0, name.find('_')));
        start = end + 1;
    }
    return languages;
}

// The catalog translates the marker itself; without a translation it comes back unchanged, which
// means left to right.
bool TrRightToLeft()
{
    // TRANSLATORS: "default:RTL" for a language written right to left, else "default:LTR".
    return std::strcmp(Tr("default:LTR"), "default:RTL") == 0;
}
