#include "core/bible/bible.h"

#include <listkey.h>
#include <localemgr.h>
#include <markupfiltmgr.h>
#include <swkey.h>
#include <swmgr.h>
#include <swmodule.h>
#include <swversion.h>
#include <versekey.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "core/versefile.h"
#include "platform/base/codepage.h"

namespace {

using sword::SWModule;
using sword::VerseKey;

// A manager whose modules render plain text with every optional markup filter off.
class PlainBibles {
public:
    PlainBibles() : m_mgr(new sword::MarkupFilterMgr(sword::FMT_PLAIN))
    {
        for (const char* option : {"Strong's Numbers", "Morphological Tags", "Footnotes", "Headings",
                                   "Cross-references", "Lemmas", "Words of Christ in Red", "Morpheme Segmentation",
                                   "Transliterated Forms", "Glosses", "Enumerations"})
            m_mgr.setGlobalOption(option, "Off");
        m_mgr.setGlobalOption("Textual Variants", "Primary Reading");
    }

    // The Bible module of that name, or null.
    SWModule* Bible(const std::string& name)
    {
        SWModule* pModule = m_mgr.getModule(name.c_str());
        return pModule && IsBible(*pModule) ? pModule : nullptr;
    }

    sword::SWMgr m_mgr;

    static bool IsBible(SWModule& module)
    {
        return std::string_view(module.getType()) == sword::SWMgr::MODTYPE_BIBLES;
    }
};

// The position of the character shown before `at` (tags skipped), or npos.
size_t VisibleBefore(const std::string& markup, size_t at)
{
    while (at > 0) {
        --at;
        if (markup[at] != '>')
            return at;
        const size_t open = markup.rfind('<', at);
        if (open == std::string::npos)
            return std::string::npos;
        at = open;
    }
    return std::string::npos;
}

// The position of the character shown from `at` on (tags skipped), or npos.
size_t VisibleAfter(const std::string& markup, size_t at)
{
    while (at < markup.size() && markup[at] == '<') {
        const size_t close = markup.find('>', at);
        if (close == std::string::npos)
            return std::string::npos;
        at = close + 1;
    }
    return at < markup.size() ? at : std::string::npos;
}

bool IsBlankAt(const std::string& markup, size_t at)
{
    return at == std::string::npos || markup[at] == ' ' || markup[at] == '\n' || markup[at] == '\t';
}

// A letter or digit, of any script (a UTF-8 lead byte counts).
bool StartsWord(const std::string& markup, size_t at)
{
    if (at == std::string::npos)
        return false;
    const unsigned char ch = static_cast<unsigned char>(markup[at]);
    return std::isalnum(ch) || ch >= 0xC0;
}

// The markup of the verse alone. What an entry holds after its chapter's end belongs to no
// verse: the back matter a module keeps in its last verse (a glossary, an appendix). Titles are
// headings, the canonical ones before a psalm too; the headings filter lets those through when
// it renders a text apart from its entry.
std::string VerseMarkup(const char* pszRaw)
{
    std::string raw = pszRaw;
    for (const char* pszEnd : {"<chapter eID=", "</chapter>"}) {
        const size_t at = raw.find(pszEnd);
        if (at != std::string::npos)
            raw.resize(at);
    }
    for (size_t at; (at = raw.find("<title")) != std::string::npos;) {
        const size_t end = raw.find("</title>", at);
        raw.erase(at, end == std::string::npos ? std::string::npos : end + 8 - at);
    }
    // A footnote may stand between two words with no blank around it ("born<note>...</note>Son");
    // dropped, it leaves a blank so that the words stay apart.
    for (size_t at; (at = raw.find("<note")) != std::string::npos;) {
        const size_t close = raw.find('>', at);
        size_t end = std::string::npos;
        if (close != std::string::npos && raw[close - 1] == '/') {
            end = close + 1;
        } else if (close != std::string::npos) {
            const size_t endTag = raw.find("</note>", close);
            end = endTag == std::string::npos ? std::string::npos : endTag + 7;
        }
        const bool bBetweenWords = end != std::string::npos && !IsBlankAt(raw, VisibleBefore(raw, at)) &&
                                   StartsWord(raw, VisibleAfter(raw, end));
        raw.replace(at, end == std::string::npos ? std::string::npos : end - at, bBetweenWords ? " " : "");
    }
    return raw;
}

// The rendered text on one line: paragraph marks dropped, every run of blanks one space, none at
// either end.
std::string PlainLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool bBlank = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB6) {
            ++i;  // U+00B6 PILCROW SIGN
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            bBlank = true;
            continue;
        }
        if (bBlank && !out.empty())
            out += ' ';
        bBlank = false;
        out += static_cast<char>(ch);
    }
    return out;
}

// The book names of the module's language where the library has them, else English.
const char* LocaleOf(SWModule& module)
{
    const char* pszLanguage = module.getLanguage();
    if (pszLanguage && *pszLanguage && sword::LocaleMgr::getSystemLocaleMgr()->getLocale(pszLanguage))
        return pszLanguage;
    return "en";
}

