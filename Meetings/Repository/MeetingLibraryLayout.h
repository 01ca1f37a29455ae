#pragma once
// Where a meeting's files lie inside the meeting library: one folder per meeting,
// named after its upper-case id, holding "meeting.json" and the track files.

#include "Meetings/Model/MeetingRecord.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// Prefix of the transient folder that holds a meeting's audio on its way to the Trash.
inline const QString kRecordingHoldingFolderPrefix = QStringLiteral("Recording-");
inline const QString kTrackFileExtension = QStringLiteral("caf");

// "Meetings" in the application support folder (created on demand); throws KorvelError
// when the application support folder cannot be created.
QString defaultMeetingLibraryDirectory();

QString meetingFolderPath(const QString& root, const QUuid& id);
QString meetingRecordPath(const QString& root, const QUuid& id);

// A track name read from a record may only name a file directly inside the meeting's
// folder: present, not empty, not "." or "..", without "/", "\" or NUL.
bool isValidTrackName(const std::optional<QString>& name);

// root/ID/name for a valid track name; nullopt otherwise. The file need not exist.
std::optional<QString> meetingAudioPath(const QString& root, const std::optional<QString>& name, const QUuid& id);

} // namespace korvel
