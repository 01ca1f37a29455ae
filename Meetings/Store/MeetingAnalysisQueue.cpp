/*
 * Runs meeting analysis one meeting at a time and writes the outcome into the records. Meetings
 * enter through process, wait in m_pendingAnalysis, and are started by processNext, which makes an
 * AnalysisRun with its own copy of the record. A run with a saved transcript only writes notes;
 * one without needs audio and installed models, and parks its meeting while these download. A
 * started run ends in endAnalysis, which frees the slot and starts the next. Notes being
 * regenerated are set aside in the record keeper until the new ones are written or the old ones
 * return. State is changed on the main thread.
 */
#include "Meetings/Store/MeetingAnalysisQueue.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Text/CodePointOrder.h"
#include "Core/Text/TextFolding.h"
#include "Core/UserDefaults.h"
#include "Meetings/Store/MeetingRecordKeeper.h"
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
    // With no replaced notes there is nothing to carry over, and missing new notes stay missing;
    // the caller decides what then happens to the old ones.
    if (!fresh || !replaced)
        return fresh;
    QList<MeetingActionItem> retained;
    QSet<QString> keys;
    for (const MeetingActionItem& item : replaced->actionItems) {
        // Open items without a reminder are left out, because the new notes take their place. A
        // completed "Send  Report" is kept, and a new "send report" is dropped below since both
        // fold to the same key.
        if (item.isCompleted || item.reminderIdentifier) {
            retained.append(item);
            keys.insert(actionKey(item.text));
        }
    }
    if (retained.isEmpty())
        return fresh;
    // Everything except the action items comes from the new notes.
    MeetingSummary merged = *fresh;
    merged.actionItems = retained;
    // The keys hold retained items only, so two new items with the same text both stay.
    for (const MeetingActionItem& item : fresh->actionItems) {
        if (!keys.contains(actionKey(item.text)))
            merged.actionItems.append(item);
    }
    return merged;
}

// Both lists' texts, each once, in code-point order.
QStringList mergingWarnings(const QStringList& kept, const QStringList& added)
{
    QStringList merged = kept + added;
    // std::unique removes only neighbouring duplicates, so the sort has to come first: "b", "a"
    // and an added "a" become "a", "b".
    std::sort(merged.begin(), merged.end(), codePointLess);
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    return merged;
}

} // namespace

// Members are initialized in the order of their declaration, so m_systemLocale has to be declared
// before m_localeIdentifier, whose initial value comes from calling it.
MeetingAnalysisQueue::MeetingAnalysisQueue(MeetingAnalysisQueueParts parts, QObject* parent)
    : MeetingProcessing(parent),
      m_records(parts.records),
      m_analyzer(std::move(parts.analyzer)),
      m_systemLocale(std::move(parts.systemLocale)),
      m_defaults(parts.defaults),
      m_localeIdentifier(m_systemLocale())
{
    connect(&m_records, &MeetingRecordKeeper::loaded, this, &MeetingAnalysisQueue::libraryLoaded);
}

MeetingAnalysisQueue::~MeetingAnalysisQueue()
{
    // The analyzer's jobs end at their next check, so its workers need not wait for them.
    for (const TaskHandle& task : {m_analysisTask, m_modelTask}) {
        // Either handle is null while no such task exists.
        if (task)
            task->cancellation.cancel();
    }
}

// MARK: published state

void MeetingAnalysisQueue::setAnalyzingMeetingID(const std::optional<QUuid>& id)
{
    if (m_analyzingMeetingID == id)
        return;
    // The value is stored before the signals go out, so a slot that reads it or calls isBusy()
    // gets the new state.
    m_analyzingMeetingID = id;
    emit analyzingMeetingIDChanged();
    emit busyMayHaveChanged();
}

void MeetingAnalysisQueue::setStageText(const QString& text)
{
    if (m_stageText == text)
        return;
    m_stageText = text;
    emit stageTextChanged();
}

