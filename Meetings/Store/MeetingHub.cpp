#include "Meetings/Store/MeetingHub.h"

#include "Core/KorvelError.h"
#include "Meetings/Capture/MeetingAudioTrimmer.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingStartError.h"
#include "Meetings/Store/MeetingStoreMessages.h"
#include "Platform/StandardLocations.h"
#include "Platform/UserAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>

#include <cmath>

namespace korvel {

namespace {

QString describe(std::exception_ptr error) { return describeMeetingStoreError(error); }

} // namespace

QString meetingStoreLibraryDirectory(const QString& desktopFileName)
{
    if (desktopFileName == QStringLiteral("app.korvel.sandbox"))
        return dataHomeDirectory() + QStringLiteral("/Korvel Sandbox/Meetings");
    return defaultMeetingLibraryDirectory();
}

// MARK: tasks

// MARK: construction

MeetingHub::MeetingHub(MeetingStoreParts parts, QObject* parent)
    : MeetingStore(parent),
      m_clock(parts.clock),
      m_scheduler(parts.scheduler),
      m_capture(std::move(parts.capture)),
      m_analyzer(std::move(parts.analyzer)),
      m_defaults(parts.defaults),
      m_makeLive(std::move(parts.makeLive)),
      m_vocabularyNames(std::move(parts.vocabularyNames)),
      m_openLink(std::move(parts.openLink)),
      m_accountName(parts.accountName ? std::move(parts.accountName) : std::function<QString()>(accountFullName)),
      m_systemLocale(parts.systemLocale ? std::move(parts.systemLocale)
                                        : std::function<QString()>([] { return QLocale::system().name(); })),
      m_localeIdentifier(m_systemLocale()),
      m_repository(parts.directory, std::move(parts.trashItem))
{
    m_recording = std::make_unique<MeetingHubRecording>(*this);
    m_list = std::make_unique<MeetingHubList>(*this);
    m_processing = std::make_unique<MeetingHubProcessing>(*this);
    m_player = std::make_unique<MeetingPlayer>(MeetingPlayerParts{
        std::move(parts.playbackOutput), m_clock, m_scheduler,
        [this](const QUuid& id) {
            return !m_deletingIDs.contains(id) && !m_activeMeetingID && !m_isStarting && canStartRecording();
        },
        [this](const std::optional<QString>& name, const QUuid& id) { return m_repository.audioPath(name, id); },
        [this](const QString& message) { setErrorMessage(message); }});
    m_actions = std::make_unique<MeetingActionReminders>(static_cast<MeetingRecordEditing&>(*this), parts.reminders);
    // The call offer follows the four flags; the first refresh comes after construction.
    callOfferInputsChanged();
    QMetaObject::invokeMethod(this, [this] { loadLibrary(); }, Qt::QueuedConnection);
}

MeetingHub::~MeetingHub()
{
    // The analyzer's jobs end at their next check, so its workers need not wait for them.
    for (const TaskHandle& task : {m_analysisTask, m_modelTask}) {
        if (task)
            task->cancellation.cancel();
    }
}

// MARK: published fields

void MeetingHub::setErrorMessage(const std::optional<QString>& message)
{
    set(m_errorMessage, message, *m_recording, &MeetingRecordingControl::errorMessageChanged);
}

void MeetingHub::wantsCallDetectionMayHaveChanged()
{
    if (wantsCallDetection() == m_wantedCallDetection)
        return;
    m_wantedCallDetection = wantsCallDetection();
    emit m_recording->wantsCallDetectionChanged();
}

void MeetingHub::setActiveMeetingID(const std::optional<QUuid>& id)
{
    if (!set(m_activeMeetingID, id, *m_recording, &MeetingRecordingControl::activeMeetingIDChanged))
        return;
    callOfferInputsChanged();
    busyMayHaveChanged();
    wantsCallDetectionMayHaveChanged();
}

void MeetingHub::setElapsed(double elapsed) { set(m_elapsed, elapsed, *m_recording, &MeetingRecordingControl::elapsedChanged); }

void MeetingHub::setIsStarting(bool value)
{
    if (set(m_isStarting, value, *m_recording, &MeetingRecordingControl::isStartingChanged)) {
        callOfferInputsChanged();
        busyMayHaveChanged();
    }
}

void MeetingHub::setIsStopping(bool value)
{
    if (set(m_isStopping, value, *m_recording, &MeetingRecordingControl::isStoppingChanged)) {
        callOfferInputsChanged();
        busyMayHaveChanged();
    }
}

void MeetingHub::setIsPaused(bool value) { set(m_isPaused, value, *m_recording, &MeetingRecordingControl::isPausedChanged); }

void MeetingHub::setIsChangingPause(bool value)
{
    set(m_isChangingPause, value, *m_recording, &MeetingRecordingControl::isChangingPauseChanged);
}

void MeetingHub::setIsLoading(bool value)
{
    if (set(m_isLoading, value, *m_list, &MeetingList::isLoadingChanged))
        callOfferInputsChanged();
}

void MeetingHub::setCallOffer(const std::optional<MeetingDetectedCall>& offer)
{
    set(m_callOffer, offer, *m_recording, &MeetingRecordingControl::callOfferChanged);
}

void MeetingHub::setAutoStopCountdown(const std::optional<MeetingAutoStopCountdown>& countdown)
{
    set(m_autoStopCountdown, countdown, *m_recording, &MeetingRecordingControl::autoStopCountdownChanged);
}

void MeetingHub::setMarkedMoment(const std::optional<MeetingBookmark>& moment)
{
    // A mark that reuses a bookmark publishes it again.
    m_markedMoment = moment;
    emit m_recording->markedMomentChanged();
}

void MeetingHub::setSpeakerModelState(const MeetingSpeakerModelState& state)
{
    if (set(m_speakerModelState, state, *m_processing, &MeetingProcessing::speakerModelStateChanged))
        busyMayHaveChanged();
}

void MeetingHub::setOffersToRecordCalls(bool offers)
{
    if (set(m_offersToRecordCalls, offers, *this, &MeetingHub::offersToRecordCallsChanged))
        wantsCallDetectionMayHaveChanged();
    refreshCallOffer();
}

void MeetingHub::setStopsWhenCallEnds(bool stops)
{
    set(m_stopsWhenCallEnds, stops, *m_recording, &MeetingRecordingControl::stopsWhenCallEndsChanged);
}

void MeetingHub::recordsDidChange() { emit m_list->recordsChanged(); }

void MeetingHub::saveEditedRecord(const MeetingRecord& record)
{
    const MeetingRecord saved = record;
    recordsDidChange();
    persist(saved);
}

bool MeetingHub::isBusyForUpdate() const
{
    return m_isStarting || m_isStopping || isRecording() || m_analyzingMeetingID.has_value()
        || m_speakerModelState.kind == MeetingSpeakerModelState::Kind::downloading || !m_saveTasks.empty()
        || !m_deletionTasks.empty();
}

void MeetingHub::busyMayHaveChanged()
{
    const bool busy = isBusyForUpdate();
    if (busy == m_wasBusyForUpdate)
        return;
    m_wasBusyForUpdate = busy;
    emit isBusyForUpdateChanged();
}

void MeetingHub::callOfferInputsChanged()
{
    // One queued refresh per change of the active meeting, starting, stopping or loading.
    QMetaObject::invokeMethod(this, [this] { refreshCallOffer(); }, Qt::QueuedConnection);
}

// MARK: library

MeetingRecord* MeetingHub::record(const QUuid& id)
{
    for (MeetingRecord& record : m_records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

void MeetingHub::persist(const MeetingRecord& record)
{
    const qint64 revision = ++m_revision;
    const QUuid token = QUuid::createUuid();
    TaskHandle task = newTask();
    m_saveTasks[token] = task;
    busyMayHaveChanged();
    // While new notes are pending, the file keeps the notes they replace until they arrive.
    MeetingRecord saved = record;
    if (const auto replaced = m_replacedSummaries.find(record.id); !saved.summary && replaced != m_replacedSummaries.end())
        saved.summary = replaced->second;
    m_repository.save(saved, revision, this, [this, token, task](Outcome<void> outcome) {
        if (!outcome.ok())
            setErrorMessage(tr("Meeting changes could not be saved. ") + describe(outcome.error()));
        m_saveTasks.erase(token);
        TaskHandle none;
        finish(none, task);
        busyMayHaveChanged();
    });
    m_actions->observeLinkedReminderIDs();
}

void MeetingHub::loadLibrary()
{
    m_repository.load(this, [this](Outcome<MeetingRepository::LoadResult> outcome) { libraryLoaded(std::move(outcome)); });
}

QStringList MeetingHub::selfNames(const MeetingRecord& record) const
{
    QStringList names;
    for (const QString& name : {record.event.currentUser.value_or(QString()), m_accountName()}) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
}

void MeetingHub::libraryLoaded(Outcome<MeetingRepository::LoadResult> outcome)
{
    if (outcome.ok()) {
        MeetingRepository::LoadResult& result = outcome.get();
        m_records = std::move(result.records);
        recordsDidChange();
        m_actions->observeLinkedReminderIDs();
        const QList<MeetingRecord> loaded = m_records;
        for (const MeetingRecord& loadedRecord : loaded) {
            if (loadedRecord.status != MeetingStatus::ready)
                continue;
            const QList<MeetingSpeaker> completed = MeetingSpeakerNames::completingNames(
                loadedRecord.speakers, loadedRecord.event.expectedAttendees(), selfNames(loadedRecord),
                MeetingSpeakerNames::talkTime(loadedRecord.transcript));
            if (completed == loadedRecord.speakers || m_deletingIDs.contains(loadedRecord.id))
                continue;
            if (MeetingRecord* current = record(loadedRecord.id)) {
                current->speakers = completed;
                recordsDidChange();
                persist(*current);
            }
        }
        if (!result.messages.isEmpty())
            setErrorMessage(result.messages.join(QLatin1Char('\n')));
    } else {
        setErrorMessage(tr("Meeting recordings could not be loaded. ") + describe(outcome.error()));
    }
    setIsLoading(false);
    refreshAvailability([this] {
        QList<QUuid> queued;
        for (const MeetingRecord& r : m_records) {
            if (r.status == MeetingStatus::recorded || r.status == MeetingStatus::needsSpeakerModel)
                queued.append(r.id);
        }
        for (const QUuid& id : queued)
            process(id);
    });
}

void MeetingHub::refreshAvailability(std::function<void()> done)
{
    const QString locale = m_localeIdentifier;
    if (!m_analyzer) {
        done();
        return;
    }
    m_analyzer->availability(locale, this, [this, locale, done = std::move(done)](MeetingAnalysisAvailability a) {
        if (m_localeIdentifier == locale && !m_modelTask)
            applyAvailability(a);
        done();
    });
}

void MeetingHub::applyAvailability(const MeetingAnalysisAvailability& availability)
{
    set(m_summaryUnavailableReason, availability.summaryUnavailableReason, *m_processing, &MeetingProcessing::summaryUnavailableReasonChanged);
    using Kind = MeetingModelAvailability::Kind;
    MeetingSpeakerModelState state;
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

void MeetingHub::configure(const QString& language)
{
    const QString identifier = language == QStringLiteral("auto") ? m_systemLocale() : language;
    if (identifier == m_localeIdentifier)
        return;
    m_localeIdentifier = identifier;
    if (!m_modelTask)
        setSpeakerModelState({MeetingSpeakerModelState::Kind::checking, {}});
    refreshAvailability([this] { processWaitingForModels(); });
}

void MeetingHub::join(const QUrl& url)
{
    if (!m_openLink || !m_openLink(url))
        setErrorMessage(tr("The meeting link couldn’t be opened."));
}

MeetingLiveTranscript& MeetingHub::live()
{
    if (!m_live) {
        if (m_makeLive) {
            QPointer<MeetingHub> self(this);
            m_live = m_makeLive(*m_capture, [self](const QList<MeetingLiveLine>& lines,
                                                   const MeetingLiveTranscriptStatus& status) {
                if (self)
                    self->m_liveTranscriptFeed.update(lines, status);
            });
        }
        if (!m_live)
            m_live = std::make_unique<NoMeetingLiveTranscript>();
    }
    return *m_live;
}

// MARK: start

void MeetingHub::start(const MeetingEventContext& event, EligibilityCheck whileEligible)
{
    if (m_isQuitting || m_isStarting)
        return;
    if (m_activeMeetingID) {
        const MeetingRecord* active = record(*m_activeMeetingID);
        if (active && active->event.matches(event))
            return;
        setErrorMessage(tr("Another meeting is recording. Stop it before starting this one."));
        return;
    }
    if (m_isLoading || m_isStopping) {
        //: “Record meeting” is the button title
        setErrorMessage(tr("Recording isn’t ready yet. Try Record meeting again in a moment."));
        return;
    }
    if (!canStartRecording()) {
        setErrorMessage(tr("Finish your voice recording before starting a meeting."));
        return;
    }
    setIsStarting(true);
    setErrorMessage(std::nullopt);
    m_player->stopPlayback();
    MeetingRecord record;
    record.id = QUuid::createUuid();
    record.event = event;
    record.startedAt = m_clock.now();
    record.status = MeetingStatus::recording;
    TaskHandle task = newTask();
    m_startTask = task;
    QMetaObject::invokeMethod(
        this, [this, task, record, whileEligible] { runStart(task, record, whileEligible); }, Qt::QueuedConnection);
}

void MeetingHub::runStart(const TaskHandle& task, MeetingRecord record, EligibilityCheck whileEligible)
{
    const QUuid id = record.id;
    QPointer<MeetingHub> self(this);
    auto fail = [self, task, id](bool saved, std::exception_ptr error) {
        if (self)
            self->failStart(task, id, saved, error);
    };
    auto noLongerScheduled = [] { return std::make_exception_ptr(MeetingStartFailure(MeetingStartError::noLongerScheduled)); };

    // Steps after the capture started: the second eligibility check and the quitting check.
    auto afterCapture = [self, task, whileEligible, fail](MeetingRecord saved) {
        auto conclude = [self, task, saved, fail](bool eligible) {
            if (!self)
                return;
            std::exception_ptr error;
            if (!eligible)
                error = std::make_exception_ptr(MeetingStartFailure(MeetingStartError::noLongerScheduled));
            else if (self->m_isQuitting)
                error = std::make_exception_ptr(Cancelled());
            if (!error) {
                self->startSucceeded(task, saved);
                return;
            }
            self->m_capture->cancel(self, [fail, error](Outcome<void>) { fail(true, error); });
        };
        if (whileEligible)
            whileEligible([self, conclude](bool eligible) {
                if (self)
                    conclude(eligible);
            });
        else
            conclude(true);
    };

    auto prepared = [self, record, fail, afterCapture](Outcome<QString> folder) mutable {
        if (!self)
            return;
        if (!folder.ok()) {
            fail(false, folder.error());
            return;
        }
        record.microphoneFile = kMeetingMicrophoneFileName;
        record.systemFile = kMeetingSystemFileName;
        const qint64 revision = ++self->m_revision;
        const QString directory = folder.get();
        self->m_repository.save(record, revision, self, [self, record, fail, afterCapture, directory](Outcome<void> saved) {
            if (!saved.ok()) {
                fail(true, saved.error());
                return;
            }
            self->m_capture->start(directory, self, [record, fail, afterCapture](Outcome<void> started) {
                if (!started.ok())
                    fail(true, started.error());
                else
                    afterCapture(record);
            });
        });
    };

    auto prepare = [self, id, prepared]() mutable {
        if (self)
            self->m_repository.prepare(id, self, prepared);
    };

    if (whileEligible) {
        whileEligible([self, prepare, fail, noLongerScheduled](bool eligible) mutable {
            if (!self)
                return;
            if (eligible)
                prepare();
            else
                fail(false, noLongerScheduled());
        });
    } else {
        prepare();
    }
}

void MeetingHub::failStart(const TaskHandle& task, const QUuid& id, bool saved, std::exception_ptr error)
{
    const qint64 revision = ++m_revision;
    const QString folder = meetingFolderPath(m_repository.directory(), id);
    m_repository.trash(id, revision, this, [this, task, saved, error, folder](Outcome<void> trashed) {
        auto report = [this, task, error] {
            setIsStarting(false);
            setErrorMessage(describe(error));
            finish(m_startTask, task);
        };
        if (trashed.ok() || !saved) {
            report();
            return;
        }
        // The Trash refused: remove what this start made itself, so no meeting claiming
        // audio that was never recorded comes back at the next load.
        m_fileWorker.run(
            [folder] {
                QDir dir(folder);
                for (const QString& name : {kMeetingRecordFileName, kMeetingMicrophoneFileName, kMeetingSystemFileName})
                    QFile::remove(dir.filePath(name));
                QDir().rmdir(folder); // only when empty
            },
            this, [report](Outcome<void>) { report(); });
    });
}

void MeetingHub::startSucceeded(const TaskHandle& task, MeetingRecord record)
{
    record.startedAt = m_clock.now();
    m_records.insert(0, record);
    recordsDidChange();
    persist(record);
    setIsPaused(false);
    setActiveMeetingID(record.id);
    setElapsed(0);
    setIsStarting(false);
    observeRecording(record.id);
    downloadSpeakerModel();
    QStringList terms{record.event.title};
    if (m_vocabularyNames)
        terms += m_vocabularyNames(record.event.attendees);
    live().start(m_localeIdentifier, terms);
    finish(m_startTask, task);
}

// MARK: observation

void MeetingHub::observeRecording(const QUuid& id)
{
    cancel(m_recordingTask);
    resetAutoStop();
    TaskHandle task = newTask();
    m_recordingTask = task;
    QMetaObject::invokeMethod(this, [this, task, id] { observationPass(task, id); }, Qt::QueuedConnection);
}

void MeetingHub::observationPass(const TaskHandle& task, const QUuid& id)
{
    if (task->cancellation.isCancelled() || m_activeMeetingID != id)
        return;
    const qint64 controlRevision = m_recordingControlRevision;
    m_capture->status(this, [this, task, id, controlRevision](Outcome<MeetingAudioCaptureStatus> outcome) {
        if (task->cancellation.isCancelled() || m_activeMeetingID != id)
            return;
        const MeetingAudioCaptureStatus status = outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
        if (!m_isChangingPause && m_recordingControlRevision == controlRevision) {
            setElapsed(status.elapsed);
            setIsPaused(status.isPaused);
        }
        if (status.interruptionMessage) {
            setErrorMessage(*status.interruptionMessage);
            stop(std::nullopt);
            return;
        }
        if (autoStopIfNeeded(id, status))
            return;
        task->timer = m_scheduler.after(seconds(kObservationPeriod), [this, weak = std::weak_ptr<Task>(task), id] {
            if (TaskHandle next = weak.lock())
                observationPass(next, id);
        });
    });
}

// MARK: pause, stop, quit

void MeetingHub::togglePause()
{
    if (!m_activeMeetingID || m_isStopping || m_isChangingPause || m_isQuitting)
        return;
    ++m_recordingControlRevision;
    const bool target = !m_isPaused;
    setIsChangingPause(true);
    TaskHandle task = newTask();
    m_pauseTask = task;
    const QUuid id = *m_activeMeetingID;
    auto changed = [this, task, id](Outcome<void> outcome) {
        if (!outcome.ok()) {
            setErrorMessage(describe(outcome.error()));
            setIsChangingPause(false);
            finish(m_pauseTask, task);
            return;
        }
        m_capture->status(this, [this, task, id](Outcome<MeetingAudioCaptureStatus> statusOutcome) {
            const MeetingAudioCaptureStatus status =
                statusOutcome.ok() ? statusOutcome.get() : MeetingAudioCaptureStatus{};
            if (m_activeMeetingID == id) {
                setElapsed(status.elapsed);
                setIsPaused(status.isPaused);
                live().setPaused(status.isPaused);
                setErrorMessage(std::nullopt);
            }
            setIsChangingPause(false);
            finish(m_pauseTask, task);
        });
    };
    if (target)
        m_capture->pause(this, changed);
    else
        m_capture->resume(this, changed);
}

void MeetingHub::stop(const std::optional<MeetingAutoStopCountdown>& automatically)
{
    if (!m_activeMeetingID || m_isStopping)
        return;
    setIsStopping(true);
    resetAutoStop();
    live().stop();
    cancel(m_recordingTask);
    TaskHandle task = newTask();
    m_stopTask = task;
    const QUuid id = *m_activeMeetingID;
    whenEnded(m_pauseTask, [this, task, id, automatically] {
        m_capture->stop(this, [this, task, id, automatically](Outcome<MeetingCapturedAudio> outcome) {
            finishStop(task, id, automatically, std::move(outcome));
        });
    });
}

void MeetingHub::finishStop(const TaskHandle& task, const QUuid& id,
                                     const std::optional<MeetingAutoStopCountdown>& countdown,
                                     Outcome<MeetingCapturedAudio> outcome)
{
    if (!outcome.ok()) {
        const QString message = describe(outcome.error());
        if (!m_deletingIDs.contains(id)) {
            if (MeetingRecord* r = record(id)) {
                r->status = MeetingStatus::failed;
                r->duration = m_elapsed;
                r->errorMessage = message;
                for (std::optional<QString>* name : {&r->microphoneFile, &r->systemFile}) {
                    const std::optional<QString> path = m_repository.audioPath(*name, id);
                    if (path && !QFileInfo::exists(*path))
                        name->reset();
                }
                recordsDidChange();
                persist(*r);
            }
        }
        QList<TaskHandle> saves;
        for (const auto& [token, save] : m_saveTasks)
            saves.append(save);
        whenAllEnded(saves, [this, task, id, message] {
            endStop(task, id, false);
            setErrorMessage(message);
        });
        return;
    }
    auto record = [this, task, id, countdown](const MeetingCapturedAudio& audio) {
        if (!m_deletingIDs.contains(id)) {
            if (MeetingRecord* r = this->record(id)) {
                // An emptied track lost its file; its name goes with it.
                r->microphoneFile = audio.microphoneURL.isEmpty()
                                        ? std::nullopt
                                        : std::optional<QString>(QFileInfo(audio.microphoneURL).fileName());
                r->systemFile = audio.systemURL.isEmpty() ? std::nullopt
                                                          : std::optional<QString>(QFileInfo(audio.systemURL).fileName());
                r->microphoneOffset = audio.microphoneOffset;
                r->systemOffset = audio.systemOffset;
                r->duration = audio.duration;
                r->status = MeetingStatus::recorded;
                r->warnings = audio.warnings;
                r->stopReason = countdown ? std::optional<MeetingStopReason>(countdown->reason) : std::nullopt;
                r->bookmarks.removeIf([&](const MeetingBookmark& b) { return b.time > audio.duration; });
                recordsDidChange();
                persist(*r);
            }
        }
        QList<TaskHandle> saves;
        for (const auto& [token, save] : m_saveTasks)
            saves.append(save);
        whenAllEnded(saves, [this, task, id] { endStop(task, id, true); });
    };
    MeetingCapturedAudio audio = outcome.get();
    if (countdown && countdown->cutoff)
        trimmed(audio, *countdown->cutoff, record);
    else
        record(audio);
}

void MeetingHub::endStop(const TaskHandle& task, const QUuid& id, bool queue)
{
    setActiveMeetingID(std::nullopt);
    setIsPaused(false);
    setIsStopping(false);
    if (queue && record(id))
        process(id);
    finish(m_stopTask, task);
}

void MeetingHub::trimmed(const MeetingCapturedAudio& audio, double cutoff,
                                  std::function<void(MeetingCapturedAudio)> done)
{
    if (!(cutoff > 0) || !(cutoff < audio.duration)) {
        done(audio);
        return;
    }
    const MeetingAudioTrimmer::TrackFile microphone{audio.microphoneURL, audio.microphoneOffset};
    const MeetingAudioTrimmer::TrackFile system{audio.systemURL, audio.systemOffset};
    m_fileWorker.run([microphone, system, cutoff] { return MeetingAudioTrimmer::trimTracks(microphone, system, cutoff); },
                     this, [audio, cutoff, done = std::move(done)](Outcome<MeetingAudioTrimmer::MeetingCut> outcome) {
                         if (!outcome.ok() || outcome.get().failed) {
                             done(audio);
                             return;
                         }
                         const MeetingAudioTrimmer::MeetingCut cut = outcome.get();
                         MeetingCapturedAudio result = audio;
                         result.duration = cutoff;
                         if (cut.microphone == MeetingAudioTrimmer::TrackCut::emptied)
                             result.microphoneURL.clear();
                         if (cut.system == MeetingAudioTrimmer::TrackCut::emptied)
                             result.systemURL.clear();
                         done(result);
                     });
}

void MeetingHub::keepRecording()
{
    if (!m_activeMeetingID || m_isStopping || !m_autoStopCountdown)
        return;
    m_autoStop.keepRecording();
    setAutoStopCountdown(std::nullopt);
}

void MeetingHub::prepareToQuit(std::function<void()> done)
{
    m_isQuitting = true;
    // Queued regenerations never run now: their meetings keep the notes they had.
    for (const QUuid& id : std::exchange(m_pendingAnalysis, {}))
        restoreReplacedSummary(id);
    if (m_modelTask)
        m_modelTask->cancellation.cancel();
    if (m_analysisTask)
        m_analysisTask->cancellation.cancel();
    QPointer<MeetingHub> self(this);
    whenEnded(m_startTask, [self, done] {
        if (!self)
            return done();
        if (self->m_activeMeetingID)
            self->stop(std::nullopt);
        whenEnded(self->m_stopTask, [self, done] {
            if (!self)
                return done();
            self->live().stop();
            self->live().whenCleanedUp([self, done] {
                if (!self)
                    return done();
                whenAllEnded({self->m_analysisTask, self->m_modelTask}, [self, done] {
                    if (!self)
                        return done();
                    QList<TaskHandle> deletions;
                    for (const auto& [id, deletion] : self->m_deletionTasks)
                        deletions.append(deletion);
                    whenAllEnded(deletions, [self, done] {
                        if (!self)
                            return done();
                        QList<TaskHandle> saves;
                        for (const auto& [token, save] : self->m_saveTasks)
                            saves.append(save);
                        whenAllEnded(saves, [self, done] {
                            if (self)
                                self->m_player->stopPlayback();
                            done();
                        });
                    });
                });
            });
        });
    });
}

// MARK: automatic stop

bool MeetingHub::autoStopIfNeeded(const QUuid& id, const MeetingAudioCaptureStatus& status)
{
    if (m_activeMeetingID != id || m_isStopping || m_isChangingPause)
        return false;
    const ReferenceDate now = m_clock.now();
    refreshEventEnd(id, now);
    MeetingAutoStopSample sample;
    sample.now = now;
    sample.elapsed = status.elapsed;
    sample.isPaused = status.isPaused;
    sample.microphoneLevel = status.microphoneLevel;
    sample.systemLevel = status.systemLevel;
    sample.call = m_detectedCall;
    sample.callHoldsMicrophone = m_callHoldsMicrophone;
    sample.scheduledEnd = m_activeEventEnd;
    const std::optional<MeetingAutoStopCountdown> fired = m_autoStop.update(sample, m_stopsWhenCallEnds);
    setAutoStopCountdown(m_autoStop.countdown());
    if (!fired)
        return false;
    stop(fired);
    return true;
}

void MeetingHub::resetAutoStop()
{
    m_autoStop = MeetingAutoStopMonitor(m_autoStopTiming);
    setAutoStopCountdown(std::nullopt);
    cancel(m_eventEndTask);
    m_activeEventEnd.reset();
    m_eventEndCheckedAt.reset();
}

void MeetingHub::refreshEventEnd(const QUuid& id, ReferenceDate now)
{
    if (m_eventEndTask)
        return;
    if (m_eventEndCheckedAt && now.secondsSince(*m_eventEndCheckedAt) < kEventEndThrottle)
        return;
    const MeetingRecord* r = record(id);
    if (!r || !r->event.occurrenceStart || (!r->event.calendarItemIdentifier && !r->event.externalIdentifier))
        return;
    m_eventEndCheckedAt = now;
    TaskHandle task = newTask();
    m_eventEndTask = task;
    QPointer<MeetingHub> self(this);
    m_eventEndDate(r->event, [self, task, id](std::optional<ReferenceDate> end) {
        if (!self || task->cancellation.isCancelled() || self->m_activeMeetingID != id)
            return;
        finish(self->m_eventEndTask, task);
        if (end)
            self->m_activeEventEnd = end;
    });
}

// MARK: call offers

void MeetingHub::updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone)
{
    m_callHoldsMicrophone = holdingMicrophone;
    set(m_detectedCall, call, *m_recording, &MeetingRecordingControl::detectedCallChanged);
    refreshCallOffer();
}

void MeetingHub::refreshCallOffer()
{
    if (!m_detectedCall) {
        m_handledCalls.clear();
        cancel(m_callOfferTask);
        setCallOffer(std::nullopt);
        return;
    }
    const MeetingDetectedCall call = *m_detectedCall;
    if (isRecording())
        m_handledCalls.insert(call.startedAt.seconds);
    const bool handled = m_handledCalls.contains(call.startedAt.seconds);
    const bool offered = !handled && m_offersToRecordCalls && !m_isQuitting && !m_isLoading && !m_isStopping
        && !isRecording() && !m_isStarting && !m_callStartTask && canStartRecording() && !m_scheduledStartPending();
    setCallOffer(offered ? std::optional<MeetingDetectedCall>(call) : std::nullopt);
    if (handled) {
        cancel(m_callOfferTask);
    } else if (!m_callOfferTask) {
        m_callOfferTask = newTask();
        scheduleCallOfferRecheck(m_callOfferTask);
    }
}

void MeetingHub::scheduleCallOfferRecheck(const TaskHandle& task)
{
    task->timer = m_scheduler.after(seconds(kCallOfferRecheck), [this, weak = std::weak_ptr<Task>(task)] {
        TaskHandle task = weak.lock();
        if (!task || task->cancellation.isCancelled())
            return;
        refreshCallOffer();
        if (m_callOfferTask == task)
            scheduleCallOfferRecheck(task);
    });
}

void MeetingHub::recordDetectedCall()
{
    const std::optional<MeetingDetectedCall> call = m_callOffer ? m_callOffer : m_detectedCall;
    if (!call)
        return;
    if (m_callStartTask || isRecording() || m_isStarting || m_isQuitting)
        return;
    m_handledCalls.insert(call->startedAt.seconds);
    setCallOffer(std::nullopt);
    TaskHandle task = newTask();
    m_callStartTask = task;
    QPointer<MeetingHub> self(this);
    m_ongoingCallEvent([self, task, call](OngoingCallEvent answer) {
        if (!self)
            return;
        finish(self->m_callStartTask, task);
        if (self->isRecording() || self->m_isStarting || self->m_isQuitting)
            return;
        MeetingEventContext event;
        if (answer) {
            event = answer->first;
        } else {
            event.title = QCoreApplication::translate("MeetingStore", "%1 call").arg(call->appName);
        }
        self->start(event);
    });
}

void MeetingHub::dismissCallOffer()
{
    const std::optional<MeetingDetectedCall> call = m_callOffer ? m_callOffer : m_detectedCall;
    if (!call)
        return;
    m_handledCalls.insert(call->startedAt.seconds);
    refreshCallOffer();
}

// MARK: marked moments

void MeetingHub::markMoment()
{
    if (!m_activeMeetingID || m_isPaused || m_isStopping || m_isChangingPause || m_isQuitting || m_markTask)
        return;
    const QUuid id = *m_activeMeetingID;
    TaskHandle task = newTask();
    m_markTask = task;
    m_capture->status(this, [this, task, id](Outcome<MeetingAudioCaptureStatus> outcome) {
        const MeetingAudioCaptureStatus status = outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
        MeetingRecord* r = record(id);
        if (m_activeMeetingID != id || m_isStopping || !status.isRecording || status.isPaused || !r) {
            finish(m_markTask, task);
            return;
        }
        std::optional<MeetingBookmark> moment;
        for (const MeetingBookmark& bookmark : r->bookmarks) {
            if (std::abs(bookmark.time - status.elapsed) < kMarkWindow) {
                moment = bookmark;
                break;
            }
        }
        if (!moment) {
            moment = MeetingBookmark{QUuid::createUuid(), status.elapsed};
            if (!m_deletingIDs.contains(id)) {
                r->bookmarks.append(*moment);
                recordsDidChange();
                persist(*r);
            }
        }
        setMarkedMoment(moment);
        cancel(m_markedMomentTask);
        TaskHandle shown = newTask();
        m_markedMomentTask = shown;
        shown->timer = m_scheduler.after(seconds(kMarkShownFor), [this, weak = std::weak_ptr<Task>(shown)] {
            TaskHandle shown = weak.lock();
            if (!shown || shown->cancellation.isCancelled())
                return;
            setMarkedMoment(std::nullopt);
            finish(m_markedMomentTask, shown);
        });
        finish(m_markTask, task);
    });
}

} // namespace korvel
