/*
 * Answers what the deletion views ask about one meeting and starts its deletion. Each getter looks
 * the record up again through meeting() and falls back to false or an empty title when it is gone.
 */
#include "Meetings/Views/MeetingDeletionModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Views/MeetingListRules.h"

namespace korvel {

bool MeetingDeletionModel::canDelete() const
{
    const MeetingRecord* found = meeting();
    // store() is not checked separately: this relies on meeting() giving null when there is no
    // store.
    return found && store()->list().canDelete(*found);
}

bool MeetingDeletionModel::canDeleteRecording() const
{
    const MeetingRecord* found = meeting();
    return found && store()->list().canDeleteRecording(*found);
}

// Asked by id rather than by record, so the answer does not depend on the meeting still being
// found.
bool MeetingDeletionModel::isDeleting() const { return store() && store()->list().deletingIDs().contains(id()); }

QString MeetingDeletionModel::title() const
{
    const MeetingRecord* found = meeting();
    return meetingDeletionTitle(found ? drawnText(found->event.title) : QString());
}

// The wording depends on whether a recording can be deleted; a missing meeting counts as no.
QString MeetingDeletionModel::message() const { return meetingDeletionMessage(canDeleteRecording()); }

QString MeetingDeletionModel::buttonHelp() const
{
    const MeetingRecord* found = meeting();
    return found ? meetingDeleteHelp(*found) : QString();
}

QString MeetingDeletionModel::buttonLabel() const
{
    const MeetingRecord* found = meeting();
    return meetingDeleteLabel(found ? drawnText(found->event.title) : QString());
}

void MeetingDeletionModel::deleteMeeting()
{
    if (const MeetingRecord* found = meeting()) {
        const MeetingRecord copy = *found; // the store may change its list while deleting
        store()->list().deleteMeeting(copy);
    }
}

void MeetingDeletionModel::deleteRecording()
{
    if (const MeetingRecord* found = meeting()) {
        // Copied for the same reason as in deleteMeeting().
        const MeetingRecord copy = *found;
        store()->list().deleteRecording(copy);
    }
}

} // namespace korvel

#include "moc_MeetingDeletionModel.cpp"
