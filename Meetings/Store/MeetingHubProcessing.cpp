// The hub's processing queue, the speaker-model download, notes regeneration and topic
// suggestions, and the MeetingProcessing part that hands them out.

#include "Meetings/Store/MeetingHubProcessing.h"

#include "Meetings/Store/MeetingHub.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Text/CodePointOrder.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include <QPointer>

#include <algorithm>

namespace korvel {

namespace {

// An action item's text folded for matching: case, diacritics and spacing ignored.
QString actionKey(const QString& text) { return foldedCaseAndDiacritics(text).simplified(); }

// New notes with the replaced notes' completed or linked action items first, and the new
// items that repeat none of them after.
std::optional<MeetingSummary> mergingRetainedActions(const std::optional<MeetingSummary>& fresh,
                                                     const std::optional<MeetingSummary>& replaced)
{
    // Merging needs both sides; otherwise the fresh notes go back as they are, even when there are
    // none.
    if (!fresh || !replaced)
        return fresh;
    QList<MeetingActionItem> retained;
    QSet<QString> keys;
    for (const MeetingActionItem& item : replaced->actionItems) {
        // Only items that were ticked off or tied to a reminder are kept; the other old items give
        // way to the new notes.
        if (item.isCompleted || item.reminderIdentifier) {
            retained.append(item);
            keys.insert(actionKey(item.text));
        }
    }
    if (retained.isEmpty())
        return fresh;
    MeetingSummary merged = *fresh;
    merged.actionItems = retained;
    for (const MeetingActionItem& item : fresh->actionItems) {
        // With a completed "Send budget" kept, a fresh "send  Budget" is dropped and "Book room"
        // is added after it. The keys hold kept items only, so two fresh items with the same text
        // both stay.
        if (!keys.contains(actionKey(item.text)))
            merged.actionItems.append(item);
    }
    return merged;
}

// Both lists' texts, each once, in code-point order.
QStringList mergingWarnings(const QStringList& kept, const QStringList& added)
{
    QStringList merged = kept + added;
    // std::unique removes only neighbouring repeats, so the sort has to come first. Lists of b, a
    // and b become a, b.
    std::sort(merged.begin(), merged.end(), codePointLess);
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    return merged;
}

} // namespace

// MARK: published state

void MeetingHub::setAnalyzingMeetingID(const std::optional<QUuid>& id)
{
    if (set(m_analyzingMeetingID, id, *this, &MeetingHub::analyzingMeetingIDChanged))
        busyMayHaveChanged();
}

void MeetingHub::setStageText(const QString& text)
{
    set(m_stageText, text, *this, &MeetingHub::stageTextChanged);
}

void MeetingHub::setModelDownload(const QString& text, const std::optional<double>& progress)
{
    if (m_modelDownloadText == text && m_modelDownloadProgress == progress)
        return;
    // Both fields are stored before either signal goes out, so a slot that reads the pair sees
    // matching values.
    m_modelDownloadText = text;
    m_modelDownloadProgress = progress;
    // Both always follow each other, the fraction last, so one of them tells of every change.
    emit m_processing->modelDownloadTextChanged();
    emit m_processing->modelDownloadProgressChanged();
}

// Changes one record, announces it and then saves it. For a meeting that is unknown or being
// deleted the change is not run at all, so callers must not count on its side effects.
void MeetingHub::updateRecord(const QUuid& id, const std::function<void(MeetingRecord&)>& change)
{
    if (m_deletingIDs.contains(id))
        return;
    MeetingRecord* r = record(id);
    if (!r)
        return;
    change(*r);
    recordsDidChange();
    persist(*r);
}

MeetingVocabulary MeetingHub::loadVocabulary() const
{
    // Without user defaults the vocabulary is empty and analysis goes on without it.
    return m_defaults ? MeetingVocabulary::load(*m_defaults) : MeetingVocabulary{};
}

// MARK: queue

void MeetingHub::process(const QUuid& id)
{
    const MeetingRecord* r = record(id);
    // A meeting enters the queue at most once, and only without a summary. That is why
    // regenerateNotes clears the old summary before it calls this.
    if (m_isQuitting || !r || r->summary || m_deletingIDs.contains(id) || m_activeMeetingID == id
        || m_pendingAnalysis.contains(id) || m_analyzingMeetingID == id)
        return;
    m_pendingAnalysis.append(id);
    processNext();
}

// A waiting meeting leaves the queue at once and gets its set-aside notes back here. A running one
// is only asked to stop; its notes come back through analysisFailed when the run reports its end.
void MeetingHub::cancelProcessing(const QUuid& id)
{
    if (m_pendingAnalysis.removeAll(id) > 0)
        restoreReplacedSummary(id);
    if (m_analyzingMeetingID == id && m_analysisTask)
        m_analysisTask->cancellation.cancel();
}

void MeetingHub::restoreReplacedSummary(const QUuid& id)
{
    const auto replaced = m_replacedSummaries.find(id);
    if (replaced == m_replacedSummaries.end())
        return;
    // Copied before the erase, which destroys the map's entry.
    const MeetingSummary summary = replaced->second;
    m_replacedSummaries.erase(replaced);
    updateRecord(id, [&](MeetingRecord& r) {
        // A summary that the record already has wins over the set-aside one.
        if (!r.summary)
            r.summary = summary;
    });
}

// Starts the oldest waiting meeting that still needs work. Setting the analyzing ID below ends the
// loop, so one run is active at a time; endAnalysis calls this again for the next.
void MeetingHub::processNext()
{
    while (!m_isQuitting && !m_analyzingMeetingID && !m_pendingAnalysis.isEmpty()) {
        const QUuid id = m_pendingAnalysis.takeFirst();
        const MeetingRecord* r = record(id);
        // Checked again because the record may have gained a summary or been removed while it
        // waited.
        if (!r || r->summary || m_deletingIDs.contains(id))
            continue;
        // The run takes its own copy of the record and the language, so changes made meanwhile do
        // not alter its input.
        auto run = std::make_shared<AnalysisRun>(AnalysisRun{newTask(), id, *r, m_localeIdentifier, {}, false});
        m_analysisRun = run;
        m_analysisTask = run->task;
        setAnalyzingMeetingID(id);
        // Queued, so the caller returns before the analyzer is started, though the meeting already
        // shows as being analyzed.
        QMetaObject::invokeMethod(this, [this, run] { runAnalysis(run); }, Qt::QueuedConnection);
    }
}

void MeetingHub::processWaitingForModels()
{
    // The IDs are gathered first because process emits signals, and m_records should not be walked
    // while their slots run.
    QList<QUuid> waiting;
    for (const MeetingRecord& r : m_records) {
        if (r.status == MeetingStatus::needsSpeakerModel)
            waiting.append(r.id);
    }
    for (const QUuid& id : waiting)
        process(id);
}

void MeetingHub::runAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    if (!m_analyzer) {
        // Goes through analysisFinished like other failures, so set-aside notes are restored and
        // the queue moves on.
        analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(
                                  KorvelError(meetingStoreText("Meeting analysis is not available on this computer.")))));
        return;
    }
    // A saved transcript only needs new notes; the audio and the speech models are left alone.
    // Without one the full analysis runs.
    if (!run->record.transcript.isEmpty()) {
        updateRecord(run->id, [](MeetingRecord& r) {
            r.status = MeetingStatus::summarizing;
            r.errorMessage.reset();
        });
        const MeetingRecord& copy = run->record;
        MeetingSavedTranscriptInput input;
        input.title = copy.event.title;
        input.transcript = copy.transcript;
        input.localeIdentifier = run->localeIdentifier;
        input.speakers = copy.speakers;
        input.attendees = copy.event.attendees;
        for (const MeetingBookmark& bookmark : copy.bookmarks)
            input.bookmarks.append(bookmark.time);
        input.noteTemplate = copy.noteTemplate;
        input.vocabulary = loadVocabulary();
        m_analyzer->summarizeSavedTranscript(std::move(input), analysisProgressHandler(run),
                                             run->task->cancellation.token(), this,
                                             [this, run](Outcome<MeetingAnalysisResult> outcome) {
                                                 analysisFinished(run, std::move(outcome));
                                             });
        return;
    }
    runFullAnalysis(run);
}

