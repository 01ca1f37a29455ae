/*
 * Turns the end of a dialog into a call of the callback, whether the dialog was accepted or
 * cancelled.
 */
#include "Platform/FileChooser/FileDialogAnswer.h"

#include <QFileDialog>

namespace korvel {

void openFileDialog(QFileDialog* dialog, std::function<void(std::optional<QString>)> done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is also the context object, so the connection and the captured callback go away
    // with it.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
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
