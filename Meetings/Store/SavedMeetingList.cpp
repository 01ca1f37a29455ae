/*
 * Turns the views' requests into changes on the shared record keeper, which holds the meetings;
 * this class itself keeps just the running deletion tasks. Edits clean their input first and then
 * go through `updateRecord`. A deletion runs in stages: the meeting is marked, its analysis
 * withdrawn, and the files are moved once that analysis has ended. Success and failure both finish
 * in `removed`, which ends the task and wakes whoever waits in `whenDeleted`.
 */
#include "Meetings/Store/SavedMeetingList.h"

#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Export/MeetingNotesExportFile.h"
#include "Meetings/Export/MeetingNotesSharing.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Store/MeetingAnalysisQueue.h"
#include "Meetings/Store/MeetingRecordKeeper.h"
#include "Meetings/Store/MeetingRecordingControl.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include <algorithm>

namespace korvel {

SavedMeetingList::SavedMeetingList(MeetingRecordKeeper& records, const MeetingRecordingControl& recording,
                                   MeetingAnalysisQueue& processing, UserDefaults* defaults, QObject* parent)
    : MeetingList(parent), m_records(records), m_recording(recording), m_processing(processing), m_defaults(defaults)
{
    connect(&m_records, &MeetingRecordKeeper::recordsChanged, this, &MeetingList::recordsChanged);
    connect(&m_records, &MeetingRecordKeeper::isLoadingChanged, this, &MeetingList::isLoadingChanged);
    connect(&m_records, &MeetingRecordKeeper::saveFailuresChanged, this, &MeetingList::saveFailuresChanged);
}

bool SavedMeetingList::canDelete(const MeetingRecord& meeting) const
{
    // The id must still be among the keeper's records, since a caller may hold a copy of a meeting
    // that has gone.
    return !m_records.isQuitting() && m_recording.activeMeetingID() != meeting.id && !m_records.isDeleting(meeting.id)
        && std::any_of(m_records.records().cbegin(), m_records.records().cend(), [&](const MeetingRecord& r) { return r.id == meeting.id; });
}

bool SavedMeetingList::canDeleteRecording(const MeetingRecord& meeting) const
{
    // Audio can go alone only if a transcript or summary stays behind, and not while the meeting
    // is being analysed or has a processing status.
    return canDelete(meeting) && (meeting.microphoneFile || meeting.systemFile) && m_processing.analyzingMeetingID() != meeting.id
        && !isProcessing(meeting.status) && (!meeting.transcript.isEmpty() || meeting.summary);
}

void SavedMeetingList::deleteMeeting(const MeetingRecord& meeting)
{
    // The caller's copy may be stale, so the check and the removal both work on the stored record.
    const MeetingRecord* current = m_records.record(meeting.id);
    if (!current || !canDelete(*current))
        return;
    remove(*current, false);
}

void SavedMeetingList::deleteRecording(const MeetingRecord& meeting)
{
    const MeetingRecord* current = m_records.record(meeting.id);
    if (!current || !canDeleteRecording(*current))
        return;
    // A regeneration still waiting gives up: the meeting gets its notes back.
    if (m_records.hasSetAsideSummary(meeting.id)) {
        m_processing.withdraw(meeting.id);
        m_records.restoreSetAsideSummary(meeting.id);
        // Fetched anew, because the calls above may have changed the records that the old pointer
        // refers to.
        current = m_records.record(meeting.id);
        if (!current)
            return;
    }
    remove(*current, true);
}

void SavedMeetingList::remove(const MeetingRecord& meeting, bool keepingNotes)
{
    const QUuid id = meeting.id;
    // Marked before anything else, so that `canDelete` refuses a second deletion of this meeting
    // until `removed` lifts the mark.
    m_records.beginDeleting(id);
    emit deletingIDsChanged();
    // Without a running analysis the handle is null, and the wait below then starts the move at
    // once.
    const TaskHandle analysis = m_processing.withdraw(id);
    emit removing(id, keepingNotes);
    // Notes set aside for a regeneration stay with the deletion until the move succeeded,
    // so a refused move gives them back.
    const std::optional<MeetingSummary> setAside = m_records.takeSetAsideSummary(id);
    // Drawn before the wait, so the move carries the number from the time of the request, however
    // long the analysis takes to end.
    const qint64 revision = m_records.nextRevision();
    TaskHandle task = std::make_shared<MeetingStoreTask>();
    // Entered before the wait: the move may start within this call, and `isBusy` and `whenDeleted`
    // must already know of the task.
    m_deletionTasks[id] = task;
    emit busyMayHaveChanged();

    auto failed = [this, id, task, keepingNotes, setAside](std::exception_ptr error) {
        if (MeetingRecord* r = m_records.record(id)) {
            bool changed = false;
            // A summary already on the record wins over the one set aside. Where the set-aside one
            // returns, a processing status becomes ready, as the notes are complete again.
            // Otherwise a processing status becomes interrupted: its analysis was withdrawn above,
            // so the meeting would seem to be processing with nothing at work on it.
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
                m_records.announceChange();
                m_records.persist(*r);
            }
        }
        m_records.setErrorMessage((keepingNotes ? meetingStoreText("This recording could not be moved to Trash. ")
                                      : meetingStoreText("This meeting could not be moved to Trash. "))
                        + describeMeetingStoreError(error));
        // Reached even when the record is gone; without it the id would stay marked and the
        // waiters would not be called.
        removed(id, task);
    };

