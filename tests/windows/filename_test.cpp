// File names the file dialog refuses: one with a line break, which the settings file, one line a
// value, could not give back whole.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

const char kRefused[] =
    "Tumo cannot use this file, because its name or the name of its folder holds a line break: tumo.ini "
    "could not remember it.\n\nRename the file or the folder, or choose another file.";
const char kEditor[] = "Verses File Setup";

enum class Where { MainOpen, EditorOpen, EditorSaveAs, AddFromFileOpen };

struct LineBreakCase {
    const char* name;
    Where where;
    const char* refused;  // the name chosen first, in the working directory
};
void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.name; }

class LineBreakTest : public WindowTest, public ::testing::WithParamInterface<LineBreakCase> {
protected:
    // The dialog is answered with the refused name, then, once the message is shown, with `good`.
    void Choose(const std::string& good)
    {
        desktop.ExpectFileDialog(CString(Path(GetParam().refused)));
        desktop.ExpectBox(kRefused);
        desktop.ExpectFileDialog(CString(good));
    }
};

// Refused with the reason, the dialog comes back in the folder the user was in, and the name
// chosen then is the one taken: nothing of the refused name is kept.
TEST_P(LineBreakTest, IsRefusedSayingWhyAndTheNextNameIsTaken)
{
    const LineBreakCase& c = GetParam();
    const std::string good = WriteVerses("good.tum", {{"Good 1", "g"}});
    const std::string saved = Path("saved.tum");
    RunMain([&](HWND main) {
        if (c.where == Where::MainOpen) {
            Choose(good);
            driver::MenuCommand(main, "&File", "Open");
            EXPECT_EQ(driver::Text(main, IDC_FILENAME), good);
            Quit(main, false);
            return;
        }
        desktop.OnDialog(kEditor, [&](HWND editor) {
            switch (c.where) {
            case Where::EditorOpen:
                Choose(good);
                driver::MenuCommand(editor, "File", "Open");
                EXPECT_EQ(driver::Text(editor, IDC_FILENAME), good);
                EXPECT_EQ(driver::ListItems(editor, IDC_VERSE_LIST), std::vector<std::string>{"Good 1"});
                break;
            case Where::EditorSaveAs:
                driver::Type(editor, IDC_REFERENCE, "New");
                driver::Type(editor, IDC_VERSE_TEXT, "n");
                driver::Click(editor, IDC_ADD);
                Choose(saved);
                desktop.ExpectBox(CString(saved + "\nsaved successfully."));
                driver::MenuCommand(editor, "File", "Save As");
                EXPECT_EQ(driver::Text(editor, IDC_FILENAME), saved);
                break;
            case Where::AddFromFileOpen:
                desktop.OnDialog("Add From File", [&](HWND h) {
                    Choose(good);
                    driver::MenuCommand(h, "File", "Open");
                    EXPECT_EQ(driver::Caption(h), good);
                    EXPECT_EQ(driver::ListItems(h, IDC_SOURCE_LIST), std::vector<std::string>{"Good 1"});
                    driver::Click(h, IDCANCEL);
                });
                driver::MenuCommand(editor, "File", "Add From File");
                break;
            case Where::MainOpen: break;
            }
            driver::Click(editor, IDC_CLOSE);
        });
        driver::MenuCommand(main, "&File", "Setup");
        Quit(main, false);
    });
    ASSERT_EQ(desktop.fileDialogs.size(), 2u);
    EXPECT_EQ(desktop.fileDialogs[1].fileName, CString(Path(""))) << "the dialog comes back in its folder";
    EXPECT_EQ(desktop.boxes.front().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(Exists(c.refused));
    if (c.where == Where::MainOpen) {
        EXPECT_EQ(Setting("FileName"), good);
    }
    if (c.where == Where::EditorSaveAs) {
        EXPECT_EQ(ReadVerseFileBack(saved).verses, (std::vector<TestVerse>{{"New", "n"}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    FileDialog, LineBreakTest,
    ::testing::Values(LineBreakCase{"MainOpenLineFeed", Where::MainOpen, "two\nlines.tum"},
                      LineBreakCase{"MainOpenCarriageReturn", Where::MainOpen, "two\rlines.tum"},
                      LineBreakCase{"EditorOpenLineFeed", Where::EditorOpen, "two\nlines.tum"},
                      LineBreakCase{"EditorSaveAsCarriageReturn", Where::EditorSaveAs, "two\rlines.tum"},
                      LineBreakCase{"EditorSaveAsLineFeedAtTheEnd", Where::EditorSaveAs, "name.tum\n"},
                      LineBreakCase{"AddFromFileOpenCarriageReturn", Where::AddFromFileOpen, "two\rlines.tum"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancelled after the refusal, Open leaves the main window and the settings as they were.
TEST_F(WindowTest, ARefusedNameThenCancelRemembersNothing)
{
    RunMain([&](HWND main) {
        desktop.ExpectFileDialog(CString(Path("two\nlines.tum")));
        desktop.ExpectBox(kRefused);
        desktop.ExpectFileDialog(std::nullopt);
        driver::MenuCommand(main, "&File", "Open");
        EXPECT_EQ(driver::Text(main, IDC_FILENAME), "");
        Quit(main, false);
    });
    EXPECT_FALSE(Exists("tumo.ini"));
}

} // namespace
