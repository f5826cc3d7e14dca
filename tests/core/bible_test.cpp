// The Bible reader over the Bibles Debian ships for the SWORD library (sword-text-kjv and
// sword-text-web, which the build's dependencies install).
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/bible/bible.h"

namespace {

constexpr char kKjv[] = "engKJV2006eb";
constexpr char kWeb[] = "engWEB2015eb";

struct VerseCase {
    const char* module;
    const char* asked;
    const char* reference;
    const char* text;
};

// Each raw entry holds Strong's numbers; Psalms 23:1 a psalm title, John 3:16 of the KJV a
// paragraph mark, John 3:16 and Matthew 1:1 of the WEB a footnote between two words, and
// Revelation 22:21 of the WEB the glossary that follows the last verse.
const VerseCase kVerses[] = {
    {kKjv, "Genesis 1:1", "Genesis 1:1", "In the beginning God created the heaven and the earth."},
    {kKjv, "Psalms 23:1", "Psalms 23:1", "The LORD is my shepherd; I shall not want."},
    {kKjv, "John 3:16", "John 3:16",
     "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
     "perish, but have everlasting life."},
    {kKjv, "Jude 1:25", "Jude 1:25",
     "To the only wise God our Saviour, be glory and majesty, dominion and power, both now and ever. Amen."},
    {kKjv, "Revelation 22:21", "Revelation of John 22:21", "The grace of our Lord Jesus Christ be with you all. Amen."},
    {kWeb, "Genesis 1:1", "Genesis 1:1", "In the beginning, God created the heavens and the earth."},
    {kWeb, "Psalms 23:1", "Psalms 23:1", "Yahweh is my shepherd; I shall lack nothing."},
    {kWeb, "John 3:16", "John 3:16",
     "For God so loved the world, that he gave his only born Son, that whoever believes in him should not perish, "
     "but have eternal life."},
    {kWeb, "Matt 1:1", "Matthew 1:1", "The book of the genealogy of Jesus Christ, the son of David, the son of Abraham."},
    {kWeb, "Jude 1:25", "Jude 1:25",
     "to God our Savior, who alone is wise, be glory and majesty, dominion and power, both now and forever. Amen."},
    {kWeb, "Rev 22:21", "Revelation of John 22:21", "The grace of the Lord Jesus Christ be with all the saints. Amen."},
};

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
