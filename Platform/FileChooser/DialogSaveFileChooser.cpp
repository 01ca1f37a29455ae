/*
 * Builds a save dialog without a parent window from a proposed path, then hands dialog and
 * callback to openFileDialog, so the call returns while the user is still choosing.
 */
#include "Platform/FileChooser/DialogSaveFileChooser.h"

#include "Platform/FileChooser/FileDialogAnswer.h"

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
    // Only the name goes in here, as the folder was set above: "/tmp/out/notes.md" opens
    // "/tmp/out" with "notes.md" filled in.
    dialog->selectFile(proposed.fileName());
    openFileDialog(dialog, std::move(done));
}

} // namespace korvel
