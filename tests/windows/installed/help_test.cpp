// File > Help of an installed program: the page in the working directory comes first, the one
// installed beside the program next; a document found in neither place is not opened.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/shell.h"
#include "tests/support/driver.h"
#include "tests/windows/fixture.h"

namespace {

const std::filesystem::path kInstalledPage = std::filesystem::path(TUMO_TEST_PREFIX) / "share/tumo/help/tumo.htm";

class InstalledHelpTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InstalledHelpTest, OpensTheNearestPage)
{
    const bool ownPage = GetParam();
    ASSERT_TRUE(std::filesystem::exists(kInstalledPage));
    if (ownPage) {
        std::filesystem::create_directories(m_dir / "help");
        WriteFile("help/tumo.htm", "<html><body>this folder's help</body></html>");
    }
    RunMain([&](HWND h) {
        driver::MenuCommand(h, "&File", "Help");
        EXPECT_TRUE(desktop.boxes.empty());
        Quit(h, false);
    });
    ASSERT_EQ(desktop.openedDocuments.size(), 1u);
    EXPECT_EQ(std::filesystem::path(desktop.openedDocuments[0].c_str()),
              ownPage ? m_dir / "help" / "tumo.htm" : kInstalledPage);
}

INSTANTIATE_TEST_SUITE_P(Installed, InstalledHelpTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OwnFolderFirst" : "InstalledPage"; });

class InstalledDocumentTest : public WindowTest, public ::testing::WithParamInterface<const char*> {};

// Neither here nor installed: not found; the installed data folder and its folders are no documents.
TEST_P(InstalledDocumentTest, FoundNowhere)
{
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteA(nullptr, "open", GetParam(), nullptr, nullptr, SW_SHOWMAXIMIZED));
    EXPECT_EQ(result, SE_ERR_FNF);
    EXPECT_TRUE(desktop.openedDocuments.empty());
}

INSTANTIATE_TEST_SUITE_P(Installed, InstalledDocumentTest, ::testing::Values("help\\missing.htm", "", "help\\"));

} // namespace
