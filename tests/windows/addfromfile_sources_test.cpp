// Add From File over sources that are not verse files: fortune collections, text, CSV and TSV
// files, and the installed Bibles of File > Open Bible...
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

using Strings = std::vector<std::string>;

TEST_F(AddFromFileTest, OpenReadsFortunesTextAndTables)
{
    // The file has no extension, so its entries are named "haiku 1" and "haiku 2". The blank line
    // and the escapes around "The sound" must be gone from the second, and the closing "%" must
    // not start a third.
    WriteFile("haiku", "An old pond\nA frog jumps in\n%\n\n\x1B[1mThe sound\x1B[0m of water\n%\n");
    // One line ends in CR LF and the others in LF; the text shown must not keep the CR.
    WriteFile("list.txt", "John 3:16\nFor God so loved\r\n%\nGen 1:1\nIn the beginning\n");
    WriteFile("sayings.csv", "Ref,Saying\n\"Prov 1:7\",\"The fear of the LORD, knowledge\"\n");
    // This header is recognised in lower case and left out without a question, unlike the one of
    // sayings.csv.
    WriteFile("table.tsv", "reference\ttext\nA 1\tone, two\n");
    const struct {
        const char* name;
        Strings references;
        int view;  // the entry double-clicked
        const char* text;
    } cases[] = {
        {"haiku", {"haiku 1", "haiku 2"}, 1, "The sound of water"},
        {"list.txt", {"John 3:16", "Gen 1:1"}, 0, "For God so loved"},
        {"sayings.csv", {"Prov 1:7"}, 0, "The fear of the LORD, knowledge"},
        {"table.tsv", {"A 1"}, 0, "one, two"},
    };
    // All cases run in one window, so each Open also has to replace the list and the caption of
    // the case before.
    RunAddFromFile([&](HWND h) {
        for (const auto& c : cases) {
            // The first row of sayings.csv is not the usual header: the user is asked.
            if (std::string(c.name) == "sayings.csv")
                desktop.ExpectBox(CString("The first row of " + Path(c.name) +
                                          " reads \"Ref\" and \"Saying\". Is it a header?\n\nYes leaves it out; No "
                                          "takes it as a verse."),
                                  IDYES, CString("Question"));
            Open(h, Path(c.name));
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), c.references) << c.name;
            EXPECT_EQ(driver::Caption(h), Path(c.name));
            ExpectView(h, IDC_SOURCE_LIST, c.view, c.text, c.references[static_cast<size_t>(c.view)]);
        }
        // The request of the last Open.
        const FileDialogRequest& request = desktop.fileDialogs.back();
        ASSERT_EQ(request.filters.size(), 4u);
        EXPECT_EQ(request.filters[0].first, "Verse Files (*.tum)");
        EXPECT_EQ(request.filters[1].first, "Fortune Collections");
        EXPECT_EQ(request.filters[2].first, "Text and CSV Files");
        EXPECT_EQ(request.filters[3].first, "All Files");
        EXPECT_TRUE(request.defaultExt.IsEmpty());  // a fortune file's name is taken as it is
        driver::Click(h, IDCANCEL);
    });
}

// A name without an extension that names no file is the verse file of that name.
TEST_F(AddFromFileTest, ANameWithoutExtensionFindsItsVerseFile)
{
    // Only psalms.tum exists, so the name typed without its extension finds nothing by itself. The
    // caption must show the file that was really opened.
    WriteVerses("psalms.tum", {{"Ps 1:1", "Blessed is the man"}});
    RunAddFromFile([&](HWND h) {
        Open(h, Path("psalms"));
        EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), Strings{"Ps 1:1"});
        EXPECT_EQ(driver::Caption(h), Path("psalms.tum"));
        driver::Click(h, IDCANCEL);
    });
}

