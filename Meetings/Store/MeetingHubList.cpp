// The hub's meeting list: moving a meeting, or only its audio, to the Trash; exporting its
// notes; the user's edits of a processed meeting (speaker names, spellings, topics); and the
// MeetingList part that hands them out.

#include "Meetings/Store/MeetingHubList.h"

#include "Core/Text/CodePointOrder.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Export/MeetingNotesExportFile.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Store/MeetingHub.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include <algorithm>

namespace korvel {

// The gate for both kinds of deletion, since canDeleteRecording() starts with it. It turns false
// as soon as remove() has put the id into m_deletingIDs and can turn true again in removed(), when
// a move has failed or only the audio went.
bool MeetingHub::canDelete(const MeetingRecord& meeting) const
{
    return !m_isQuitting && m_activeMeetingID != meeting.id && !m_deletingIDs.contains(meeting.id)
        && std::any_of(m_records.cbegin(), m_records.cend(), [&](const MeetingRecord& r) { return r.id == meeting.id; });
}

// Removing the audio must leave a meeting worth keeping, hence the last condition: a transcript
// with one segment is enough, and so is a summary without a transcript. Either of the two audio
// files suffices to have something to move.
bool MeetingHub::canDeleteRecording(const MeetingRecord& meeting) const
{
    return canDelete(meeting) && (meeting.microphoneFile || meeting.systemFile) && m_analyzingMeetingID != meeting.id
        && !isProcessing(meeting.status) && (!meeting.transcript.isEmpty() || meeting.summary);
}

// The request is checked here again, whatever a view showed when the user chose it: the meeting
// may have become active or vanished since.
void MeetingHub::deleteMeeting(const MeetingRecord& meeting)
{
    const MeetingRecord* current = record(meeting.id);
    if (!current || !canDelete(*current))
        return;
    remove(*current, false);
}

// Unlike deleteMeeting(), this first settles a waiting regeneration, because the notes outlive the
// audio and must be back in the record before it is handed on.
void MeetingHub::deleteRecording(const MeetingRecord& meeting)
{
    const MeetingRecord* current = record(meeting.id);
    if (!current || !canDeleteRecording(*current))
        return;
    // A regeneration still waiting gives up: the meeting gets its notes back.
    if (m_replacedSummaries.count(meeting.id) > 0) {
        // Taken out of the queue before the notes return, so the waiting analysis cannot start for
        // a meeting that is about to lose its audio.
        m_pendingAnalysis.removeAll(meeting.id);
        restoreReplacedSummary(meeting.id);
        // The earlier pointer may dangle once the notes have been restored, so the record is
        // fetched anew and may be missing.
        current = record(meeting.id);
        if (!current)
            return;
    }
    remove(*current, true);
}

// Runs in two stages. The synchronous one marks the meeting, stops its analysis and playback, and
// registers a task; the second moves the files once a cancelled analysis has ended. Both outcomes
// finish in removed(), which takes the mark off again. With keepingNotes only the audio goes and
// the record stays listed.
void MeetingHub::remove(const MeetingRecord& meeting, bool keepingNotes)
{
    const QUuid id = meeting.id;
    m_deletingIDs.insert(id);
    // Emitted on the list part, while the set of ids itself lives in the hub; listeners read it
    // back through MeetingHubList::deletingIDs().
    emit m_list->deletingIDsChanged();
    m_pendingAnalysis.removeAll(id);
    // Stays null unless this very meeting is being analysed; the analysis of another meeting goes
    // on undisturbed.
    TaskHandle analysis;
    if (m_analyzingMeetingID == id && m_analysisTask) {
        analysis = m_analysisTask;
        analysis->cancellation.cancel();
    }
    // Playback of another meeting is left alone.
    if (m_player->playingMeetingID() == id)
        m_player->stopPlayback();
    if (!keepingNotes)
        m_actions->meetingRemoved(id);
    // Notes set aside for a regeneration stay with the deletion until the move succeeded,
    // so a refused move gives them back.
    std::optional<MeetingSummary> setAside;
    // Moved out of the map into the deletion: the success paths let the copy go with the
    // callbacks, and only the failure path puts it back.
    if (const auto found = m_replacedSummaries.find(id); found != m_replacedSummaries.end()) {
        setAside = found->second;
        m_replacedSummaries.erase(found);
    }
    const qint64 revision = ++m_revision;
    TaskHandle task = newTask();
    // Registered before the busy state is recomputed, so that the new deletion can count in it.
    m_deletionTasks[id] = task;
    busyMayHaveChanged();

    // Captures copies, because it runs after remove() has returned. The record is looked up by id
    // and may be gone; the error is shown and the deletion closed even then.
    auto failed = [this, id, task, keepingNotes, setAside](std::exception_ptr error) {
        if (MeetingRecord* r = record(id)) {
            bool changed = false;
            // A summary that is already in the record wins over the one set aside. Otherwise, for
            // a processing record with notes set aside, the summary returns, the status becomes
            // ready, the old error text is cleared and the record is saved.
            if (setAside && !r->summary) {
                r->summary = setAside;
                if (isProcessing(r->status)) {
                    r->status = MeetingStatus::ready;
                    r->errorMessage.reset();
                }
                changed = true;
            } else if (isProcessing(r->status)) {
                // No notes to give back, and the analysis was cancelled or taken from the queue: a
                // processing status would wait for a result that does not come.
                r->status = MeetingStatus::interrupted;
                r->errorMessage = meetingStoreText("Processing was stopped. You can try again.");
                changed = true;
            }
            if (changed) {
                // The record was changed in place, so the change has to be both announced and
                // saved.
                recordsDidChange();
                persist(*r);
            }
        }
        // Set after the repair of the record. The text depends on what was to be moved, and the
        // described cause is appended to it.
        setErrorMessage((keepingNotes ? meetingStoreText("This recording could not be moved to Trash. ")
                                      : meetingStoreText("This meeting could not be moved to Trash. "))
                        + describeMeetingStoreError(error));
        removed(id, task);
    };

    // No file moves before the cancelled analysis has ended.
    whenEnded(analysis, [this, meeting, id, task, revision, keepingNotes, failed] {
        if (keepingNotes) {
            // `this` is passed along as the context of the answer, and the task handle travels
            // with the callback so that removed() can tell which deletion has ended.
            m_repository.trashAudio(meeting, revision, this, [this, id, task, failed](Outcome<MeetingRecord> outcome) {
                if (!outcome.ok())
                    return failed(outcome.error());
                // The whole stored record is replaced by the one the repository returns, so the
                // entry keeps its place in the list.
                if (MeetingRecord* r = record(id)) {
                    *r = outcome.get();
                    recordsDidChange();
                }
                // A successful move clears an error message shown earlier, whatever had caused it.
                setErrorMessage(std::nullopt);
                removed(id, task);
            });
            return;
        }
        m_repository.trash(id, revision, this, [this, id, task, failed](Outcome<void> outcome) {
            if (!outcome.ok())
                return failed(outcome.error());
            // The record leaves the list only now, after the files have moved; until then it stays
            // visible and marked, and a failure needs no reinsertion.
            if (m_records.removeIf([&](const MeetingRecord& r) { return r.id == id; }) > 0)
                recordsDidChange();
            // Called after the removal, so the reminder ids are gathered from the remaining
            // records.
            m_actions->observeLinkedReminderIDs();
            setErrorMessage(std::nullopt);
            removed(id, task);
        });
    });
}

// Takes the mark and the task away before it emits, so a slot that asks canDelete() or the busy
// state sees the deletion as ended.
void MeetingHub::removed(const QUuid& id, const TaskHandle& task)
{
    m_deletingIDs.remove(id);
    // Compares handles and not only ids, so that the end of an older task cannot drop the entry of
    // a newer one.
    if (const auto found = m_deletionTasks.find(id); found != m_deletionTasks.end() && found->second == task)
        m_deletionTasks.erase(found);
    // Deletions are kept per meeting in m_deletionTasks, already cleared above, so the first
    // handle given to finish() is an empty local.
    TaskHandle none;
    finish(none, task);
    emit m_list->deletingIDsChanged();
    busyMayHaveChanged();
}

// Writes on the file worker and reports back to the hub. Only a failure is shown; a success leaves
// an earlier error message standing.
void MeetingHub::exportNotes(const MeetingRecord& meeting, const QString& path)
{
    const bool attribution = m_defaults ? notesIncludeAttribution(*m_defaults) : true;
    m_fileWorker.run([meeting, path, attribution] { writeMeetingNotesExport(meeting, path, attribution); }, this,
                     [this](Outcome<void> outcome) {
                         if (!outcome.ok())
                             setErrorMessage(meetingStoreText("The meeting notes could not be exported. ")
                                             + describeMeetingStoreError(outcome.error()));
                     });
}

namespace {

// Trimmed, then cut to its first `length` characters.
QString trimmedPrefix(const QString& text, qsizetype length) { return graphemePrefix(text.trimmed(), length); }


} // namespace

// The cleaned name is computed before the record is touched, so blank input does not even start an
// update.
void MeetingHub::renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name)
{
    const QString named = trimmedPrefix(name, kSpeakerNameLength);
    if (named.isEmpty())
        return;
    // The lambda captures by reference, which needs updateRecord() to run it before returning, as
    // the code around it assumes.
    updateRecord(meetingID, [&](MeetingRecord& r) {
        const auto speaker = std::find_if(r.speakers.begin(), r.speakers.end(),
                                          [&](const MeetingSpeaker& s) { return s.id == speakerID; });
        if (speaker == r.speakers.end())
            return;
        speaker->name = named;
        // The entire speaker list is replaced, not just one entry: attendees, the user's own names
        // and the talk time go into completing it, so other speakers may change as well.
        r.speakers = MeetingSpeakerNames::completingNames(r.speakers, r.event.expectedAttendees(), selfNames(r),
                                                          MeetingSpeakerNames::talkTime(r.transcript));
    });
}

