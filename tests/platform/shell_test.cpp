// Opening documents and popup menus, on the scripted desktop.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/shell.h"
#include "tests/platform/probe.h"
#include "tests/support/driver.h"

namespace {

// A row is checked against two functions: ShellExecuteA must return failure (or more than 32), and
// ShellDocumentPath must give opened. A null opened means an empty path and no request to the
// desktop.
struct OpenCase {
    const char* name;
    const char* file;         // as the program passes it
    const char* onDisk;       // the file made beforehand (UTF-8 name), null: none
    bool openSucceeds;        // what the desktop's OpenDocument answers
    const char* opened;       // path handed to OpenDocument, relative to the working directory
    std::intptr_t failure;    // what ShellExecuteA returns, 0: success (above 32)
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// The missing file has openSucceeds true, so its SE_ERR_FNF cannot come from the desktop's answer.
// DesktopCannotOpenIt has both a path and an error, because the desktop is asked first and then
// refuses.
const OpenCase kOpenCases[] = {
    {"MissingFileOpensNothing", "missing.htm", nullptr, true, nullptr, SE_ERR_FNF},
    {"ExistingFileGoesByItsAbsolutePath", "page.htm", "page.htm", true, "page.htm", 0},
    {"BackslashesAreFolders", "help\\tumo.htm", "help/tumo.htm", true, "help/tumo.htm", 0},
    {"LatinName", "vers\u00e9.htm", "vers\u00e9.htm", true, "vers\u00e9.htm", 0},
    {"GreekNameInAHebrewFolder", "\u05e2\\\u03bb\u03cc\u03b3\u03bf\u03c2.htm", "\u05e2/\u03bb\u03cc\u03b3\u03bf\u03c2.htm", true,
     "\u05e2/\u03bb\u03cc\u03b3\u03bf\u03c2.htm", 0},
    {"DesktopCannotOpenIt", "page.htm", "page.htm", false, "page.htm", SE_ERR_NOASSOC},
};

class ShellExecuteTest : public PlatformTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ShellExecuteTest, Open)
{
    const OpenCase& c = GetParam();
    // The file has to exist before the call. Its name is written with forward slashes even where
    // the program passes backslashes.
    if (c.onDisk)
        WriteFile(c.onDisk);
    desktop.openDocumentSucceeds = c.openSucceeds;
    // The returned handle is really a number, with values up to 32 being error codes, so it is
    // compared as an integer.
    const auto result = reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", c.file, nullptr, nullptr, SW_SHOWMAXIMIZED));
    if (c.failure)
        EXPECT_EQ(result, c.failure);
    else
        EXPECT_GT(result, 32);
    if (c.opened) {
        const std::string expected = env.dir.string() + "/" + c.opened;
        // Comparing with a list of one also proves that the desktop was asked exactly once.
        EXPECT_EQ(desktop.openedDocuments, std::vector<CString>{CString(expected)});
        EXPECT_EQ(ShellDocumentPath(c.file), CString(expected));
    } else {
        EXPECT_TRUE(desktop.openedDocuments.empty());
        EXPECT_EQ(ShellDocumentPath(c.file), CString());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShellExecuteTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- popup menus ----

constexpr UINT ID_FIRST = 3101, ID_SECOND = 3102, ID_THIRD = 3103;

// The value returned at once and the command posted later are separate expectations, since
// TPM_RETURNCMD moves the choice from the second to the first.
struct MenuCase {
    const char* name;
    const char* choose;  // "": dismissed
    UINT flags;
    BOOL returned;
    UINT posted;         // the command that arrives afterwards, 0: none
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Choosing "Third" without TPM_RETURNCMD returns TRUE and posts 3103. Choosing "First" with it
// returns 3101 itself and posts nothing.
const MenuCase kMenuCases[] = {
    {"ChosenItemArrivesAfterwards", "Third", TPM_LEFTALIGN, TRUE, ID_THIRD},
    {"DismissedSendsNothing", "", TPM_LEFTALIGN, FALSE, 0},
    {"ReturnCmdGivesTheCommandAndPostsNothing", "First", TPM_RETURNCMD, static_cast<BOOL>(ID_FIRST), 0},
};

class PopupMenuTest : public PlatformTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PopupMenuTest, Track)
{
    const MenuCase& c = GetParam();
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_FIRST, "First");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING | MF_GRAYED, ID_SECOND, "Second");
        EXPECT_TRUE(menu.AppendMenu(MF_STRING | MF_CHECKED, ID_THIRD, "Third"));

        // The answer must be queued before tracking starts, because the scripted desktop takes it
        // during the call and fails the test if none is waiting.
        desktop.ExpectMenu(c.choose);
        // Drops commands recorded while the dialog opened, so the checks below see the menu's
        // alone.
        dlg.commands.clear();
        EXPECT_EQ(menu.TrackPopupMenu(c.flags, 10, 20, CWnd::FromHandle(h)), c.returned);
        EXPECT_TRUE(dlg.commands.empty()) << "nothing arrives while the menu is tracked";

        // The size assertions stop the test body here, before an index could run past the end.
        ASSERT_EQ(desktop.menus.size(), 1u);
        const std::vector<MenuItem>& items = desktop.menus[0];
        ASSERT_EQ(items.size(), 4u);
        // The separator was appended without an id or text and must reach the desktop as id 0 with
        // an empty string. It still takes a place in the list, so four entries are expected.
        const UINT ids[] = {ID_FIRST, 0, ID_SECOND, ID_THIRD};
        const char* texts[] = {"First", "", "Second", "Third"};
        const UINT flags[] = {MF_STRING, MF_SEPARATOR, MF_STRING | MF_GRAYED, MF_STRING | MF_CHECKED};
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(items[i].id, ids[i]);
            EXPECT_EQ(items[i].text, texts[i]);
            EXPECT_EQ(items[i].flags, flags[i]);
        }

        // The chosen command is posted, so it reaches the dialog once events are processed.
        driver::Process();
        // For "Third" this becomes the single entry {3103, 0, 0}. In the other rows it stays
        // empty, which proves that nothing was posted.
        std::vector<CProbeDlg::Command> expected;
        if (c.posted)
            expected.push_back({c.posted, 0, 0});
        EXPECT_EQ(dlg.commands, expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Choices, PopupMenuTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PopupMenuOwnerTest = PlatformTest;

TEST_F(PopupMenuOwnerTest, ACommandNoWindowTakesReachesTheApplication)
{
    CProbeDlg dlg;
    Run(dlg, [&](HWND h) {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_HELP, "Help");
        desktop.ExpectMenu("Help");
        menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, CWnd::FromHandle(h));
        // The command must still be waiting here. If it were sent directly, the application would
        // already have recorded it.
        EXPECT_TRUE(app.commands.empty());
        driver::Process();
        EXPECT_EQ(app.commands, std::vector<std::string>{"help"});
    });
}

// No answer is queued on purpose: if the call got as far as the desktop, the menu would be
// recorded and reported as unexpected.
TEST_F(PopupMenuOwnerTest, NoOwnerNoMenu)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_FIRST, "First");
    EXPECT_FALSE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, nullptr));
    EXPECT_TRUE(desktop.menus.empty());
}

} // namespace
