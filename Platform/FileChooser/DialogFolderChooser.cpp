#include "Platform/FileChooser/DialogFolderChooser.h"

#include "Platform/FileChooser/FileDialogAnswer.h"

#include <QDir>
#include <QFileDialog>

namespace korvel {

void DialogFolderChooser::chooseFolder(const QString& title, const QString& startPath,
                                       std::function<void(std::optional<QString>)> done)
{
    // The dialog does not exist yet when the start path is missing; open at its nearest parent.
    QString start = startPath;
    while (!start.isEmpty() && !QDir(start).exists() && start != QDir::rootPath())
        start = QFileInfo(start).absolutePath();
    auto* dialog = new QFileDialog(nullptr, title, start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    openFileDialog(dialog, std::move(done));
}

} // namespace korvel