    // No file moves before the cancelled analysis has ended.
    whenMeetingStoreTaskEnded(analysis, [this, meeting, id, task, revision, keepingNotes, failed] {
        // Moving the audio works from the copy of the meeting captured here and yields the record
        // that replaces the stored one. Moving the whole meeting needs only its id, and the record
        // is forgotten afterwards.
        if (keepingNotes) {
            m_records.repository().trashAudio(meeting, revision, this, [this, id, task, failed](Outcome<MeetingRecord> outcome) {
                if (!outcome.ok())
                    return failed(outcome.error());
                if (MeetingRecord* r = m_records.record(id)) {
                    *r = outcome.get();
                    m_records.announceChange();
                }
                m_records.setErrorMessage(std::nullopt);
                removed(id, task);
            });
            return;
        }
        m_records.repository().trash(id, revision, this, [this, id, task, failed](Outcome<void> outcome) {
            if (!outcome.ok())
                return failed(outcome.error());
            // Forgotten before `removed`, so its signals and the waiters find the list without
            // this meeting.
            m_records.forget(id);
            m_records.setErrorMessage(std::nullopt);
            removed(id, task);
        });
    });
}

void SavedMeetingList::removed(const QUuid& id, const TaskHandle& task)
{
    // The mark and the map entry go before the waiters are woken, so a callback that asks `isBusy`
    // no longer counts this deletion.
    m_records.endDeleting(id);
    // Erased only while the entry is still this very task; another task under the same id would
    // stay.
    if (const auto found = m_deletionTasks.find(id); found != m_deletionTasks.end() && found->second == task)
        m_deletionTasks.erase(found);
    // The task sat in the map, not in a field, so an empty handle takes the field's place and the
    // call just ends the task.
    TaskHandle none;
    finishMeetingStoreTask(none, task);
    emit deletingIDsChanged();
    emit busyMayHaveChanged();
}

void SavedMeetingList::exportNotes(const MeetingRecord& meeting, const QString& path)
{
    // The setting is read here and captured by value, so the work handed to the file worker does
    // not touch the defaults.
    const bool attribution = m_defaults ? notesIncludeAttribution(*m_defaults) : true;
    m_records.fileWorker().run([meeting, path, attribution] { writeMeetingNotesExport(meeting, path, attribution); }, this,
                     [this](Outcome<void> outcome) {
                         if (!outcome.ok())
                             m_records.setErrorMessage(meetingStoreText("The meeting notes could not be exported. ")
                                             + describeMeetingStoreError(outcome.error()));
                     });
}

namespace {

// Trimmed, then cut to its first `length` characters.
QString trimmedPrefix(const QString& text, qsizetype length) { return graphemePrefix(text.trimmed(), length); }

} // namespace

