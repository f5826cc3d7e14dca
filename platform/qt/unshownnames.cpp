#include "platform/qt/unshownnames.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>

#include <dirent.h>

#include "platform/base/codepage.h"
#include "platform/base/translate.h"

namespace {

// How many entries of the folder have names that are not UTF-8.
int CountUnshown(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    int n = 0;
    while (const dirent* entry = ::readdir(dir))
        n += !IsUtf8(entry->d_name);
    ::closedir(dir);
    return n;
}

} // namespace

void AddUnshownNamesNote(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;  // a dialog of the desktop's own, which draws its own list
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("unshownNamesNote"));
    note->setWordWrap(true);
    grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    const auto update = [note](const QString& folder) {
        const int n = CountUnshown(folder);
        note->setVisible(n > 0);
        note->setText(QString::fromUtf8(
            TrNF("%d name in this folder is not in UTF-8, so it cannot be shown here. Rename it in UTF-8 to choose it.",
                 "%d names in this folder are not in UTF-8, so they cannot be shown here. "
                 "Rename them in UTF-8 to choose them.",
                 n, n)
                .c_str()));
    };
    // The list's model follows every way the folder changes: a click, a typed path, a program.
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::rootPathChanged, note, update);
    else
        QObject::connect(&dialog, &QFileDialog::directoryEntered, note, update);
    update(dialog.directory().absolutePath());
}