// Reads the verses of one module into a list of its own.
class BibleReader {
public:
    BibleReader(SWModule& module, std::unique_ptr<sword::SWKey> key)
        : m_module(module), m_pKeyHolder(std::move(key)), m_key(static_cast<VerseKey&>(*m_pKeyHolder))
    {
    }

    // Every verse from the key's lower to its upper bound (the whole Bible when none is set);
    // FALSE when the module lacks one of them.
    bool ReadRange(VerseKey range)
    {
        range.setIntros(false);
        range.setAutoNormalize(true);
        bool bAll = true;
        for (range.setPosition(sword::TOP); !range.popError(); range.increment())
            bAll = ReadOne(range) && bAll;
        return bAll;
    }

    // The verse at `key`; FALSE when the module lacks it (the library then lands elsewhere, or
    // reports an error in silence).
    bool ReadOne(const VerseKey& key)
    {
        m_module.setKey(key);
        const auto* pAt = dynamic_cast<const VerseKey*>(m_module.getKey());
        if (m_module.popError() || !pAt || pAt->getTestament() != key.getTestament() || pAt->getBook() != key.getBook() ||
            pAt->getChapter() != key.getChapter() || pAt->getVerse() != key.getVerse())
            return false;
        const std::string markup = VerseMarkup(m_module.getRawEntry());
        if (m_module.popError())
            return false;
        // The library gives UTF-8; a module or book name table of another encoding that slipped
        // through is taken as Windows-1252, as every other source is.
        std::string text = PlainLine(m_module.renderText(markup.c_str()).c_str());
        if (!text.empty())
            m_verses.Add({CString(Utf8OrCp1252(key.getText())), CString(Utf8OrCp1252(text))});
        return true;
    }

    SWModule& m_module;
    std::unique_ptr<sword::SWKey> m_pKeyHolder;
    VerseKey& m_key;  // in the module's versification and book names
    VerseArray m_verses;
};

std::string Trimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

std::vector<std::string> Split(const std::string& list, char separator)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    for (;;) {
        const size_t end = list.find(separator, pos);
        std::string part = Trimmed(std::string_view(list).substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (!part.empty())
            parts.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return parts;
}

// Whether a verse the parser gave is one the versification has: the parser keeps a chapter or
// verse past the end as it was typed, and the library would move it on into the next book.
bool IsVerseOf(const VerseKey& key)
{
    VerseKey normal(key);
    normal.setAutoNormalize(true);
    normal.normalize();
    return !normal.popError() && normal.getTestament() == key.getTestament() && normal.getBook() == key.getBook() &&
           normal.getChapter() == key.getChapter() && normal.getVerse() == key.getVerse();
}

// The verses one reference names, as ranges of the module's versification; FALSE when it names
// none, or names a verse, chapter or book that the versification lacks.
bool ParseReference(const VerseKey& base, const std::string& reference, std::vector<VerseKey>& ranges)
{
    VerseKey parser(base);
    parser.setAutoNormalize(false);
    sword::ListKey list = parser.parseVerseList(reference.c_str(), base, true);
    if (list.getCount() == 0 || parser.popError())
        return false;
    for (int i = 0; i < list.getCount(); ++i) {
        const auto* pKey = dynamic_cast<const VerseKey*>(list.getElement(i));
        if (!pKey)
            return false;
        VerseKey range(base);
        if (pKey->isBoundSet()) {
            const VerseKey lower(pKey->getLowerBound());
            const VerseKey upper(pKey->getUpperBound());
            if (!IsVerseOf(lower) || !IsVerseOf(upper))
                return false;
            range.setLowerBound(lower);
            range.setUpperBound(upper);
        } else {
            if (!IsVerseOf(*pKey))
                return false;
            range.setLowerBound(*pKey);
            range.setUpperBound(*pKey);
        }
        ranges.push_back(std::move(range));
    }
    return true;
}

// The manager of the last list: the Bibles a window listed are read without loading the
// library's configuration again.
std::unique_ptr<PlainBibles> g_pListed;

PlainBibles& Bibles()
{
    if (!g_pListed)
        g_pListed = std::make_unique<PlainBibles>();
    return *g_pListed;
}

// Changes with the reader's plain text rules: a cache of another version is not taken.
constexpr char kReaderVersion[] = "1";

// FNV-1a, enough to tell one state of a module's files from another.
void Mix(unsigned long long& hash, std::string_view bytes)
{
    for (const char ch : bytes) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 1099511628211ULL;
    }
}

