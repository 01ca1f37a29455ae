// Moving a meeting, or only its audio, to the Trash; exporting its notes.

#include "Meetings/Store/MeetingHub.h"

#include "Meetings/Export/MeetingNotesExportFile.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "Meetings/Store/MeetingStoreMessages.h"

#include <algorithm>

namespace korvel {

// Compares by id alone, so an outdated copy of the record is good enough to ask with. The meeting
// must still be listed, must not be the active one and must not be on its way to the Trash
// already.
bool MeetingHub::canDelete(const MeetingRecord& meeting) const
{
    return !m_isQuitting && m_activeMeetingID != meeting.id && !m_deletingIDs.contains(meeting.id)
        && std::any_of(m_records.cbegin(), m_records.cend(), [&](const MeetingRecord& r) { return r.id == meeting.id; });
}

// Besides an audio file, something must remain once the audio is gone: a record with a microphone
// file but neither transcript nor summary gives false, one with a summary gives true. A meeting
// under analysis is refused.
bool MeetingHub::canDeleteRecording(const MeetingRecord& meeting) const
{
    return canDelete(meeting) && (meeting.microphoneFile || meeting.systemFile) && m_analyzingMeetingID != meeting.id
        && !isProcessing(meeting.status) && (!meeting.transcript.isEmpty() || meeting.summary);
}

// Works on the stored record, not on the caller's copy, which may be older; a meeting no longer
// listed is ignored.
void MeetingHub::deleteMeeting(const MeetingRecord& meeting)
{
    const MeetingRecord* current = record(meeting.id);
    if (!current || !canDelete(*current))
        return;
    remove(*current, false);
}

void MeetingHub::deleteRecording(const MeetingRecord& meeting)
{
    const MeetingRecord* current = record(meeting.id);
    if (!current || !canDeleteRecording(*current))
        return;
    // A regeneration still waiting gives up: the meeting gets its notes back.
    if (m_replacedSummaries.count(meeting.id) > 0) {
        m_pendingAnalysis.removeAll(meeting.id);
        restoreReplacedSummary(meeting.id);
        // Looked up again because restoring the notes may change the record list, and a pointer
        // into it may not survive that.
        current = record(meeting.id);
        if (!current)
            return;
    }
    remove(*current, true);
}

void MeetingHub::remove(const MeetingRecord& meeting, bool keepingNotes)
{
    const QUuid id = meeting.id;
    // Marked before anything else happens, so that canDelete() refuses a second request made by a
    // slot of the signal below.
    m_deletingIDs.insert(id);
    emit deletingIDsChanged();
    m_pendingAnalysis.removeAll(id);
    TaskHandle analysis;
    if (m_analyzingMeetingID == id && m_analysisTask) {
        // The handle is kept as well as cancelled: cancelling only asks the analysis to stop, and
        // the move below has to wait for its real end.
        analysis = m_analysisTask;
        analysis->cancellation.cancel();
    }
    if (m_player->playingMeetingID() == id)
        m_player->stopPlayback();
    if (!keepingNotes)
        m_actions->meetingRemoved(id);
    // Notes set aside for a regeneration stay with the deletion until the move succeeded,
    // so a refused move gives them back.
    std::optional<MeetingSummary> setAside;
    if (const auto found = m_replacedSummaries.find(id); found != m_replacedSummaries.end()) {
        setAside = found->second;
        m_replacedSummaries.erase(found);
    }
    // Taken at the request, not when the analysis has ended, so the number does not depend on the
    // length of the wait.
    const qint64 revision = ++m_revision;
    TaskHandle task = newTask();
    m_deletionTasks[id] = task;
    busyMayHaveChanged();

    // Leaves the meeting usable after a refused move. Notes that were set aside return if the
    // record has none, and a processing status becomes ready. Without such notes a processing
    // status becomes interrupted, because its analysis was cancelled or unqueued above. A record
    // that needed neither is not saved again.
    auto failed = [this, id, task, keepingNotes, setAside](std::exception_ptr error) {
        if (MeetingRecord* r = record(id)) {
            bool changed = false;
            if (setAside && !r->summary) {
                r->summary = setAside;
                if (isProcessing(r->status)) {
                    r->status = MeetingStatus::ready;
                    r->errorMessage.reset();
                }
                changed = true;
            } else if (isProcessing(r->status)) {
                r->status = MeetingStatus::interrupted;
                r->errorMessage = meetingStoreText("Processing was stopped. You can try again.");
                changed = true;
            }
            if (changed) {
                recordsDidChange();
                persist(*r);
            }
        }
        setErrorMessage((keepingNotes ? meetingStoreText("This recording could not be moved to Trash. ")
                                      : meetingStoreText("This meeting could not be moved to Trash. "))
                        + describeMeetingStoreError(error));
        removed(id, task);
    };

    // No file moves before the cancelled analysis has ended.
    whenEnded(analysis, [this, meeting, id, task, revision, keepingNotes, failed] {
        if (keepingNotes) {
            // The repository answers with the record as it is without its audio, which replaces
            // the stored one; the lookup by id covers a record that has left the list meanwhile.
            m_repository.trashAudio(meeting, revision, this, [this, id, task, failed](Outcome<MeetingRecord> outcome) {
                if (!outcome.ok())
                    return failed(outcome.error());
                if (MeetingRecord* r = record(id)) {
                    *r = outcome.get();
                    recordsDidChange();
                }
                setErrorMessage(std::nullopt);
                removed(id, task);
            });
            return;
        }
        m_repository.trash(id, revision, this, [this, id, task, failed](Outcome<void> outcome) {
            if (!outcome.ok())
                return failed(outcome.error());
            // removeIf() returns the number removed, so the change is announced only if the
            // meeting was still listed.
            if (m_records.removeIf([&](const MeetingRecord& r) { return r.id == id; }) > 0)
                recordsDidChange();
            m_actions->observeLinkedReminderIDs();
            setErrorMessage(std::nullopt);
            removed(id, task);
        });
    });
}

// The common end of a successful and a failed move; without it the meeting would stay marked as
// being deleted and canDelete() would keep refusing it.
void MeetingHub::removed(const QUuid& id, const TaskHandle& task)
{
    m_deletingIDs.remove(id);
    // The entry goes only if it still holds this very task, so a newer task under the same id
    // keeps its own.
    if (const auto found = m_deletionTasks.find(id); found != m_deletionTasks.end() && found->second == task)
        m_deletionTasks.erase(found);
    TaskHandle none;
    finish(none, task);
    emit deletingIDsChanged();
    busyMayHaveChanged();
}

void MeetingHub::exportNotes(const MeetingRecord& meeting, const QString& path)
{
    // Read here and passed by value, like the meeting itself: the worker writes a snapshot, and
    // edits made during the export do not reach the file. Without defaults the attribution is
    // included.
    const bool attribution = m_defaults ? notesIncludeAttribution(*m_defaults) : true;
    m_fileWorker.run([meeting, path, attribution] { writeMeetingNotesExport(meeting, path, attribution); }, this,
                     [this](Outcome<void> outcome) {
                         if (!outcome.ok())
                             setErrorMessage(meetingStoreText("The meeting notes could not be exported. ")
                                             + describeMeetingStoreError(outcome.error()));
                     });
}

} // namespace korvel