void MeetingAnalysisQueue::setSpeakerModelState(const MeetingSpeakerModelState& state)
{
    if (m_speakerModelState == state)
        return;
    m_speakerModelState = state;
    emit speakerModelStateChanged();
    // The speaker model state is one of the two inputs of isBusy(), so its changes announce a
    // possible busy change too.
    emit busyMayHaveChanged();
}

void MeetingAnalysisQueue::setModelDownload(const QString& text, const std::optional<double>& progress)
{
    if (m_modelDownloadText == text && m_modelDownloadProgress == progress)
        return;
    m_modelDownloadText = text;
    m_modelDownloadProgress = progress;
    // Both always follow each other, the fraction last, so one of them tells of every change.
    emit modelDownloadTextChanged();
    emit modelDownloadProgressChanged();
}

bool MeetingAnalysisQueue::isBusy() const
{
    // Queued meetings are not looked at, and neither is a running topic suggestion.
    return m_analyzingMeetingID.has_value() || m_speakerModelState.kind == MeetingSpeakerModelState::Kind::downloading;
}

MeetingVocabulary MeetingAnalysisQueue::loadVocabulary() const
{
    return m_defaults ? MeetingVocabulary::load(*m_defaults) : MeetingVocabulary{};
}

// MARK: availability

void MeetingAnalysisQueue::libraryLoaded()
{
    // The models' state is asked for first, so it can be shown before the first meeting starts.
    // Besides fresh recordings this picks up runs stopped by a quit, which analysisFailed puts
    // back to recorded, and meetings that were waiting for models.
    refreshAvailability([this] {
        QList<QUuid> queued;
        for (const MeetingRecord& r : m_records.records()) {
            if (r.status == MeetingStatus::recorded || r.status == MeetingStatus::needsSpeakerModel)
                queued.append(r.id);
        }
        // Processing starts after the walk over the records has ended, since it can lead to
        // changes in them.
        for (const QUuid& id : queued)
            process(id);
    });
}

void MeetingAnalysisQueue::refreshAvailability(std::function<void()> done)
{
    const QString locale = m_localeIdentifier;
    // Without an analyzer, done runs at once inside this call and the published state stays as it
    // is; otherwise it runs from the analyzer's answer.
    if (!m_analyzer) {
        done();
        return;
    }
    m_analyzer->availability(locale, this, [this, locale, done = std::move(done)](MeetingAnalysisAvailability a) {
        // An answer for a language that is no longer set is ignored, and so is one that arrives
        // during a download, where it would replace the downloading state. The callback runs in
        // either case, so the caller's next step is not lost.
        if (m_localeIdentifier == locale && !m_modelTask)
            applyAvailability(a);
        done();
    });
}

void MeetingAnalysisQueue::applyAvailability(const MeetingAnalysisAvailability& availability)
{
    if (m_summaryUnavailableReason != availability.summaryUnavailableReason) {
        m_summaryUnavailableReason = availability.summaryUnavailableReason;
        emit summaryUnavailableReasonChanged();
    }
    using Kind = MeetingModelAvailability::Kind;
    MeetingSpeakerModelState state;
    // The order decides which state shows. Unavailable speech comes first, as its reason outranks
    // the speakers' one; ready needs both parts. With speech ready and speakers neither ready nor
    // unavailable, the last branch gives notInstalled.
    if (availability.speech.kind() == Kind::unavailable)
        state = MeetingSpeakerModelState::failed(availability.speech.sentence());
    else if (availability.speech.kind() == Kind::ready && availability.speakers.kind() == Kind::ready)
        state = {MeetingSpeakerModelState::Kind::ready, {}};
    else if (availability.speakers.kind() == Kind::unavailable)
        state = MeetingSpeakerModelState::failed(availability.speakers.sentence());
    else
        state = {MeetingSpeakerModelState::Kind::notInstalled, {}};
    setSpeakerModelState(state);
}