// Asks for the models first, then gathers the audio tracks and starts the analyzer. Each way out
// ends in endAnalysis, directly or through analysisFinished; without that the queue would stand
// still.
void MeetingHub::runFullAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    m_analyzer->availability(run->localeIdentifier, this, [this, run](MeetingAnalysisAvailability availability) {
        // The run may have been cancelled while availability was looked up. Reporting it as
        // Cancelled marks the meeting interrupted, not failed.
        if (run->task->cancellation.isCancelled()) {
            analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(Cancelled())));
            return;
        }
        // The answer is published only if it is still about the chosen language. During a model
        // download it is held back, since it would overwrite the downloading state.
        if (run->localeIdentifier == m_localeIdentifier && !m_modelTask)
            applyAvailability(availability);
        using Kind = MeetingModelAvailability::Kind;
        // With a model missing, the meeting is parked as needsSpeakerModel and the run ends
        // without an error. Once the download succeeds, processWaitingForModels queues it again.
        if (availability.speech.kind() != Kind::ready || availability.speakers.kind() != Kind::ready) {
            updateRecord(run->id, [](MeetingRecord& r) {
                r.status = MeetingStatus::needsSpeakerModel;
                r.errorMessage.reset();
            });
            downloadSpeakerModel();
            endAnalysis(run);
            return;
        }
        const MeetingRecord& copy = run->record;
        MeetingAnalysisInput input;
        const std::pair<MeetingAudioTrack, std::pair<std::optional<QString>, double>> tracks[] = {
            {MeetingAudioTrack::microphone, {copy.microphoneFile, copy.microphoneOffset}},
            {MeetingAudioTrack::system, {copy.systemFile, copy.systemOffset}},
        };
        for (const auto& [track, file] : tracks) {
            // A track whose file has no path is skipped; one track is enough to go on.
            if (const std::optional<QString> path = m_repository.audioPath(file.first, run->id))
                input.tracks.append(MeetingAnalysisTrackInput{track, *path, file.second});
        }
        if (input.tracks.isEmpty()) {
            analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(
                                      std::make_exception_ptr(KorvelError(meetingStoreText("The file doesn’t exist.")))));
            return;
        }
        updateRecord(run->id, [](MeetingRecord& r) {
            r.status = MeetingStatus::transcribing;
            r.errorMessage.reset();
        });
        input.title = copy.event.title;
        input.localeIdentifier = run->localeIdentifier;
        input.attendees = copy.event.attendees;
        for (const MeetingBookmark& bookmark : copy.bookmarks)
            input.bookmarks.append(bookmark.time);
        input.noteTemplate = copy.noteTemplate;
        input.selfNames = selfNames(copy);
        input.declinedAttendees = copy.event.declinedAttendees.value_or(QStringList());
        input.vocabulary = loadVocabulary();
        m_analyzer->analyze(std::move(input), analysisProgressHandler(run), run->task->cancellation.token(), this,
                            [this, run](Outcome<MeetingAnalysisResult> outcome) {
                                analysisFinished(run, std::move(outcome));
                            });
    });
}

