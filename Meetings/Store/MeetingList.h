#pragma once
// The saved meetings as the views list and edit them: the records, deletion, export, topics,
// speaker names and spelling fixes.

#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace korvel {

class MeetingList : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    using QObject::QObject;

    // The saved meetings, newest first, with the one recording.
    virtual const QList<MeetingRecord>& records() const = 0;
    // The records of `event`, in list order: those whose event matches it, and those that
    // match none of `calendarEvents` while exactly one of them has their calendar, occurrence
    // start and title and matches `event` (the calendar gave the event new identifiers).
    QList<MeetingRecord> records(const MeetingEventContext& event, const QList<MeetingEventContext>& calendarEvents) const;
    // The records are being loaded; no start is accepted meanwhile.
    virtual bool isLoading() const = 0;

    // Ids of the meetings whose deletion is under way.
    virtual const QSet<QUuid>& deletingIDs() const = 0;
    // Why the meeting's changes are not on disk yet; nullopt once they are.
    virtual std::optional<QString> saveFailure(const QUuid& meetingID) const = 0;
    // The meeting can be moved to the Trash now.
    virtual bool canDelete(const MeetingRecord& meeting) const = 0;
    // Its audio alone can be moved to the Trash now, keeping transcript and notes.
    virtual bool canDeleteRecording(const MeetingRecord& meeting) const = 0;
    // Moves the whole meeting to the Trash.
    virtual void deleteMeeting(const MeetingRecord& meeting) = 0;
    // Moves only the meeting's audio tracks to the Trash.
    virtual void deleteRecording(const MeetingRecord& meeting) = 0;
    // Writes the meeting's notes with the transcript to `path`: plain text for a ".txt" name,
    // else Markdown. A failure shows in the recording's errorMessage().
    virtual void exportNotes(const MeetingRecord& meeting, const QString& path) = 0;

    // Every topic of the saved meetings, once each.
    virtual QStringList categories() const = 0;
    // Replaces the meeting's topics with the tidied list.
    virtual void setCategories(const QUuid& meetingID, const QStringList& categories) = 0;
    virtual void renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name) = 0;
    // Replaces a misheard word in the whole meeting; `remember` teaches it to the vocabulary.
    virtual void correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember) = 0;

signals:
    void recordsChanged();
    void isLoadingChanged();
    // An id joined or left deletingIDs().
    void deletingIDsChanged();
    // A meeting's saveFailure() changed.
    void saveFailuresChanged();
};

} // namespace korvel
