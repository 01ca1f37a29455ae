#pragma once
// What a part of the meeting store needs of the records it edits: the records themselves,
// whether one may change now, and the save that announces a change.

#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace korvel {

class MeetingRecordEditing {
public:
    virtual ~MeetingRecordEditing() = default;

    // The library's meetings, in library order, changed in place.
    virtual QList<MeetingRecord>& editedRecords() = 0;
    // The meeting is being deleted: it takes no change.
    virtual bool isDeleting(const QUuid& meetingID) const = 0;
    // The store is quitting: no edit is taken.
    virtual bool isQuittingEdits() const = 0;
    // Announces that the records changed and saves `record`.
    virtual void saveEditedRecord(const MeetingRecord& record) = 0;
    // Shows a failure to the user.
    virtual void showEditError(const QString& message) = 0;

    // The meeting with this id; nullptr when there is none.
    MeetingRecord* editedRecord(const QUuid& meetingID)
    {
        for (MeetingRecord& candidate : editedRecords()) {
            if (candidate.id == meetingID)
                return &candidate;
        }
        return nullptr;
    }
};

} // namespace korvel