MeetingAnalysisService::Progress MeetingHub::analysisProgressHandler(const std::shared_ptr<AnalysisRun>& run)
{
    // Created on the main thread; each report hops back there and is dropped once its run ended.
    QPointer<MeetingHub> self(this);
    // The hub and the task are held weakly, so a late report keeps neither alive. Comparing with
    // m_analysisTask also drops reports from an earlier run.
    return [self, task = std::weak_ptr<Task>(run->task), id = run->id](const MeetingAnalysisProgress& progress) {
        postToMainThread([self, task, id, progress] {
            const TaskHandle current = task.lock();
            if (self && current && self->m_analysisTask == current)
                self->analysisProgress(progress, id);
        });
    };
}

void MeetingHub::analysisProgress(const MeetingAnalysisProgress& progress, const QUuid& id)
{
    if (m_analyzingMeetingID != id)
        return;
    MeetingStatus status = MeetingStatus::transcribing;
    QString text;
    switch (progress.phase) {
    case MeetingAnalysisProgress::Phase::transcribing:
        status = MeetingStatus::transcribing;
        text = meetingStoreText("Transcribing on this computer");
        break;
    case MeetingAnalysisProgress::Phase::detectingSpeakers:
        status = MeetingStatus::identifyingSpeakers;
        text = meetingStoreText("Separating speakers");
        break;
    case MeetingAnalysisProgress::Phase::summarizing:
        status = MeetingStatus::summarizing;
        text = meetingStoreText("Preparing meeting notes");
        break;
    case MeetingAnalysisProgress::Phase::downloadingSpeakers:
    case MeetingAnalysisProgress::Phase::downloadingSpeech:
        // Downloads have their own text and progress, so they leave the meeting's stage and status
        // alone.
        return;
    }
    setStageText(text);
    const MeetingRecord* r = record(id);
    // Each updateRecord saves the record, so repeated reports within one phase stop here.
    if (!r || r->status == status)
        return;
    updateRecord(id, [status](MeetingRecord& changed) { changed.status = status; });
}

