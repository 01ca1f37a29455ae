/*
 * Shows a folder dialog without blocking the caller and passes the chosen path, or none when the
 * user cancels, to the callback later.
 */
#include "Platform/Calendar/FolderChooser.h"

#include <QDir>
#include <QFileDialog>

namespace korvel {

void DialogFolderChooser::chooseFolder(const QString& title, const QString& startPath,
                                       std::function<void(std::optional<QString>)> done)
{
    // The dialog does not exist yet when the start path is missing; open at its nearest parent.
    QString start = startPath;
    // If /a/b/c and /a/b are missing, this climbs to /a; the root check ends the loop in any case.
    while (!start.isEmpty() && !QDir(start).exists() && start != QDir::rootPath())
        start = QFileInfo(start).absolutePath();
    auto* dialog = new QFileDialog(nullptr, title, start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // Nothing else keeps the dialog, so it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            done(chosen.first());
        else
            done(std::nullopt);
    });
    dialog->open();
}

} // namespace korvel
