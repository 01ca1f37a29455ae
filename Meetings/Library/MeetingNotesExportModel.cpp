/*
 * Proposes a file for a meeting's notes and hands the chosen file to the store, looking the
 * meeting up afresh each time because it may be gone.
 */
#include "Meetings/Library/MeetingNotesExportModel.h"

#include "Meetings/Export/MeetingNotesExportFile.h"

#include <QDir>
#include <QStandardPaths>

namespace korvel {

QUrl MeetingNotesExportModel::proposedFile() const
{
    const MeetingRecord* found = meeting();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QUrl::fromLocalFile(folder + QLatin1Char('/') + proposedNotesExportFileName(found ? found->event.title : QString()));
}

void MeetingNotesExportModel::exportTo(const QUrl& file)
{
    const MeetingRecord* found = meeting();
    if (!found || !file.isLocalFile())
        return;
    // The copy stays intact even if the store's own entry changes during the export.
    const MeetingRecord copy = *found;
    store()->exportNotes(copy, file.toLocalFile());
}

} // namespace korvel
