// Nested modal windows: main window, editor, Add From File, Search Results, and the timed pop-up
// over them all.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/addfromfile.h"

namespace {

const std::vector<TestVerse> kSource = {{"Gen 1:3", "Let there be light"}, {"Gen 1:4", "And God saw the light"}};
const std::vector<TestVerse> kOther = {{"Ps 23:1", "The LORD is my shepherd"}};

// Each window of the chain main window, editor, Add From File, Search Results is owned by the one
// it was opened from, which is disabled while it runs and enabled again when it ends; the
// display's tick still brings its pop-up, beside the window in use, which stays enabled.
TEST_F(AddFromFileTest, EachNestedWindowDisablesTheOneBelowUntilItEnds)
{
    constexpr unsigned kMinute = 60000;
    const std::string source = WriteVerses("source.tum", kSource);
    WriteSettings(WriteVerses("display.tum", kOther, false, "1"), "0");
    const auto enabled = [](HWND h) { return driver::Window(h)->isEnabled(); };
    RunMain([&](HWND main) {
        desktop.OnDialog("Verses File Setup", [&](HWND editor) {
            EXPECT_EQ(GetWindow(editor, GW_OWNER), main);
            EXPECT_FALSE(enabled(main));
            EXPECT_TRUE(enabled(editor));
            AddFromFile(editor, [&](HWND h) {
                EXPECT_EQ(GetWindow(h, GW_OWNER), editor);
                EXPECT_FALSE(enabled(editor));
                EXPECT_FALSE(enabled(main));
                EXPECT_TRUE(enabled(h));
                // The editor cannot be closed under the window.
                QTest::mouseClick(driver::Widget(editor, IDC_CLOSE), Qt::LeftButton);
                QTest::keyClick(driver::Window(editor), Qt::Key_Escape);
                EXPECT_TRUE(driver::IsVisible(editor));

                Open(h, source);
                EXPECT_EQ(desktop.fileDialogOwners.back(), h) << "the file dialog belongs to the window";
                desktop.OnDialog("Search Results", [&](HWND results) {
                    EXPECT_EQ(GetWindow(results, GW_OWNER), h);
                    EXPECT_FALSE(enabled(h));
                    EXPECT_FALSE(enabled(editor));
                    EXPECT_TRUE(enabled(results));
                    NextPopup([&](HWND popup) {
                        EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
                        EXPECT_TRUE(enabled(results));
                        EXPECT_FALSE(enabled(h));
                        EXPECT_TRUE(enabled(popup));
                    });
                    desktop.Advance(kMinute);
                    EXPECT_EQ(shown.size(), 1u) << "the tick's pop-up came";
                    EXPECT_TRUE(enabled(results));
                    EXPECT_FALSE(enabled(h));
                    driver::Click(results, IDC_CLOSE);
                });
                driver::Type(h, IDC_SEARCH_TEXT, "light");
                driver::Click(h, IDC_SEARCH);
                EXPECT_TRUE(enabled(h));
                EXPECT_FALSE(enabled(editor));
                driver::Click(h, IDCANCEL);
            });
            EXPECT_TRUE(enabled(editor));
            EXPECT_FALSE(enabled(main));
            driver::Click(editor, IDC_CLOSE);
        });
        driver::MenuCommand(main, "&File", "Setup");
        EXPECT_TRUE(enabled(main));
        Quit(main, true);
    });
    EXPECT_EQ(desktop.dialogsOpened, (std::vector<CString>{"Tumo (Version 1.0)", "Verses File Setup", "Add From File",
                                                           "Search Results", "Tumo"}));
}

} // namespace
