/*
 * Turns a library root, a meeting's id and a track name into paths. The folder path is the base of
 * the record and audio paths, and only audio names are checked, because they come from the
 * record's contents.
 */
#include "Meetings/Repository/MeetingLibraryLayout.h"

#include "Core/Uuid.h"
#include "Platform/StandardLocations.h"

#include <QFileInfo>

namespace korvel {

QString defaultMeetingLibraryDirectory() { return applicationSupportDirectory() + QStringLiteral("/Meetings"); }

QString meetingFolderPath(const QString& root, const QUuid& id) { return root + QLatin1Char('/') + uuidString(id); }

QString meetingRecordPath(const QString& root, const QUuid& id)
{
    return meetingFolderPath(root, id) + QLatin1Char('/') + kMeetingRecordFileName;
}

bool isValidTrackName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty() || *name == QStringLiteral(".") || *name == QStringLiteral(".."))
        return false;
    // NUL would cut the path short in every system call, so "..\0x" would name the parent.
    for (const QChar c : *name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0))
            return false;
    }
    // Finally, Qt must also see the whole name as one path component.
    return QFileInfo(*name).fileName() == *name;
}

std::optional<QString> meetingAudioPath(const QString& root, const std::optional<QString>& name, const QUuid& id)
{
    // "mic.caf" gives root/ID/mic.caf, while "../mic.caf" gives nullopt.
    if (!isValidTrackName(name))
        return std::nullopt;
    return meetingFolderPath(root, id) + QLatin1Char('/') + *name;
}

} // namespace korvel