TEST_F(AddFromFileTest, ADamagedOrUnknownFileSaysWhyAndChangesNothing)
{
    // Opened first, so that there is a source which a failed Open could spoil.
    const std::string good = WriteVerses("good.tum", {{"Gen 1:1", "In the beginning"}});
    WriteFile("rows.csv", "reference,text\nA 1,one\nB 2\n");
    WriteFile("quote.csv", "A 1,\"one\nB 2,two\n");
    WriteFile("notes", "nothing here\n");
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"rows.csv", "Line 3 of " + Path("rows.csv") + " has a reference but no text. Nothing has been changed."},
        {"quote.csv", "The quote opened on line 1 of " + Path("quote.csv") + " is never closed. Nothing has been changed."},
        {"notes", Path("notes") + " doesn't seem to be a verse file, a fortune collection, or a text or CSV file."},
    };
    RunAddFromFile([&](HWND h) {
        Open(h, good);
        for (const auto& c : cases) {
            desktop.ExpectBox(CString(c.message));
            Open(h, Path(c.name));
            // Checked after every failure: the list and the caption must still be those of
            // good.tum.
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), Strings{"Gen 1:1"}) << c.name;
            EXPECT_EQ(driver::Caption(h), good);
        }
        driver::Click(h, IDCANCEL);
    });
}

#ifdef TUMO_HAVE_SWORD
// Points the SWORD library at a folder of no modules while it lives.
class NoBibles {
public:
    // The old values are saved by the initialisers, before the body overwrites them. HOME is
    // changed as well because SWORD also looks for modules below the home directory.
    explicit NoBibles(const std::string& folder) : m_old(Get("SWORD_PATH")), m_oldHome(Get("HOME"))
    {
        // SWORD reads the descriptions of its modules from mods.d, so an empty one makes a library
        // folder without Bibles.
        std::system(("mkdir -p '" + folder + "/mods.d'").c_str());
        setenv("SWORD_PATH", folder.c_str(), 1);
        setenv("HOME", folder.c_str(), 1);
    }
    // Runs also when a failed assertion leaves the test early, so the tests after it find the
    // environment as it was.
    ~NoBibles()
    {
        Restore("SWORD_PATH", m_old);
        Restore("HOME", m_oldHome);
    }

private:
    // Gives nullopt for a variable that is not set, which is not the same as one set to nothing.
    // The value is copied because a later setenv can invalidate the pointer from getenv.
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        // A variable that was not set before is removed again, not left behind empty.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_old, m_oldHome;
};

