/*
 * Answers what a deletion dialog needs for one meeting and passes the confirmed deletion to the
 * store. Only the id is kept; the record is looked up again on each call, so the answers follow
 * the store's current list.
 */
#include "Meetings/Library/MeetingDeletionModel.h"

#include "Meetings/Library/MeetingLibraryRules.h"

namespace korvel {

void MeetingDeletionModel::setMeetingId(const QString& id)
{
    const QUuid parsed = meetingIDFromText(id);
    // Compares parsed ids, so another spelling of the same id sends no signal.
    if (parsed == m_id)
        return;
    m_id = parsed;
    emit changed();
}

bool MeetingDeletionModel::canDelete() const
{
    const MeetingRecord* meeting = record(m_id);
    // The null test comes first: without a record the answer is false and the store is not
    // reached.
    return meeting && store()->canDelete(*meeting);
}

bool MeetingDeletionModel::canDeleteRecording() const
{
    const MeetingRecord* meeting = record(m_id);
    return meeting && store()->canDeleteRecording(*meeting);
}

// Asks by id without needing the record, and checks the store itself.
bool MeetingDeletionModel::isDeleting() const { return store() && store()->deletingIDs().contains(m_id); }

QString MeetingDeletionModel::title() const
{
    const MeetingRecord* meeting = record(m_id);
    return meetingDeletionTitle(meeting ? meeting->event.title : QString());
}

QString MeetingDeletionModel::message() const { return meetingDeletionMessage(canDeleteRecording()); }

QString MeetingDeletionModel::buttonHelp() const
{
    const MeetingRecord* meeting = record(m_id);
    return meeting ? meetingDeleteHelp(*meeting) : QString();
}

QString MeetingDeletionModel::buttonLabel() const
{
    const MeetingRecord* meeting = record(m_id);
    return meetingDeleteLabel(meeting ? meeting->event.title : QString());
}

void MeetingDeletionModel::deleteMeeting()
{
    if (const MeetingRecord* meeting = record(m_id)) {
        const MeetingRecord copy = *meeting; // the store may change its list while deleting
        store()->deleteMeeting(copy);
    }
}

void MeetingDeletionModel::deleteRecording()
{
    // Copied for the same reason as in `deleteMeeting`: the pointer leads into data the store may
    // change during the call.
    if (const MeetingRecord* meeting = record(m_id)) {
        const MeetingRecord copy = *meeting;
        store()->deleteRecording(copy);
    }
}

} // namespace korvel