void MeetingAnalysisQueue::configure(const QString& language)
{
    // The system locale is read anew for "auto", so a change of it since the start takes effect
    // here.
    const QString identifier = language == QStringLiteral("auto") ? m_systemLocale() : language;
    if (identifier == m_localeIdentifier)
        return;
    // Stored before the refresh, which captures this value and later compares its answer against
    // it.
    m_localeIdentifier = identifier;
    // During a download the state stays at downloading; the download's end asks for the language
    // set by then.
    if (!m_modelTask)
        setSpeakerModelState({MeetingSpeakerModelState::Kind::checking, {}});
    // The new language may already have its models, so meetings parked for want of them get
    // another try.
    refreshAvailability([this] { processWaitingForModels(); });
}

// MARK: queue

void MeetingAnalysisQueue::process(const QUuid& id)
{
    const MeetingRecord* r = m_records.record(id);
    // A record that has a summary is refused, which is why regenerateNotes removes it first. The
    // checks on the queue and the running ID keep a meeting from being in line twice.
    if (m_records.isQuitting() || !r || r->summary || m_records.isDeleting(id) || m_recordingMeetingID == id
        || m_pendingAnalysis.contains(id) || m_analyzingMeetingID == id)
        return;
    m_pendingAnalysis.append(id);
    processNext();
}

void MeetingAnalysisQueue::cancelProcessing(const QUuid& id)
{
    // A meeting still in line has no run that could bring its notes back, so this does it
    // directly. For a running one it is enough to cancel, because analysisFailed restores them.
    if (m_pendingAnalysis.removeAll(id) > 0)
        m_records.restoreSetAsideSummary(id);
    if (m_analyzingMeetingID == id && m_analysisTask)
        m_analysisTask->cancellation.cancel();
}

void MeetingAnalysisQueue::processNext()
{
    // Setting the analyzing ID below ends the loop; it only goes round again for entries that are
    // skipped.
    while (!m_records.isQuitting() && !m_analyzingMeetingID && !m_pendingAnalysis.isEmpty()) {
        const QUuid id = m_pendingAnalysis.takeFirst();
        const MeetingRecord* r = m_records.record(id);
        // Checked again, since the record may have been removed or given a summary while it
        // waited.
        if (!r || r->summary || m_records.isDeleting(id))
            continue;
        // The run keeps a copy of the record and the language of this moment. Later edits do not
        // reach the analyzer's input; spelling fixes are collected in the run and applied to its
        // result.
        auto run = std::make_shared<AnalysisRun>(AnalysisRun{std::make_shared<Task>(), id, *r, m_localeIdentifier, {}, false});
        m_analysisRun = run;
        m_analysisTask = run->task;
        setAnalyzingMeetingID(id);
        // Queued, so the caller finishes before the analysis begins, and a run that fails at once
        // does not nest inside the processNext call that started it.
        QMetaObject::invokeMethod(this, [this, run] { runAnalysis(run); }, Qt::QueuedConnection);
    }
}

void MeetingAnalysisQueue::processWaitingForModels()
{
    QList<QUuid> waiting;
    for (const MeetingRecord& r : m_records.records()) {
        if (r.status == MeetingStatus::needsSpeakerModel)
            waiting.append(r.id);
    }
    // The IDs were collected beforehand, so the records are not being walked while processing may
    // change them.
    for (const QUuid& id : waiting)
        process(id);
}