// The module's cache file: its name, and a hash of the library's and reader's versions and the
// names, sizes and times of the module's data files. Empty when there is no cache folder.
std::string CachePath(SWModule& module)
{
    std::string folder;
    if (const char* pszCache = std::getenv("XDG_CACHE_HOME"); pszCache && *pszCache == '/')
        folder = pszCache;
    else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        folder = std::string(pszHome) + "/.cache";
    else
        return {};
    unsigned long long hash = 14695981039346656037ULL;
    Mix(hash, SWORD_VERSION_STR);
    Mix(hash, kReaderVersion);
    const char* pszData = module.getConfigEntry("AbsoluteDataPath");
    if (!pszData)
        return {};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pszData, error)) {
        std::error_code statError;
        const auto size = entry.file_size(statError);
        const auto time = entry.last_write_time(statError);
        Mix(hash, entry.path().filename().string());
        Mix(hash, std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count()));
    }
    if (error)
        return {};
    std::string name = module.getName();
    for (char& ch : name) {
        if (ch == '/' || ch == '.')
            ch = '_';
    }
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "-%016llx.tum", hash);
    return folder + "/tumo/bibles/" + name + suffix;
}

bool ReadCache(const std::string& path, VerseArray& verses)
{
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return false;
    VerseIndexArray entries;
    const BOOL bRead = ReadVerseFile(pFile, entries, verses);
    std::fclose(pFile);
    return bRead && verses.GetSize() > 0;
}

// Writes the cache and removes the module's caches of other states.
void WriteCache(const std::string& path, const VerseArray& verses)
{
    const std::filesystem::path file(path);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return;
    const std::string prefix = file.filename().string().substr(0, file.filename().string().rfind('-') + 1);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string other = entry.path().filename().string();
        if (other != file.filename().string() && other.rfind(prefix, 0) == 0)
            std::filesystem::remove(entry.path(), error);
    }
    VerseArray copy;  // the writer turns line breaks into "\r\n" in the list it is given
    for (int i = 0; i < verses.GetSize(); ++i)
        copy.Add(verses[i]);
    DisplayOptions options;
    SetMinutesText(options, "60");
    ReplaceVerseFileNative(path, copy, options, VerseEncoding::Utf8);
}

} // namespace

std::vector<BibleModule> ListBibles()
{
    g_pListed = std::make_unique<PlainBibles>();
    PlainBibles& bibles = *g_pListed;
    std::vector<BibleModule> modules;
    for (const auto& [name, pModule] : bibles.m_mgr.getModules()) {
        if (PlainBibles::IsBible(*pModule))
            modules.push_back({pModule->getName(), pModule->getLanguage() ? pModule->getLanguage() : "",
                               pModule->getDescription() ? pModule->getDescription() : ""});
    }
    return modules;
}

BibleRead ReadBible(const std::string& name, VerseArray& verses, const std::string& books, const std::string& references)
{
    SWModule* pModule = Bibles().Bible(name);
    if (!pModule)
        return {BibleRead::NoModule, name, {}};
    std::unique_ptr<sword::SWKey> key(pModule->createKey());
    auto* pVerseKey = dynamic_cast<VerseKey*>(key.get());
    if (!pVerseKey)
        return {BibleRead::NoModule, name, {}};
    pVerseKey->setLocale(LocaleOf(*pModule));
    pVerseKey->setIntros(false);
    BibleReader reader(*pModule, std::move(key));

    if (books.empty() && references.empty())
        reader.ReadRange(reader.m_key);
    for (const std::string& book : Split(books, ',')) {
        std::vector<VerseKey> ranges;
        if (!ParseReference(reader.m_key, book, ranges))
            return {BibleRead::NoBook, book, {}};
        for (const VerseKey& range : ranges)
            reader.ReadRange(range);
    }
    for (const std::string& reference : Split(references, ';')) {
        std::vector<VerseKey> ranges;
        if (!ParseReference(reader.m_key, reference, ranges))
            return {BibleRead::NoReference, reference, {}};
        for (const VerseKey& range : ranges) {
            if (!reader.ReadRange(range))
                return {BibleRead::NoReference, reference, {}};
        }
    }
    if (verses.GetSize() == 0)
        verses = std::move(reader.m_verses);
    else
        for (int i = 0; i < reader.m_verses.GetSize(); ++i)
            verses.Add(reader.m_verses[i]);
    return {BibleRead::Ok, {}, pModule->getDescription() ? pModule->getDescription() : ""};
}

BibleRead ReadWholeBibleCached(const std::string& name, VerseArray& verses)
{
    SWModule* pModule = Bibles().Bible(name);
    if (!pModule)
        return {BibleRead::NoModule, name, {}};
    const std::string description = pModule->getDescription() ? pModule->getDescription() : "";
    const std::string cache = CachePath(*pModule);
    VerseArray cached;
    if (!cache.empty() && ReadCache(cache, cached)) {
        verses = std::move(cached);
        return {BibleRead::Ok, {}, description};
    }
    VerseArray read;
    const BibleRead result = ReadBible(name, read);
    if (result.result != BibleRead::Ok)
        return result;
    if (!cache.empty() && read.GetSize() > 0)
        WriteCache(cache, read);
    verses = std::move(read);
    return result;
}
