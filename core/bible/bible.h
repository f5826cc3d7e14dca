// Verses from the Bibles installed for the SWORD library (in /usr/share/sword, ~/.sword and
// wherever the library's configuration points). The one part of the program that sees SWORD:
// it reads the modules only through the library and gives plain verses, the reference in the
// module's own book names ("John 3:16") and the text without Strong's numbers, morphology,
// footnotes, headings, cross-references or paragraph marks, blanks trimmed.
#pragma once

#include <string>
#include <vector>

#include "core/verse.h"

struct BibleModule {
    std::string name;         // "KJV"
    std::string language;     // "en"
    std::string description;  // "King James Version"
};

// The installed Bible modules, by name. The library's view of them is kept for the readers
// that follow, until the next list.
std::vector<BibleModule> ListBibles();

struct BibleRead {
    enum Result {
        Ok,
        NoModule,     // no Bible module of that name
        NoBook,       // `what` is the book the module's versification lacks
        NoReference,  // `what` is the reference that names no verse of the module
    } result = Ok;
    std::string what;
    std::string description;  // the module's, on Ok
};

// Appends to `verses` the verses of module `name` in the module's order: all of them when
// `books` and `references` are empty; else the books of the comma-separated `books`
// ("Psalms,Proverbs"), then the verses of `references` in the library's syntax
// ("John 3:16-18; Rom 8:28"). Verses the module holds no text for are left out. On a problem
// `verses` is left as it was.
BibleRead ReadBible(const std::string& name, VerseArray& verses, const std::string& books = std::string(),
                    const std::string& references = std::string());

// The whole Bible as ReadBible gives it, kept after the first read as a verse file in the
// user's cache folder ($XDG_CACHE_HOME/tumo/bibles, else ~/.cache/tumo/bibles) under a name
// that changes with the module's files and this reader, so that a module installed anew or
// changed is read again. A cache that cannot be written or read costs only the time.
BibleRead ReadWholeBibleCached(const std::string& name, VerseArray& verses);