void MeetingAnalysisQueue::runAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    if (!m_analyzer) {
        analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(
                                  KorvelError(meetingStoreText("Meeting analysis is not available on this computer.")))));
        return;
    }
    // A saved transcript makes the audio and the speech and speaker models unnecessary, so this
    // path skips the availability check and goes straight to the notes.
    if (!run->record.transcript.isEmpty()) {
        m_records.updateRecord(run->id, [](MeetingRecord& r) {
            r.status = MeetingStatus::summarizing;
            r.errorMessage.reset();
        });
        const MeetingRecord& copy = run->record;
        // Filled from the run's copy, not from the live record, while the vocabulary is loaded
        // fresh for the run.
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

void MeetingAnalysisQueue::runFullAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    // Asked for the run's own language, which can differ from m_localeIdentifier if configure was
    // called after the run was created.
    m_analyzer->availability(run->localeIdentifier, this, [this, run](MeetingAnalysisAvailability availability) {
        // A cancellation that came while waiting for the answer still goes through
        // analysisFinished, so the record gets a proper status and the slot is freed.
        if (run->task->cancellation.isCancelled()) {
            analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(Cancelled())));
            return;
        }
        if (run->localeIdentifier == m_localeIdentifier && !m_modelTask)
            applyAvailability(availability);
        using Kind = MeetingModelAvailability::Kind;
        // This end bypasses analysisFinished, as nothing has failed. No set-aside notes can be
        // lost by that: regeneration requires a transcript, and a run that has one never gets
        // here.
        if (availability.speech.kind() != Kind::ready || availability.speakers.kind() != Kind::ready) {
            m_records.updateRecord(run->id, [](MeetingRecord& r) {
                r.status = MeetingStatus::needsSpeakerModel;
                r.errorMessage.reset();
            });
            // Called after the status was saved, because processWaitingForModels finds the meeting
            // by that status when the download ends. The install itself is queued and begins after
            // endAnalysis below.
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
            // A track without a path is left out; one of the two is enough for the analysis.
            if (const std::optional<QString> path = m_records.repository().audioPath(file.first, run->id))
                input.tracks.append(MeetingAnalysisTrackInput{track, *path, file.second});
        }
        // Checked before the status changes, so a meeting without audio never shows as
        // transcribing.
        if (input.tracks.isEmpty()) {
            analysisFinished(run, Outcome<MeetingAnalysisResult>::failure(
                                      std::make_exception_ptr(KorvelError(meetingStoreText("The file doesn’t exist.")))));
            return;
        }
        m_records.updateRecord(run->id, [](MeetingRecord& r) {
            r.status = MeetingStatus::transcribing;
            r.errorMessage.reset();
        });
        input.title = copy.event.title;
        input.localeIdentifier = run->localeIdentifier;
        input.attendees = copy.event.attendees;
        for (const MeetingBookmark& bookmark : copy.bookmarks)
            input.bookmarks.append(bookmark.time);
        input.noteTemplate = copy.noteTemplate;
        input.selfNames = m_records.selfNames(copy);
        input.declinedAttendees = copy.event.declinedAttendees.value_or(QStringList());
        input.vocabulary = loadVocabulary();
        m_analyzer->analyze(std::move(input), analysisProgressHandler(run), run->task->cancellation.token(), this,
                            [this, run](Outcome<MeetingAnalysisResult> outcome) {
                                analysisFinished(run, std::move(outcome));
                            });
    });
}

MeetingAnalysisService::Progress MeetingAnalysisQueue::analysisProgressHandler(const std::shared_ptr<AnalysisRun>& run)
{
    // Created on the main thread; each report hops back there and is dropped once its run ended.
    QPointer<MeetingAnalysisQueue> self(this);
    // The weak pointer keeps the handler from prolonging the task's life. Comparing tasks instead
    // of meeting IDs also drops late reports from an earlier run of the same meeting.
    return [self, task = std::weak_ptr<Task>(run->task), id = run->id](const MeetingAnalysisProgress& progress) {
        postToMainThread([self, task, id, progress] {
            const TaskHandle current = task.lock();
            if (self && current && self->m_analysisTask == current)
                self->analysisProgress(progress, id);
        });
    };
}

void MeetingAnalysisQueue::analysisProgress(const MeetingAnalysisProgress& progress, const QUuid& id)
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
        // Download phases leave the run's stage and status alone; downloads report through
        // setModelDownload.
        return;
    }
    setStageText(text);
    const MeetingRecord* r = m_records.record(id);
    // Many reports can arrive within one phase, and only the first of them needs to change the
    // record.
    if (!r || r->status == status)
        return;
    m_records.updateRecord(id, [status](MeetingRecord& changed) { changed.status = status; });
}

void MeetingAnalysisQueue::analysisFinished(const std::shared_ptr<AnalysisRun>& run,
                                            Outcome<MeetingAnalysisResult> outcome)
{
    // A cancellation that arrived while the analyzer finished drops the result.
    if (outcome.ok() && !run->task->cancellation.isCancelled())
        writeAnalysisResult(*run, std::move(outcome.get()));
    else
        analysisFailed(*run, outcome.ok() ? std::make_exception_ptr(Cancelled()) : outcome.error());
    // Comes after the result is written, because it reads run->wroteNotes and may start the next
    // meeting.
    endAnalysis(run);
}