// Applies one replacement to the transcript, the summary and the chosen speaker names, and on
// request keeps it for later meetings. Both words are trimmed first; an empty one ends the call,
// as there would be nothing to find or to put in its place.
void MeetingHub::correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term,
                                          bool remember)
{
    const QString wrong = heard.trimmed();
    const QString right = term.trimmed();
    if (wrong.isEmpty() || right.isEmpty() || wrong == right)
        return;
    // Limited to the run of this same meeting, and skipped while the meeting is being deleted,
    // since that run has been cancelled.
    if (m_analysisRun && m_analysisRun->id == meetingID && !m_deletingIDs.contains(meetingID))
        m_analysisRun->corrections.append({wrong, right});
    updateRecord(meetingID, [&](MeetingRecord& r) {
        for (MeetingTranscriptSegment& segment : r.transcript)
            segment.text = MeetingVocabularyCorrection::replacing(wrong, right, segment.text);
        if (r.summary)
            r.summary = MeetingVocabularyCorrection::replacing(wrong, right, *r.summary);
        for (MeetingSpeaker& speaker : r.speakers) {
            // Generated names are left alone: one that no longer equals defaultName(id) would pass
            // for a name the user chose.
            if (speaker.name != MeetingSpeakerNames::defaultName(speaker.id))
                speaker.name = MeetingVocabularyCorrection::replacing(wrong, right, speaker.name);
        }
    });
    if (remember && m_defaults) {
        // Loaded, extended and saved in one go, so pairs learned before are kept.
        MeetingVocabulary vocabulary = MeetingVocabulary::load(*m_defaults);
        vocabulary.learn(wrong, right);
        vocabulary.save(*m_defaults);
    }
}

