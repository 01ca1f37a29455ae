/*
 * Shows a save dialog without blocking: the dialog is set up from the proposed path and opened,
 * and its finished signal later carries the answer to the callback.
 */
#include "Platform/FileChooser/SaveFileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

namespace korvel {

void DialogSaveFileChooser::chooseSaveFile(const QString& title, const QString& proposedPath,
                                           const QStringList& nameFilters,
                                           std::function<void(std::optional<QString>)> done)
{
    const QFileInfo proposed(proposedPath);
    auto* dialog = new QFileDialog(nullptr, title, proposed.absolutePath());
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters);
    dialog->selectFile(proposed.fileName());
    // No pointer to the dialog is kept once this method returns, so it has to delete itself on
    // closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        // An accepted dialog with an empty selection also answers nullopt, which keeps first() off
        // an empty list.
        if (result == QDialog::Accepted && !chosen.isEmpty())
            done(chosen.first());
        else
            done(std::nullopt);
    });
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace korvel