void MeetingAnalysisQueue::writeAnalysisResult(AnalysisRun& run, MeetingAnalysisResult result)
{
    if (m_records.isDeleting(run.id))
        return;
    // Empty unless the run is a regeneration. Taking the notes out here means they must be written
    // back below, merged or as they were.
    const std::optional<MeetingSummary> replaced = m_records.takeSetAsideSummary(run.id);
    // Spelling fixes the user made while the run worked on its own copy.
    for (const auto& [heard, term] : run.corrections) {
        // Fixes are applied in the order they were made, so a later one also sees the text an
        // earlier one produced.
        for (MeetingTranscriptSegment& segment : result.transcript)
            segment.text = MeetingVocabularyCorrection::replacing(heard, term, segment.text);
        if (result.summary)
            result.summary = MeetingVocabularyCorrection::replacing(heard, term, *result.summary);
    }
    // Judged by the run's copy, which shows what the run began with. A run that only wrote notes
    // leaves the record's speakers as they are.
    const bool fullRun = run.record.transcript.isEmpty();
    const bool newNotes = result.summary.has_value();
    m_records.updateRecord(run.id, [&](MeetingRecord& r) {
        if (fullRun)
            r.speakers = result.speakers;
        r.transcript = result.transcript;
        // If no new notes came back, the earlier ones return unchanged; on a first run that means
        // none. The status becomes ready in both cases, with the reason stored next to it.
        r.summary = newNotes ? mergingRetainedActions(result.summary, replaced) : replaced;
        r.summaryUnavailableReason = result.summaryUnavailableReason;
        r.warnings = mergingWarnings(r.warnings, result.warnings);
        r.status = MeetingStatus::ready;
        // Topics suggested for the old notes are cleared, as suggestTopicsIfNeeded skips records
        // that still have some.
        if (newNotes) {
            r.suggestedCategories.reset();
            r.notesRevision = kCurrentNotesRevision;
        }
    });
    run.wroteNotes = newNotes;
}

void MeetingAnalysisQueue::analysisFailed(const AnalysisRun& run, std::exception_ptr error)
{
    const std::optional<MeetingSummary> replaced = m_records.takeSetAsideSummary(run.id);
    const bool cancelled = isCancellation(error);
    // Earlier notes take precedence: with them the meeting is ready again, and only a real failure
    // leaves a message. Without them the status tells a quit, a stop by cancellation and a failure
    // apart.
    m_records.updateRecord(run.id, [&](MeetingRecord& r) {
        if (replaced) {
            r.summary = replaced;
            r.status = MeetingStatus::ready;
            //: %1 is why the new notes could not be written
            r.errorMessage = cancelled ? std::nullopt
                                       : std::optional<QString>(
                                             meetingStoreText("New notes couldn’t be written. Your earlier notes are kept. %1")
                                                 .arg(describeMeetingStoreError(error)));
        } else if (cancelled && m_records.isQuitting()) {
            // Stopped by the quit alone: the next start queues it again.
            r.status = MeetingStatus::recorded;
            r.errorMessage.reset();
        } else if (cancelled) {
            // Unlike recorded, this status is not picked up by libraryLoaded, so a stopped meeting
            // does not start again by itself at the next launch.
            r.status = MeetingStatus::interrupted;
            r.errorMessage = meetingStoreText("Processing was stopped. You can try again.");
        } else {
            r.status = MeetingStatus::failed;
            r.errorMessage = describeMeetingStoreError(error);
        }
    });
}