// Collected afresh from the records at each call, so a topic disappears as soon as no meeting
// carries it. The order is by code point, not by the rules of a language.
QStringList MeetingHub::categories() const
{
    QStringList all;
    for (const MeetingRecord& r : m_records)
        all += r.categories;
    std::sort(all.begin(), all.end(), codePointLess);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Replaces the meeting's topics as a whole; an empty list clears them. A topic known from any
// meeting takes the spelling in use, which keeps one topic from spreading into several variants.
void MeetingHub::setCategories(const QUuid& meetingID, const QStringList& categories)
{
    const QStringList known = this->categories();
    QStringList normalised;
    QSet<QString> keys;
    for (const QString& entry : categories) {
        QString topic = trimmedPrefix(entry, kTopicLength);
        if (topic.isEmpty())
            continue;
        // The key serves only for comparison and is not stored: "Sales" followed by "sales" keeps
        // the first entry and skips the second.
        const QString key = foldedCaseAndDiacritics(topic);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        // If several known spellings match, the first in code point order wins, so "Sales" is
        // taken before "sales".
        const auto spelled = std::find_if(known.begin(), known.end(),
                                          [&](const QString& k) { return equalIgnoringCaseAndDiacritics(k, topic); });
        normalised.append(spelled != known.end() ? *spelled : topic);
    }
    // The limit applies to the cleaned list, so the first kMaximumTopics distinct topics survive
    // in the order given.
    updateRecord(meetingID, [&](MeetingRecord& r) { r.categories = normalised.mid(0, kMaximumTopics); });
}


// From here on the list part only forwards: state and rules live in the hub, which must therefore
// outlive it. The list is handed out by reference, so a caller that needs a stable view across
// edits or deletions must copy it.
const QList<MeetingRecord>& MeetingHubList::records() const { return m_hub.records(); }
bool MeetingHubList::isLoading() const { return m_hub.isLoading(); }
const QSet<QUuid>& MeetingHubList::deletingIDs() const { return m_hub.deletingIDs(); }
bool MeetingHubList::canDelete(const MeetingRecord& meeting) const { return m_hub.canDelete(meeting); }
bool MeetingHubList::canDeleteRecording(const MeetingRecord& meeting) const { return m_hub.canDeleteRecording(meeting); }
// No check is needed before forwarding, since the hub tests canDelete() on its stored record and
// ignores a request that fails it.
void MeetingHubList::deleteMeeting(const MeetingRecord& meeting) { m_hub.deleteMeeting(meeting); }
void MeetingHubList::deleteRecording(const MeetingRecord& meeting) { m_hub.deleteRecording(meeting); }
void MeetingHubList::exportNotes(const MeetingRecord& meeting, const QString& path) { m_hub.exportNotes(meeting, path); }
QStringList MeetingHubList::categories() const { return m_hub.categories(); }
void MeetingHubList::setCategories(const QUuid& meetingID, const QStringList& categories) { m_hub.setCategories(meetingID, categories); }
void MeetingHubList::renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name) { m_hub.renameSpeaker(meetingID, speakerID, name); }
void MeetingHubList::correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember) { m_hub.correctSpelling(meetingID, heard, term, remember); }

} // namespace korvel
