// The Bible reader over the Bibles Debian ships for the SWORD library (sword-text-kjv and
// sword-text-web, which the build's dependencies install).
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/bible/bible.h"
#include "tests/core/bible_verses.h"

namespace {

TEST(Bible, VersesComeAsPlainText)
{
    for (const VerseCase& c : kVerses) {
        VerseArray verses;
        const BibleRead read = ReadBible(c.module, verses, "", c.asked);
        ASSERT_EQ(read.result, BibleRead::Ok) << c.module << " " << c.asked;
        ASSERT_EQ(verses.GetSize(), 1) << c.module << " " << c.asked;
        EXPECT_EQ(verses[0].reference.str(), c.reference) << c.module;
        EXPECT_EQ(verses[0].text.str(), c.text) << c.module << " " << c.asked;
    }
}

TEST(Bible, WholeBibleInOrder)
{
    const struct {
        const char* module;
        int count;
        const char* description;
    } cases[] = {{kKjv, 31102, "King James Version"}, {kWeb, 37457, "World English Bible with Deuterocanon"}};
    for (const auto& c : cases) {
        VerseArray verses;
        const BibleRead read = ReadBible(c.module, verses);
        ASSERT_EQ(read.result, BibleRead::Ok) << c.module;
        EXPECT_EQ(read.description, c.description);
        ASSERT_EQ(verses.GetSize(), c.count) << c.module;
        EXPECT_EQ(verses[0].reference.str(), "Genesis 1:1");
        EXPECT_EQ(verses[verses.GetSize() - 1].reference.str(), "Revelation of John 22:21");
        for (int i = 0; i < verses.GetSize(); ++i) {
            const std::string& text = verses[i].text.str();
            ASSERT_FALSE(text.empty()) << verses[i].reference.str();
            ASSERT_TRUE(text.find_first_of("<>\n") == std::string::npos && text.find("\xC2\xB6") == std::string::npos &&
                        text.front() != ' ' && text.back() != ' ')
                << verses[i].reference.str() << ": " << text;
        }
    }
}

TEST(Bible, BooksAndReferenceLists)
{
    VerseArray verses;
    ASSERT_EQ(ReadBible(kKjv, verses, "Jude, Obadiah", "John 3:16-17; Rom 8:28").result, BibleRead::Ok);
    ASSERT_EQ(verses.GetSize(), 25 + 21 + 3);
    EXPECT_EQ(verses[0].reference.str(), "Jude 1:1");
    EXPECT_EQ(verses[25].reference.str(), "Obadiah 1:1");
    EXPECT_EQ(verses[46].reference.str(), "John 3:16");
    EXPECT_EQ(verses[47].reference.str(), "John 3:17");
    EXPECT_EQ(verses[48].reference.str(), "Romans 8:28");
}

// What the module lacks is named, never read as another verse, and leaves the list as it was.
TEST(Bible, WhatTheModuleLacksIsAnError)
{
    const struct {
        const char* module;
        const char* books;
        const char* references;
        BibleRead::Result result;
        const char* what;
    } cases[] = {
        {"NoSuchBible", "", "", BibleRead::NoModule, "NoSuchBible"},
        {kKjv, "Tobit", "", BibleRead::NoBook, "Tobit"},  // the KJV's versification has no Tobit
        {kKjv, "Psalms,Nowhere", "", BibleRead::NoBook, "Nowhere"},
        {kKjv, "", "John 3:16; Tobit 1:1", BibleRead::NoReference, "Tobit 1:1"},
        {kKjv, "", "John 30:1", BibleRead::NoReference, "John 30:1"},  // the library would go on into Acts
        {kKjv, "", "John 3:37", BibleRead::NoReference, "John 3:37"},
        {kKjv, "", "Mal 4:7", BibleRead::NoReference, "Mal 4:7"},      // ... or into Matthew
        {kKjv, "", "John 3:16-99", BibleRead::NoReference, "John 3:16-99"},
        {kKjv, "", "gibberish", BibleRead::NoReference, "gibberish"},
    };
    for (const auto& c : cases) {
        VerseArray verses;
        verses.Add({CString("kept"), CString("as it was")});
        const BibleRead read = ReadBible(c.module, verses, c.books, c.references);
        EXPECT_EQ(read.result, c.result) << c.references;
        EXPECT_EQ(read.what, c.what);
        ASSERT_EQ(verses.GetSize(), 1) << c.references;
        EXPECT_EQ(verses[0].reference.str(), "kept");
    }
}

TEST(Bible, ListsTheInstalledBibles)
{
    const std::vector<BibleModule> bibles = ListBibles();
    bool bKjv = false;
    for (const BibleModule& b : bibles) {
        if (b.name == kKjv) {
            bKjv = true;
            EXPECT_EQ(b.language, "en");
            EXPECT_EQ(b.description, "King James Version");
        }
    }
    EXPECT_TRUE(bKjv);
}

} // namespace
