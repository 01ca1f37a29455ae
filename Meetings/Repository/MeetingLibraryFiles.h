#pragma once
// The meeting library's file operations, run one at a time by MeetingRepository: it
// owns the revision guard and the set of trashed meetings, so it is not thread-safe.

#include "Meetings/Model/MeetingRecord.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace korvel {

struct MeetingLibraryLoadResult {
    QList<MeetingRecord> records; // newest first
    QStringList messages;         // about meetings that could not be opened or repaired
};

class MeetingLibraryFiles {
public:
    // Moves a file or folder to the Trash; throws on failure.
    using TrashItem = std::function<void(const QString& path)>;

    MeetingLibraryFiles(QString directory, TrashItem trashItem);

    const QString& directory() const { return m_directory; }

    // Creates the meeting's folder (and the library's), readable by the owner alone, and
    // returns its path. Throws Failure<MeetingRepositoryError>::noSuchMeeting for a trashed
    // meeting.
    QString prepare(const QUuid& id);
    // Reads every meeting, turning the ones that were recording into interrupted ones and
    // the ones whose analysis was cut off into recorded ones (ready when they kept notes);
    // logs each it cannot open with its folder and why, takes group and other access from
    // folders and files an earlier version made, and removes the temporaries a save cut off
    // left beside a record. Throws only when the library folder cannot be listed.
    MeetingLibraryLoadResult load();
    // Writes the record unless the meeting was trashed or a newer revision was written.
    void save(const MeetingRecord& record, qint64 revision);
    // Moves the meeting's folder to the Trash; later saves of it are ignored.
    void trash(const QUuid& id, qint64 revision);
    // Moves the record's tracks to the Trash and returns the record without them. On
    // failure every moved file and the previous record are put back.
    MeetingRecord trashAudio(const MeetingRecord& record, qint64 revision);

private:
    bool isStale(const QUuid& id, qint64 revision) const;
    QString trackPath(const std::optional<QString>& name, const QUuid& id) const;
    void repair(MeetingRecord& record) const;

    QString m_directory;
    QHash<QUuid, qint64> m_revisions; // of the last write of each meeting in this process
    QSet<QUuid> m_deletedIDs;
    TrashItem m_trashItem;
};

} // namespace korvel