void MeetingHub::analysisFinished(const std::shared_ptr<AnalysisRun>& run,
                                           Outcome<MeetingAnalysisResult> outcome)
{
    // A cancellation that arrived while the analyzer finished drops the result.
    if (outcome.ok() && !run->task->cancellation.isCancelled())
        writeAnalysisResult(*run, std::move(outcome.get()));
    else
        analysisFailed(*run, outcome.ok() ? std::make_exception_ptr(Cancelled()) : outcome.error());
    endAnalysis(run);
}

// Writes a finished run into the current record, not into the run's copy, so fields that are not
// set here keep edits made meanwhile.
void MeetingHub::writeAnalysisResult(AnalysisRun& run, MeetingAnalysisResult result)
{
    if (m_deletingIDs.contains(run.id))
        return;
    std::optional<MeetingSummary> replaced;
    if (const auto found = m_replacedSummaries.find(run.id); found != m_replacedSummaries.end()) {
        replaced = found->second;
        // Taken out of the map as this run settles what becomes of the old notes; a leftover entry
        // could be restored later.
        m_replacedSummaries.erase(found);
    }
    // Spelling fixes the user made while the run worked on its own copy.
    for (const auto& [heard, term] : run.corrections) {
        for (MeetingTranscriptSegment& segment : result.transcript)
            segment.text = MeetingVocabularyCorrection::replacing(heard, term, segment.text);
        if (result.summary)
            result.summary = MeetingVocabularyCorrection::replacing(heard, term, *result.summary);
    }
    // Judged by the run's copy: an empty transcript there means that the audio was analyzed.
    const bool fullRun = run.record.transcript.isEmpty();
    const bool newNotes = result.summary.has_value();
    updateRecord(run.id, [&](MeetingRecord& r) {
        // Speakers are replaced only after a full run. After a notes-only run the record keeps its
        // current ones, with names changed in the meantime.
        if (fullRun)
            r.speakers = result.speakers;
        r.transcript = result.transcript;
        // If no new notes came, the replaced ones return; a meeting that had none stays without a
        // summary.
        r.summary = newNotes ? mergingRetainedActions(result.summary, replaced) : replaced;
        r.summaryUnavailableReason = result.summaryUnavailableReason;
        r.warnings = mergingWarnings(r.warnings, result.warnings);
        r.status = MeetingStatus::ready;
        if (newNotes) {
            // Old suggestions belong to the old notes. Clearing them also lets
            // suggestTopicsIfNeeded ask again, as it skips meetings that have some.
            r.suggestedCategories.reset();
            r.notesRevision = kCurrentNotesRevision;
        }
    });
    run.wroteNotes = newNotes;
}

// Where earlier notes were set aside, they come back and the meeting is ready again, with a
// message only for a real failure. Without them it becomes interrupted after a cancellation and
// failed after anything else.
void MeetingHub::analysisFailed(const AnalysisRun& run, std::exception_ptr error)
{
    std::optional<MeetingSummary> replaced;
    if (const auto found = m_replacedSummaries.find(run.id); found != m_replacedSummaries.end()) {
        replaced = found->second;
        m_replacedSummaries.erase(found);
    }
    const bool cancelled = isCancellation(error);
    updateRecord(run.id, [&](MeetingRecord& r) {
        if (replaced) {
            r.summary = replaced;
            r.status = MeetingStatus::ready;
            //: %1 is why the new notes could not be written
            r.errorMessage = cancelled ? std::nullopt
                                       : std::optional<QString>(
                                             meetingStoreText("New notes couldn’t be written. Your earlier notes are kept. %1")
                                                 .arg(describeMeetingStoreError(error)));
        } else if (cancelled) {
            r.status = MeetingStatus::interrupted;
            r.errorMessage = meetingStoreText("Processing was stopped. You can try again.");
        } else {
            r.status = MeetingStatus::failed;
            r.errorMessage = describeMeetingStoreError(error);
        }
    });
}