void MeetingAnalysisQueue::endAnalysis(const std::shared_ptr<AnalysisRun>& run)
{
    // A run that is no longer the current one changes nothing, so ending it a second time does no
    // harm.
    if (m_analysisRun != run)
        return;
    m_analysisRun.reset();
    // Has to be cleared before the calls below, since suggestTopicsIfNeeded and processNext both
    // do nothing while an ID is set.
    setAnalyzingMeetingID(std::nullopt);
    setStageText(QString());
    finishMeetingStoreTask(m_analysisTask, run->task);
    // New notes get their topics once the language model is free.
    if (run->wroteNotes && m_pendingAnalysis.isEmpty())
        suggestTopicsIfNeeded(run->id);
    processNext();
}

// MARK: speaker-model download

void MeetingAnalysisQueue::downloadSpeakerModel()
{
    // A running download is not joined or restarted; the meetings waiting for it are found by
    // their status when it ends.
    if (m_records.isQuitting() || m_modelTask || m_speakerModelState.kind == MeetingSpeakerModelState::Kind::ready
        || !m_analyzer)
        return;
    setSpeakerModelState({MeetingSpeakerModelState::Kind::downloading, {}});
    // No fraction is set until the first progress report brings one.
    setModelDownload(meetingStoreText("Preparing meeting models"), std::nullopt);
    m_records.setErrorMessage(std::nullopt);
    const QString locale = m_localeIdentifier;
    TaskHandle task = std::make_shared<Task>();
    m_modelTask = task;
    QPointer<MeetingAnalysisQueue> self(this);
    // Follows the same pattern as analysisProgressHandler, and also drops reports once the state
    // has left downloading. Any phase other than downloadingSpeech is shown as the speaker model.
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
    // Queued, so m_modelTask is set and the calling run has ended before the installation starts.
    QMetaObject::invokeMethod(
        this,
        [this, task, locale, progress = std::move(progress)] {
            m_analyzer->installModels(locale, progress, task->cancellation.token(), this, [this, task](Outcome<void> outcome) {
                if (!outcome.ok()) {
                    // After a failure the waiting meetings keep their needsSpeakerModel status and
                    // are not processed here, which would only ask for the same download again.
                    finishMeetingStoreTask(m_modelTask, task);
                    setSpeakerModelState(MeetingSpeakerModelState::failed(describeMeetingStoreError(outcome.error())));
                    return;
                }
                // The language may have changed during the installation, so the check asks for the
                // current one, not the one just installed. m_modelTask stays set until the answer,
                // which keeps other availability answers from being applied meanwhile.
                const QString asked = m_localeIdentifier;
                m_analyzer->availability(asked, this, [this, task, asked](MeetingAnalysisAvailability availability) {
                    finishMeetingStoreTask(m_modelTask, task);
                    // If the language changed yet again while this was being asked, the answer is
                    // outdated and a new request replaces it.
                    if (m_localeIdentifier == asked)
                        applyAvailability(availability);
                    else
                        refreshAvailability([] {});
                    // A meeting whose models are still lacking is parked once more by
                    // runFullAnalysis.
                    processWaitingForModels();
                });
            });
        },
        Qt::QueuedConnection);
}

// MARK: notes regeneration and topic suggestions

bool MeetingAnalysisQueue::canRegenerateNotes(const MeetingRecord& r) const
{
    // Existing notes are not required, only a transcript; a meeting whose first notes failed can
    // use this as well.
    return !m_records.isQuitting() && !m_records.isDeleting(r.id) && m_recordingMeetingID != r.id
        && m_analyzingMeetingID != r.id && !m_pendingAnalysis.contains(r.id) && !isProcessing(r.status)
        && !r.transcript.isEmpty();
}

void MeetingAnalysisQueue::regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate)
{
    const MeetingRecord* r = m_records.record(meetingID);
    if (!r || !canRegenerateNotes(*r))
        return;
    // Set aside before the summary is reset below. From there a cancellation, a failure or a quit
    // can bring the notes back.
    if (r->summary)
        m_records.setSummaryAside(meetingID, *r->summary);
    m_records.updateRecord(meetingID, [&](MeetingRecord& changed) {
        // Without a template the record keeps the one it has.
        if (noteTemplate)
            changed.noteTemplate = *noteTemplate;
        // process refuses a record that has a summary, so this reset is what lets the meeting into
        // the queue.
        changed.summary.reset();
        changed.summaryUnavailableReason.reset();
    });
    process(meetingID);
}

