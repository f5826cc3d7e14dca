// The Bible reader over the Bibles Debian ships for the SWORD library (sword-text-kjv and
// sword-text-web, which the build's dependencies install).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/bible/bible.h"
#include "core/versefile.h"
#include "tests/core/bible_verses.h"

namespace {

TEST(Bible, VersesComeAsPlainText)
{
    for (const VerseCase& c : kVerses) {
        VerseArray verses;
        // An empty book list with a reference reads that verse alone. The reference comes back
        // with the book's full name, so "Matt 1:1" is asked for and "Matthew 1:1" expected.
        const BibleRead read = ReadBible(c.module, verses, "", c.asked);
        ASSERT_EQ(read.result, BibleRead::Ok) << c.module << " " << c.asked;
        // Stops the test on a wrong size, since the lines below index the first verse.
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
        // Without books and references the whole module is read, in its own order of books; both
        // Bibles begin with Genesis and end with Revelation.
        const BibleRead read = ReadBible(c.module, verses);
        ASSERT_EQ(read.result, BibleRead::Ok) << c.module;
        EXPECT_EQ(read.description, c.description);
        ASSERT_EQ(verses.GetSize(), c.count) << c.module;
        EXPECT_EQ(verses[0].reference.str(), "Genesis 1:1");
        EXPECT_EQ(verses[verses.GetSize() - 1].reference.str(), "Revelation of John 22:21");
        for (int i = 0; i < verses.GetSize(); ++i) {
            const std::string& text = verses[i].text.str();
            // An empty text must stop the test here, because front() and back() below are
            // undefined on an empty string.
            ASSERT_FALSE(text.empty()) << verses[i].reference.str();
            // No tags, line breaks or blanks at the ends may be left. The paragraph mark is two
            // bytes in UTF-8, so it is searched as a string; in the set of single characters
            // either byte would also match inside other letters.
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
    // The books come first, in the order asked for and not in the Bible's, then the references: 25
    // verses of Jude, 21 of Obadiah and 3 single ones. Obadiah therefore starts at index 25 and
    // John 3:16 at 25 + 21 = 46.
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
    // The last column is the one piece that failed, without its neighbours or the blank before it.
    // A range that runs past the chapter's end is refused whole, not cut to the verses that exist.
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
        // One verse is in the list beforehand. Some rows have a good part ahead of the bad one
        // ("Psalms,Nowhere"), so verses added before the error was found would show as a larger
        // size.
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
    // Other Bibles may be installed as well, so the loop checks the KJV alone, and the flag makes
    // the test fail if the list is empty or lacks it.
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

// Points the library at a copy of the KJV module and the cache at a folder of the test's own.
class BibleCache : public ::testing::Test {
protected:
    // The test changes the time of one of the module's files, so it works on a copy and not on the
    // installed module. The copy keeps the layout below the library's folder: mods.d for the
    // description, modules for the data.
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() / ("tumo-bible-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "sword/mods.d");
        // Only the parent of Data() is made here; copying the module's folder creates the last
        // level itself.
        std::filesystem::create_directories(m_dir / "sword/modules/texts/ztext");
        std::filesystem::copy_file("/usr/share/sword/mods.d/engKJV2006eb.conf", m_dir / "sword/mods.d/engKJV2006eb.conf");
        std::filesystem::copy("/usr/share/sword/modules/texts/ztext/engKJV2006eb", Data());
        setenv("SWORD_PATH", (m_dir / "sword").c_str(), 1);
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        ListBibles();  // the kept view of the library now sees the copy alone
    }
    void TearDown() override
    {
        unsetenv("SWORD_PATH");
        unsetenv("XDG_CACHE_HOME");
        // The library is listed again after the variables are gone, so later tests see the
        // installed Bibles, and before the copy that the kept view pointed to is deleted.
        ListBibles();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path Data() const { return m_dir / "sword/modules/texts/ztext/engKJV2006eb"; }
    // The files now in the test's cache folder, in no set order.
    std::vector<std::filesystem::path> Cached() const
    {
        std::vector<std::filesystem::path> files;
        // With an error code, a folder that does not exist yet gives an empty list instead of an
        // exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "cache/tumo/bibles", error))
            files.push_back(entry.path());
        return files;
    }

    std::filesystem::path m_dir;
};

TEST_F(BibleCache, KeepsTheBibleUntilItsFilesChange)
{
    // The direct read goes past the cache and is the yardstick for the first cached read, which
    // has to fill the cache and still give the same verses.
    VerseArray direct, first;
    ASSERT_EQ(ReadBible(kKjv, direct).result, BibleRead::Ok);
    const BibleRead read = ReadWholeBibleCached(kKjv, first);
    ASSERT_EQ(read.result, BibleRead::Ok);
    EXPECT_EQ(read.description, "King James Version");
    ASSERT_EQ(first.GetSize(), direct.GetSize());
    for (int i = 0; i < direct.GetSize(); ++i) {
        ASSERT_EQ(first[i].reference, direct[i].reference);
        ASSERT_EQ(first[i].text, direct[i].text);
    }
    const std::vector<std::filesystem::path> cached = Cached();
    ASSERT_EQ(cached.size(), 1u);

    // What the cache holds is what the next read gives...
    VerseArray one;
    // The cache is an ordinary verse file, so the test can overwrite it with a text no Bible
    // holds. A second read that gives this single verse can only have come from the cache.
    one.Add({CString("Genesis 1:1"), CString("from the cache")});
    DisplayOptions options;
    ASSERT_EQ(ReplaceVerseFileNative(cached[0].string(), one, options), VerseSave::Saved);
    VerseArray second;
    ASSERT_EQ(ReadWholeBibleCached(kKjv, second).result, BibleRead::Ok);
    ASSERT_EQ(second.GetSize(), 1);
    EXPECT_EQ(second[0].text.str(), "from the cache");

    // ... until the module's files change: then the module is read again, and the old cache goes.
    std::filesystem::last_write_time(Data() / "nt.bzz", std::filesystem::file_time_type::clock::now());
    VerseArray third;
    ASSERT_EQ(ReadWholeBibleCached(kKjv, third).result, BibleRead::Ok);
    // The full count instead of the one planted verse shows that the module itself was read again.
    EXPECT_EQ(third.GetSize(), 31102);
    const std::vector<std::filesystem::path> now = Cached();
    // One file with another name: a change in the module leads to a new cache file, and the
    // outdated one is removed rather than left to pile up.
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], cached[0]);

    // An unknown module gives the same error through the cache as in a direct read.
    VerseArray none;
    EXPECT_EQ(ReadWholeBibleCached("NoSuchBible", none).result, BibleRead::NoModule);
}

} // namespace