void MeetingHub::endAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    // A run that is no longer the current one must not clear its successor's state.
    if (m_analysisRun != run)
        return;
    m_analysisRun.reset();
    // Cleared before the calls below, since both suggestTopicsIfNeeded and processNext do nothing
    // while a meeting is being analyzed.
    setAnalyzingMeetingID(std::nullopt);
    setStageText(QString());
    finish(m_analysisTask, run->task);
    // New notes get their topics once the language model is free.
    if (run->wroteNotes && m_pendingAnalysis.isEmpty())
        suggestTopicsIfNeeded(run->id);
    // Comes last, so topic suggestions are asked for before another run can claim the analyzing
    // ID.
    processNext();
}

// MARK: speaker-model download

void MeetingHub::downloadSpeakerModel()
{
    // One download at a time, and none when the speaker model is ready.
    if (m_isQuitting || m_modelTask || m_speakerModelState.kind == MeetingSpeakerModelState::Kind::ready
        || !m_analyzer)
        return;
    // Must be set before the install starts, because progress reports are dropped in any other
    // state.
    setSpeakerModelState({MeetingSpeakerModelState::Kind::downloading, {}});
    setModelDownload(meetingStoreText("Preparing meeting models"), std::nullopt);
    setErrorMessage(std::nullopt);
    const QString locale = m_localeIdentifier;
    TaskHandle task = newTask();
    m_modelTask = task;
    QPointer<MeetingHub> self(this);
    // The task is held weakly, so reports that arrive after the download ended or was replaced
    // find no match and change nothing.
    auto progress = [self, weak = std::weak_ptr<Task>(task)](const MeetingAnalysisProgress& report) {
        postToMainThread([self, weak, report] {
            const TaskHandle current = weak.lock();
            if (!self || !current || self->m_modelTask != current
                || self->m_speakerModelState.kind != MeetingSpeakerModelState::Kind::downloading)
                return;
            self->setModelDownload(report.phase == MeetingAnalysisProgress::Phase::downloadingSpeech
                                       ? meetingStoreText("Downloading speech language")
                                       : meetingStoreText("Downloading speaker model"),
                                   report.fraction);
        });
    };
    QMetaObject::invokeMethod(
        this,
        [this, task, locale, progress = std::move(progress)] {
            m_analyzer->installModels(locale, progress, task->cancellation.token(), this, [this, task](Outcome<void> outcome) {
                if (!outcome.ok()) {
                    // Freeing the task allows a new attempt. Waiting meetings keep their
                    // needsSpeakerModel status, as the queue is not filled after a failure.
                    finish(m_modelTask, task);
                    setSpeakerModelState(MeetingSpeakerModelState::failed(describeMeetingStoreError(outcome.error())));
                    return;
                }
                // The language may change while availability is looked up, so the one asked about
                // is remembered and compared when the answer arrives.
                const QString asked = m_localeIdentifier;
                m_analyzer->availability(asked, this, [this, task, asked](MeetingAnalysisAvailability availability) {
                    finish(m_modelTask, task);
                    if (m_localeIdentifier == asked)
                        applyAvailability(availability);
                    else
                        refreshAvailability([] {});
                    // Runs for either language outcome; a meeting that still lacks a model is
                    // parked again by runFullAnalysis.
                    processWaitingForModels();
                });
            });
        },
        Qt::QueuedConnection);
}

// MARK: notes regeneration and topic suggestions

bool MeetingHub::canRegenerateNotes(const MeetingRecord& r) const
{
    // A transcript is required because regeneration only writes notes from saved text. Meetings
    // that are recording, queued or in work are refused.
    return !m_isQuitting && !m_deletingIDs.contains(r.id) && m_activeMeetingID != r.id
        && m_analyzingMeetingID != r.id && !m_pendingAnalysis.contains(r.id) && !isProcessing(r.status)
        && !r.transcript.isEmpty();
}