void MeetingAnalysisQueue::keepEarlierNotes(const QUuid& meetingID)
{
    // Only the revision is raised; the notes themselves stay untouched.
    m_records.updateRecord(meetingID, [](MeetingRecord& r) { r.notesRevision = kCurrentNotesRevision; });
}

void MeetingAnalysisQueue::suggestTopicsIfNeeded(const QUuid& meetingID)
{
    // One request runs at a time, and none starts during an analysis. A refused call is not
    // remembered.
    if (m_records.isQuitting() || m_suggestingTopicsID || m_analyzingMeetingID || !m_analyzer)
        return;
    const MeetingRecord* r = m_records.record(meetingID);
    // Suggestions that are set, even as an empty list, count as done. Notes need an overview or a
    // section to draw topics from.
    if (!r || r->status != MeetingStatus::ready || r->suggestedCategories || !r->summary
        || (r->summary->overview.isEmpty() && r->summary->sections.isEmpty()))
        return;
    m_suggestingTopicsID = meetingID;
    m_analyzer->suggestTopics(r->event.title, *r->summary, m_localeIdentifier, this,
                              [this, meetingID](std::optional<QStringList> suggestions) {
                                  // Released before the checks below can return, or no further
                                  // suggestion could ever start.
                                  m_suggestingTopicsID.reset();
                                  if (!suggestions || m_records.isDeleting(meetingID) || !m_records.record(meetingID))
                                      return;
                                  const QStringList known = m_records.categories();
                                  for (QString& suggestion : *suggestions) {
                                      // A suggestion that matches a known category takes over its
                                      // spelling: with "Budget" known, "budget" becomes "Budget",
                                      // so no near-duplicate topic is offered.
                                      const auto spelled = std::find_if(known.begin(), known.end(), [&](const QString& k) {
                                          return equalIgnoringCaseAndDiacritics(k, suggestion);
                                      });
                                      if (spelled != known.end())
                                          suggestion = *spelled;
                                  }
                                  // Stored as suggestions only. When the analyzer returned none at
                                  // all, the field stays unset and a later call may ask again.
                                  m_records.updateRecord(meetingID, [&](MeetingRecord& changed) { changed.suggestedCategories = *suggestions; });
                              });
}

// MARK: what the other parts ask

MeetingStoreTaskHandle MeetingAnalysisQueue::withdraw(const QUuid& id)
{
    // Unlike cancelProcessing, this does not restore set-aside notes of a queued meeting. The
    // returned handle lets the caller follow the running task to its end; it is empty when this
    // meeting is not being analyzed.
    m_pendingAnalysis.removeAll(id);
    if (m_analyzingMeetingID != id || !m_analysisTask)
        return {};
    m_analysisTask->cancellation.cancel();
    return m_analysisTask;
}

void MeetingAnalysisQueue::noteCorrection(const QUuid& id, const QString& heard, const QString& term)
{
    // Only the running meeting needs this, because its run works on an earlier copy. A queued one
    // is copied when its run starts.
    if (m_analysisRun && m_analysisRun->id == id && !m_records.isDeleting(id))
        m_analysisRun->corrections.append({heard, term});
}

void MeetingAnalysisQueue::stopForQuit()
{
    // Queued regenerations never run now: their meetings keep the notes they had.
    for (const QUuid& id : std::exchange(m_pendingAnalysis, {}))
        m_records.restoreSetAsideSummary(id);
    if (m_modelTask)
        m_modelTask->cancellation.cancel();
    // The run then ends in analysisFailed, which chooses recorded over interrupted only if
    // m_records already reports quitting by that time.
    if (m_analysisTask)
        m_analysisTask->cancellation.cancel();
}

void MeetingAnalysisQueue::whenIdle(std::function<void()> done) const
{
    // Waits for the tasks held at the moment of this call; either handle may be null.
    whenMeetingStoreTasksEnded({m_analysisTask, m_modelTask}, std::move(done));
}

} // namespace korvel

#include "moc_MeetingAnalysisQueue.cpp"