void SavedMeetingList::renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name)
{
    // White space around the name does not count towards the limit, and a blank name leaves the
    // old one in place.
    const QString named = trimmedPrefix(name, kSpeakerNameLength);
    if (named.isEmpty())
        return;
    m_records.updateRecord(meetingID, [&](MeetingRecord& r) {
        const auto speaker = std::find_if(r.speakers.begin(), r.speakers.end(),
                                          [&](const MeetingSpeaker& s) { return s.id == speakerID; });
        if (speaker == r.speakers.end())
            return;
        speaker->name = named;
        // The new name is already in the list when `completingNames` builds its replacement, so it
        // is part of the input.
        r.speakers = MeetingSpeakerNames::completingNames(r.speakers, r.event.expectedAttendees(), m_records.selfNames(r),
                                                          MeetingSpeakerNames::talkTime(r.transcript));
    });
}

void SavedMeetingList::correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term,
                                       bool remember)
{
    const QString wrong = heard.trimmed();
    const QString right = term.trimmed();
    // The comparison is exact, so a change of case alone, such as "qt" to "Qt", still counts as a
    // correction.
    if (wrong.isEmpty() || right.isEmpty() || wrong == right)
        return;
    m_processing.noteCorrection(meetingID, wrong, right);
    m_records.updateRecord(meetingID, [&](MeetingRecord& r) {
        for (MeetingTranscriptSegment& segment : r.transcript)
            segment.text = MeetingVocabularyCorrection::replacing(wrong, right, segment.text);
        if (r.summary)
            r.summary = MeetingVocabularyCorrection::replacing(wrong, right, *r.summary);
        for (MeetingSpeaker& speaker : r.speakers) {
            // Default names are skipped, so they stay equal to `defaultName` and can still be told
            // from given ones.
            if (speaker.name != MeetingSpeakerNames::defaultName(speaker.id))
                speaker.name = MeetingVocabularyCorrection::replacing(wrong, right, speaker.name);
        }
    });
    if (remember && m_defaults) {
        // The stored vocabulary is loaded first, so that saving adds to it and does not replace it
        // with this one pair.
        MeetingVocabulary vocabulary = MeetingVocabulary::load(*m_defaults);
        vocabulary.learn(wrong, right);
        vocabulary.save(*m_defaults);
    }
}

QStringList SavedMeetingList::categories() const { return m_records.categories(); }

void SavedMeetingList::setCategories(const QUuid& meetingID, const QStringList& categories)
{
    const QStringList known = this->categories();
    QStringList normalised;
    QSet<QString> keys;
    for (const QString& entry : categories) {
        QString topic = trimmedPrefix(entry, kTopicLength);
        if (topic.isEmpty())
            continue;
        const QString key = foldedCaseAndDiacritics(topic);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        // A spelling already in use wins over the typed one. With "Cafe" known, the entries "
        // Budget", "budget" and "Café" become "Budget" and "Cafe": the second folds to a key
        // already seen, and the third takes the known form.
        const auto spelled = std::find_if(known.begin(), known.end(),
                                          [&](const QString& k) { return equalIgnoringCaseAndDiacritics(k, topic); });
        normalised.append(spelled != known.end() ? *spelled : topic);
    }
    // Cut to the maximum only now, so blank and repeated entries do not use up places.
    m_records.updateRecord(meetingID, [&](MeetingRecord& r) { r.categories = normalised.mid(0, kMaximumTopics); });
}


const QList<MeetingRecord>& SavedMeetingList::records() const { return m_records.records(); }
bool SavedMeetingList::isLoading() const { return m_records.isLoading(); }
const QSet<QUuid>& SavedMeetingList::deletingIDs() const { return m_records.deletingIDs(); }
std::optional<QString> SavedMeetingList::saveFailure(const QUuid& meetingID) const
{
    return m_records.saveFailure(meetingID);
}

void SavedMeetingList::whenDeleted(std::function<void()> done) const
{
    // A snapshot: its handles keep the tasks alive after `removed` erases them from the map, and
    // deletions started later are not waited for. With none under way, `done` runs at once.
    QList<TaskHandle> deletions;
    for (const auto& [id, deletion] : m_deletionTasks)
        deletions.append(deletion);
    whenMeetingStoreTasksEnded(deletions, std::move(done));
}

} // namespace korvel

#include "moc_SavedMeetingList.cpp"