// Sets the current notes aside, clears them and queues the meeting. The order matters: process
// refuses a meeting that has a summary, and the set-aside copy is what a failed or cancelled run
// restores.
void MeetingHub::regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate)
{
    const MeetingRecord* r = record(meetingID);
    if (!r || !canRegenerateNotes(*r))
        return;
    if (r->summary)
        m_replacedSummaries[meetingID] = *r->summary;
    updateRecord(meetingID, [&](MeetingRecord& changed) {
        // Without a template the meeting keeps the one it has.
        if (noteTemplate)
            changed.noteTemplate = *noteTemplate;
        changed.summary.reset();
        changed.summaryUnavailableReason.reset();
    });
    process(meetingID);
}

void MeetingHub::keepEarlierNotes(const QUuid& meetingID)
{
    // Marks the notes as current without changing their text.
    updateRecord(meetingID, [](MeetingRecord& r) { r.notesRevision = kCurrentNotesRevision; });
}

void MeetingHub::suggestTopicsIfNeeded(const QUuid& meetingID)
{
    // Suggestions wait for no one: if another request or an analysis is under way, this one is
    // skipped, not queued.
    if (m_isQuitting || m_suggestingTopicsID || m_analyzingMeetingID || !m_analyzer)
        return;
    const MeetingRecord* r = record(meetingID);
    // Needs finished notes with an overview or sections. A stored suggestion list, even an empty
    // one, counts as already asked.
    if (!r || r->status != MeetingStatus::ready || r->suggestedCategories || !r->summary
        || (r->summary->overview.isEmpty() && r->summary->sections.isEmpty()))
        return;
    // Claimed before the request starts, so a second call is turned away until the answer arrives.
    m_suggestingTopicsID = meetingID;
    m_analyzer->suggestTopics(r->event.title, *r->summary, m_localeIdentifier, this,
                              [this, meetingID](std::optional<QStringList> suggestions) {
                                  // Released first, so every outcome below leaves room for the
                                  // next request.
                                  m_suggestingTopicsID.reset();
                                  // No answer leaves the suggestions unset, so the meeting can be
                                  // asked about again. The meeting may also have been deleted
                                  // meanwhile.
                                  if (!suggestions || m_deletingIDs.contains(meetingID) || !record(meetingID))
                                      return;
                                  const QStringList known = categories();
                                  for (QString& suggestion : *suggestions) {
                                      // Takes over the spelling of a category already in use: with
                                      // "Budget" known, a suggested "budget" is stored as
                                      // "Budget", which avoids near-duplicates.
                                      const auto spelled = std::find_if(known.begin(), known.end(), [&](const QString& k) {
                                          return equalIgnoringCaseAndDiacritics(k, suggestion);
                                      });
                                      if (spelled != known.end())
                                          suggestion = *spelled;
                                  }
                                  updateRecord(meetingID, [&](MeetingRecord& changed) { changed.suggestedCategories = *suggestions; });
                              });
}

// These methods pass straight through to the hub, which holds the state and makes the checks.
void MeetingHubProcessing::configure(const QString& language) { m_hub.configure(language); }
QString MeetingHubProcessing::localeIdentifier() const { return m_hub.localeIdentifier(); }
void MeetingHubProcessing::process(const QUuid& id) { m_hub.process(id); }
void MeetingHubProcessing::cancelProcessing(const QUuid& id) { m_hub.cancelProcessing(id); }
bool MeetingHubProcessing::canRegenerateNotes(const MeetingRecord& record) const { return m_hub.canRegenerateNotes(record); }
void MeetingHubProcessing::regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate) { m_hub.regenerateNotes(meetingID, noteTemplate); }
void MeetingHubProcessing::keepEarlierNotes(const QUuid& meetingID) { m_hub.keepEarlierNotes(meetingID); }
void MeetingHubProcessing::suggestTopicsIfNeeded(const QUuid& meetingID) { m_hub.suggestTopicsIfNeeded(meetingID); }
const MeetingSpeakerModelState& MeetingHubProcessing::speakerModelState() const { return m_hub.speakerModelState(); }
QString MeetingHubProcessing::modelDownloadText() const { return m_hub.modelDownloadText(); }
std::optional<double> MeetingHubProcessing::modelDownloadProgress() const { return m_hub.modelDownloadProgress(); }
const std::optional<QString>& MeetingHubProcessing::summaryUnavailableReason() const { return m_hub.summaryUnavailableReason(); }
void MeetingHubProcessing::downloadSpeakerModel() { m_hub.downloadSpeakerModel(); }

} // namespace korvel
