#include "platform/qt/unshownnames.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>

#include <filesystem>
#include <fstream>

#include "tests/base/temp_dir.h"

namespace {

// The toolkit leaves a name that is not UTF-8 out of the list; the note under it says how many
// the folder holds, and follows the dialog to another folder.
TEST(UnshownNamesTest, TheNoteCountsTheNamesTheListLeavesOut)
{
    TempDir dir;
    const std::filesystem::path latin = dir.path() / "latin";
    const std::filesystem::path plain = dir.path() / "plain";
    std::filesystem::create_directories(latin / "vieux d\xE9p\xF4t");
    std::filesystem::create_directories(plain);
    for (const char* name : {"caf\xE9.tum", "caf\xC3\xA9.tum", "psalms.tum"})
        std::ofstream(latin / name) << "x";
    std::ofstream(plain / "caf\xC3\xA9.tum") << "x";

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(QString::fromStdString(plain.string()));
    AddUnshownNamesNote(dialog);
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("unshownNamesNote"));
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(&dialog)) << "every name is shown";

    dialog.setDirectory(QString::fromStdString(latin.string()));
    EXPECT_TRUE(note->isVisibleTo(&dialog));
    EXPECT_EQ(note->text().toStdString(),
              "2 names in this folder are not in UTF-8, so they cannot be shown here. Rename them in UTF-8 to choose them.");

    dialog.setDirectory(QString::fromStdString(plain.string()));
    EXPECT_FALSE(note->isVisibleTo(&dialog));
}

} // namespace