TEST_F(AddFromFileTest, OpenBibleFillsTheSourceWithTheWholeBible)
{
    // Needs the module engKJV2006eb to be installed.
    RunAddFromFile(
        [&](HWND h) {
            desktop.OnDialog("Open Bible", [&](HWND bible) {
                const Strings rows = driver::ListItems(bible, IDC_BIBLE_LIST);
                const auto kjv = std::find(rows.begin(), rows.end(), "King James Version (engKJV2006eb, en)");
                // The row number is worked out from this iterator, so the Bible must have been
                // found first.
                ASSERT_NE(kjv, rows.end());
                EXPECT_FALSE(driver::IsVisible(GetDlgItem(bible, IDC_BIBLE_NONE)));
                driver::SelectListItem(bible, IDC_BIBLE_LIST, static_cast<int>(kjv - rows.begin()));
                driver::Click(bible, IDOK);
            });
            driver::MenuCommand(h, "File", "Open Bible...");
            const Strings refs = driver::ListItems(h, IDC_SOURCE_LIST);
            // Stops here when the count is wrong, since front() needs a list that is not empty.
            ASSERT_EQ(refs.size(), 31102u);
            EXPECT_EQ(refs.front(), "Genesis 1:1");
            EXPECT_EQ(driver::Caption(h), "King James Version");
            EXPECT_EQ(driver::Text(h, IDC_LIST_LABEL), AddLabel(31102));

            // If the reference were missing, find would return the end and the index would be
            // 31102, which the next line rejects.
            const int john = static_cast<int>(std::find(refs.begin(), refs.end(), "John 3:16") - refs.begin());
            ASSERT_LT(john, 31102);
            ExpectView(h, IDC_SOURCE_LIST, john,
                       "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in "
                       "him should not perish, but have everlasting life.",
                       "John 3:16");
            Pick(h, IDC_SOURCE_LIST, {john});
            driver::Click(h, IDC_ADD_SELECTED);
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), Strings{"John 3:16"});

            // "<<" groups verses of the Bible under a description; the search finds its texts.
            driver::Type(h, IDC_DESCRIPTION, "Genesis 1:1-2");
            // Clicked in reverse order on purpose of the selection: the group still gets the typed
            // description as its one entry.
            Pick(h, IDC_SOURCE_LIST, {1, 0});
            driver::Click(h, IDC_ADD_GROUPED);
            EXPECT_EQ(driver::ListItems(h, IDC_ADD_LIST), (Strings{"John 3:16", "Genesis 1:1-2"}));
            // Typed in capitals, while the verses have it in mixed case, so the search must ignore
            // case. The results come in the order of the Bible.
            driver::Type(h, IDC_SEARCH_TEXT, "ONLY BEGOTTEN SON");
            desktop.OnDialog("Search Results", [&](HWND results) {
                EXPECT_EQ(driver::ListItems(results, IDC_RESULTS_LIST),
                          (Strings{"John 1:18", "John 3:16", "John 3:18", "Hebrews 11:17", "I John 4:9"}));
                driver::Click(results, IDC_CLOSE);
            });
            driver::Click(h, IDC_SEARCH);

            // Opened again, the Bible comes from the cache the first Open kept: the same verses.
            const auto cached = std::filesystem::directory_iterator(Path("cache/tumo/bibles"));
            // A default directory_iterator is the end, so this says that the cache folder holds at
            // least one file.
            ASSERT_NE(cached, std::filesystem::directory_iterator());
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // name begins with the module's name.
            EXPECT_EQ(cached->path().filename().string().rfind("engKJV2006eb-", 0), 0u);
            desktop.OnDialog("Open Bible", [&](HWND bible) {
                const Strings rows = driver::ListItems(bible, IDC_BIBLE_LIST);
                const auto kjv = std::find(rows.begin(), rows.end(), "King James Version (engKJV2006eb, en)");
                driver::SelectListItem(bible, IDC_BIBLE_LIST, static_cast<int>(kjv - rows.begin()));
                driver::Click(bible, IDOK);
            });
            driver::MenuCommand(h, "File", "Open Bible...");
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), refs);
            EXPECT_EQ(driver::Caption(h), "King James Version");
            // The lists hold references only; opening a verse shows that the texts came back from
            // the cache too.
            ExpectView(h, IDC_SOURCE_LIST, john,
                       "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in "
                       "him should not perish, but have everlasting life.",
                       "John 3:16");

            // Cancel leaves the source as it was.
            desktop.OnDialog("Open Bible", [&](HWND bible) { driver::Click(bible, IDCANCEL); });
            driver::MenuCommand(h, "File", "Open Bible...");
            EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST).size(), 31102u);

            // Two entries wait in the add list, so Cancel asks about them first, and No closes the
            // window without adding them.
            desktop.ExpectBox("Add verses?", IDNO, CString("Question"));
            driver::Click(h, IDCANCEL);
        });
}

TEST_F(AddFromFileTest, OpenBibleWithNoneInstalledSaysWhereBiblesComeFrom)
{
    // Set up before the window runs and kept until the test ends, so the library finds no modules
    // when Open Bible looks for them.
    const NoBibles none(Path("sword"));
    RunAddFromFile([&](HWND h) {
        desktop.OnDialog("Open Bible", [&](HWND bible) {
            EXPECT_TRUE(driver::ListItems(bible, IDC_BIBLE_LIST).empty());
            EXPECT_TRUE(driver::IsVisible(GetDlgItem(bible, IDC_BIBLE_NONE)));
            const std::string text = driver::Text(bible, IDC_BIBLE_NONE);
            for (const char* what : {"sword-text-kjv", "sword-text-web", "sword-text-sparv", "BibleTime", "installmgr"})
                EXPECT_NE(text.find(what), std::string::npos) << what;
            // With no Bible to choose, OK must be disabled and Cancel is the way out.
            EXPECT_FALSE(driver::IsEnabled(bible, IDOK));
            driver::SavePng(bible, "openbible-none");
            driver::Click(bible, IDCANCEL);
        });
        driver::MenuCommand(h, "File", "Open Bible...");
        // After Cancel the window is as it was at the start: no source, and its own title as the
        // caption.
        EXPECT_TRUE(driver::ListItems(h, IDC_SOURCE_LIST).empty());
        EXPECT_EQ(driver::Caption(h), "Add From File");
        driver::Click(h, IDCANCEL);
    });
}
#endif

} // namespace
