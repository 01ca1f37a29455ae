#pragma once
// Naming and writing the file that a meeting's notes are exported to.

#include "Meetings/Model/MeetingRecord.h"

#include <QString>

namespace korvel {

// The file name proposed in the save dialog: the meeting's title ("Meeting" when it is
// empty) with ".md". The title comes from a calendar, so the name is made safe to join
// to the chosen folder: "/" becomes "-", control characters become spaces, leading dots
// and surrounding spaces are dropped, and it is cut to what a file system accepts.
QString proposedNotesExportFileName(const QString& title);
// That name in the user's documents folder, or in the home folder when there is no documents
// folder on disk.
QString proposedNotesExportPath(const QString& title);

// True when the notes go out as plain text: the path's extension is "txt" in any case.
// Every other name, with or without an extension, gets Markdown.
bool exportsNotesAsPlainText(const QString& path);

// Writes the notes with the transcript to `path` atomically: plain text for ".txt",
// Markdown otherwise. Throws KorvelError with the system's reason.
void writeMeetingNotesExport(const MeetingRecord& record, const QString& path, bool attribution);

} // namespace korvel
