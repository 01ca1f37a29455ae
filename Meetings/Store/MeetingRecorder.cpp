/*
 * Runs one meeting recording at a time, from the eligibility check to a stored record handed on
 * for analysis. A start passes through queued and asynchronous steps and ends in either
 * startSucceeded() or failStart(); while a meeting is active, a pass polls the capture and arms
 * the next one. A stop waits for a pause change under way, writes the captured audio's details
 * into the record, waits for the saves and then clears the active meeting. Flags turn away calls
 * that would overlap, and task handles let one operation wait for or cancel another. Records and
 * the error text live in the keeper; replies check again what may have changed while they were
 * awaited.
 */
#include "Meetings/Store/MeetingRecorder.h"

#include "Core/KorvelError.h"
#include "Meetings/Capture/MeetingAudioTrimmer.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingAnalysisQueue.h"
#include "Meetings/Store/MeetingRecordKeeper.h"
#include "Meetings/Store/MeetingStartError.h"
#include "Meetings/Store/MeetingStoreMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <array>
#include <cmath>
#include <utility>

namespace korvel {

MeetingRecorder::MeetingRecorder(MeetingRecorderParts parts, QObject* parent)
    : MeetingRecordingControl(parent),
      m_records(parts.records),
      m_processing(parts.processing),
      m_capture(std::move(parts.capture)),
      m_clock(parts.clock),
      m_scheduler(parts.scheduler),
      m_makeLive(std::move(parts.makeLive)),
      m_vocabularyNames(std::move(parts.vocabularyNames)),
      m_openLink(std::move(parts.openLink))
{
    // The error text belongs to the keeper, so a failed save or a playback error is announced here
    // as well.
    connect(&m_records, &MeetingRecordKeeper::errorMessageChanged, this, &MeetingRecordingControl::errorMessageChanged);
}

MeetingRecorder::~MeetingRecorder() = default;

// MARK: published fields

std::optional<QString> MeetingRecorder::errorMessage() const { return m_records.errorMessage(); }

void MeetingRecorder::setErrorMessage(const std::optional<QString>& message) { m_records.setErrorMessage(message); }

void MeetingRecorder::setActiveMeetingID(const std::optional<QUuid>& id)
{
    if (m_activeMeetingID == id)
        return;
    m_activeMeetingID = id;
    // Processing learns the id before the signals go out, so a slot that turns to it finds both in
    // agreement.
    m_processing.setRecordingMeetingID(id);
    emit activeMeetingIDChanged();
    emit busyMayHaveChanged();
}

void MeetingRecorder::setElapsed(double elapsed)
{
    // Each observation pass reports a time, and an unchanged one, as during a pause, raises no
    // signal.
    if (m_elapsed == elapsed)
        return;
    m_elapsed = elapsed;
    emit elapsedChanged();
}

void MeetingRecorder::setIsStarting(bool value)
{
    if (m_isStarting == value)
        return;
    m_isStarting = value;
    emit isStartingChanged();
    emit busyMayHaveChanged();
}

void MeetingRecorder::setIsStopping(bool value)
{
    if (m_isStopping == value)
        return;
    m_isStopping = value;
    emit isStoppingChanged();
    emit busyMayHaveChanged();
}

void MeetingRecorder::setIsPaused(bool value)
{
    if (m_isPaused == value)
        return;
    m_isPaused = value;
    emit isPausedChanged();
}

void MeetingRecorder::setIsChangingPause(bool value)
{
    if (m_isChangingPause == value)
        return;
    m_isChangingPause = value;
    emit isChangingPauseChanged();
}

void MeetingRecorder::setMarkedMoment(const std::optional<MeetingBookmark>& moment)
{
    // A mark that reuses a bookmark publishes it again.
    m_markedMoment = moment;
    emit markedMomentChanged();
}

void MeetingRecorder::join(const QUrl& url, std::function<void(LinkFailure)> failed)
{
    const QPointer<MeetingRecorder> self(this);
    // The opener may answer after the recorder is gone: the message is then skipped, but the
    // caller's `failed` still hears of it.
    auto unopened = [self, failed = std::move(failed)](LinkFailure failure) {
        if (self)
            self->setErrorMessage(meetingStoreText("The meeting link couldn’t be opened."));
        if (failed)
            failed(failure);
    };
    if (m_openLink && m_openLink(url, unopened))
        return;
    // The opener tells `unopened` of its false answer on a later turn; the message shows now.
    setErrorMessage(meetingStoreText("The meeting link couldn’t be opened."));
    // Without an opener nobody else would call `unopened`, so it is queued here; `failed` runs on
    // a later turn, not inside join().
    if (!m_openLink)
        QMetaObject::invokeMethod(
            this, [unopened = std::move(unopened)] { unopened(LinkFailure::noApplication); }, Qt::QueuedConnection);
}

MeetingLiveTranscript& MeetingRecorder::live()
{
    // Made at first use and kept from then on, so start, pause, stop and clean-up all address the
    // same object.
    if (!m_live) {
        if (m_makeLive) {
            QPointer<MeetingRecorder> self(this);
            m_live = m_makeLive(m_capture, [self](const QList<MeetingLiveLine>& lines,
                                                  const MeetingLiveTranscriptStatus& status) {
                if (self)
                    self->m_liveTranscriptFeed.update(lines, status);
            });
        }
        // Covers both a missing factory and one that returns nothing, so callers can use the
        // reference without a check.
        if (!m_live)
            m_live = std::make_unique<NoMeetingLiveTranscript>();
    }
    return *m_live;
}

// MARK: start

void MeetingRecorder::start(const MeetingEventContext& event, MeetingStartCheck whileEligible)
{
    if (m_records.isQuitting() || m_isStarting)
        return;
    // Starting the meeting that already records is ignored without a message. Another event, or an
    // active id whose record is gone, gets the message below.
    if (m_activeMeetingID) {
        const MeetingRecord* active = m_records.record(*m_activeMeetingID);
        if (active && active->event.matches(event))
            return;
        setErrorMessage(meetingStoreText("Another meeting is recording. Stop it before starting this one."));
        return;
    }
    if (m_records.isLoading() || m_isStopping) {
        //: “Record meeting” is the button title
        setErrorMessage(meetingStoreText("Recording isn’t ready yet. Try Record meeting again in a moment."));
        return;
    }
    if (!canStartRecording()) {
        setErrorMessage(meetingStoreText("Finish your voice recording before starting a meeting."));
        return;
    }
    // Raised before the queued step, so a second start() in the same turn returns at the first
    // check.
    setIsStarting(true);
    setErrorMessage(std::nullopt);
    MeetingRecord record;
    record.id = QUuid::createUuid();
    record.event = event;
    // A provisional time, replaced in startSucceeded() once the capture runs.
    record.startedAt = m_clock.now();
    record.status = MeetingStatus::recording;
    TaskHandle task = std::make_shared<Task>();
    // Kept so that stopForQuit() can wait for a start under way.
    m_startTask = task;
    QMetaObject::invokeMethod(
        this, [this, task, record, whileEligible] { runStart(task, record, whileEligible); }, Qt::QueuedConnection);
}

void MeetingRecorder::runStart(const TaskHandle& task, MeetingRecord record, MeetingStartCheck whileEligible)
{
    const QUuid id = record.id;
    QPointer<MeetingRecorder> self(this);
    // `saved` is true from the moment a save of the record was tried; failStart() then removes the
    // files itself if the Trash refuses them. The steps below are defined from last to first: the
    // check and prepare() run first, then the save, the capture and the second check.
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
            // Preparing, saving and starting the capture took time, so both the schedule and the
            // quitting flag are looked at again before the meeting counts as started.
            std::exception_ptr error;
            if (!eligible)
                error = std::make_exception_ptr(MeetingStartFailure(MeetingStartError::noLongerScheduled));
            else if (self->m_records.isQuitting())
                error = std::make_exception_ptr(Cancelled());
            if (!error) {
                self->startSucceeded(task, saved);
                return;
            }
            // The capture is already running here, so it is cancelled before the folder is
            // cleared; the start fails whatever the cancel returns.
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
        // Both names are set before the capture starts, so the record on disk already names its
        // tracks while they are being written.
        record.microphoneFile = kMeetingMicrophoneFileName;
        record.systemFile = kMeetingSystemFileName;
        const qint64 revision = self->m_records.nextRevision();
        const QString directory = folder.get();
        // Goes straight to the repository because the record isn't in the keeper's list yet; a
        // failure here ends the start and is not retried.
        self->m_records.repository().save(record, revision, self, [self, record, fail, afterCapture, directory](Outcome<void> saved) {
            if (!saved.ok()) {
                // Passes true although the save failed, so that the files are removed one by one
                // if the Trash refuses.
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
            self->m_records.repository().prepare(id, self, prepared);
    };

    // The first check comes before anything is written, so a refused meeting has made no folder.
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

void MeetingRecorder::failStart(const TaskHandle& task, const QUuid& id, bool saved, std::exception_ptr error)
{
    // Taken after the save's revision, so the removal is ordered behind it.
    const qint64 revision = m_records.nextRevision();
    const QString folder = meetingFolderPath(m_records.repository().directory(), id);
    m_records.repository().trash(id, revision, this, [this, task, saved, error, folder](Outcome<void> trashed) {
        // Both ways out end here, and the task finishes last: a waiting stopForQuit() goes on once
        // the start is fully undone.
        auto report = [this, task, error] {
            setIsStarting(false);
            setErrorMessage(describeMeetingStoreError(error));
            finishMeetingStoreTask(m_startTask, task);
        };
        // If no save was tried there is no record to remove, so a refusal by the Trash doesn't
        // matter.
        if (trashed.ok() || !saved) {
            report();
            return;
        }
        // The Trash refused: remove what this start made itself, so no meeting claiming
        // audio that was never recorded comes back at the next load.
        m_records.fileWorker().run(
            [folder] {
                // Removes three known names instead of the whole folder, so anything else in it
                // stays.
                QDir dir(folder);
                for (const QString& name : {kMeetingRecordFileName, kMeetingMicrophoneFileName, kMeetingSystemFileName})
                    QFile::remove(dir.filePath(name));
                QDir().rmdir(folder); // only when empty
            },
            this, [report](Outcome<void>) { report(); });
    });
}

void MeetingRecorder::startSucceeded(const TaskHandle& task, MeetingRecord record)
{
    // The checks and the capture's start may have taken a while, so the start time is set again;
    // insertFirst() saves the record with it.
    record.startedAt = m_clock.now();
    // The record enters the list before its id becomes active, so slots of the active id's change
    // can look it up.
    m_records.insertFirst(record);
    setIsPaused(false);
    setActiveMeetingID(record.id);
    setElapsed(0);
    // Lowered after the active id is set, leaving no gap in which the recorder seems idle and
    // would take another start.
    setIsStarting(false);
    observeRecording(record.id);
    m_processing.downloadSpeakerModel();
    QStringList terms{record.event.title};
    if (m_vocabularyNames)
        terms += m_vocabularyNames(record.event.attendees);
    live().start(m_processing.localeIdentifier(), terms);
    // A quit that waited for the start continues now, finds the active meeting and stops it.
    finishMeetingStoreTask(m_startTask, task);
}

// MARK: observation

void MeetingRecorder::observeRecording(const QUuid& id)
{
    // Ends the passes of an earlier recording, so only one chain of them goes on.
    cancelMeetingStoreTask(m_recordingTask);
    emit observationReset();
    TaskHandle task = std::make_shared<Task>();
    m_recordingTask = task;
    QMetaObject::invokeMethod(this, [this, task, id] { observationPass(task, id); }, Qt::QueuedConnection);
}

void MeetingRecorder::observationPass(const TaskHandle& task, const QUuid& id)
{
    if (task->cancellation.isCancelled() || m_activeMeetingID != id)
        return;
    // Remembers the pause state's revision at the time of asking. If this is 3 and togglePause()
    // raises it to 4 before the reply, the reply's time and pause flag are out of date and are
    // dropped below.
    const qint64 controlRevision = m_recordingControlRevision;
    m_capture->status(this, [this, task, id, controlRevision](Outcome<MeetingAudioCaptureStatus> outcome) {
        if (task->cancellation.isCancelled() || m_activeMeetingID != id)
            return;
        // A failed status query counts as a default status, and the passes go on.
        const MeetingAudioCaptureStatus status = outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
        if (!m_isChangingPause && m_recordingControlRevision == controlRevision) {
            setElapsed(status.elapsed);
            setIsPaused(status.isPaused);
        }
        saveTrackOffsets(id, status);
        if (status.interruptionMessage) {
            setErrorMessage(*status.interruptionMessage);
            // Stops without a countdown, so the record gets no automatic stop reason and the audio
            // isn't trimmed.
            stop(std::nullopt);
            return;
        }
        emit captureObserved(id, status);
        // A slot of the signal above may have called stop(), which cancels this task; arming the
        // timer again would keep a finished recording under observation.
        if (task->cancellation.isCancelled())
            return; // stopped automatically
        // The task holds the timer, so the callback keeps only a weak pointer; a shared one would
        // make the task keep itself alive.
        task->timer = m_scheduler.after(seconds(kObservationPeriod), [this, weak = std::weak_ptr<Task>(task), id] {
            if (TaskHandle next = weak.lock())
                observationPass(next, id);
        });
    });
}

void MeetingRecorder::saveTrackOffsets(const QUuid& id, const MeetingAudioCaptureStatus& status)
{
    MeetingRecord* r = m_records.record(id);
    // Once a stop is under way, finishStop() writes the offsets from the captured audio, so a late
    // status must not touch them.
    if (!r || m_isStopping || m_records.isDeleting(id))
        return;
    bool changed = false;
    for (const auto& [known, stored] : {std::pair{status.microphoneOffset, &r->microphoneOffset},
                                        std::pair{status.systemOffset, &r->systemOffset}}) {
        // A track whose offset isn't known yet keeps the stored value.
        if (known && *known != *stored) {
            *stored = *known;
            changed = true;
        }
    }
    // Without this check every observation pass would write the record to disk.
    if (!changed)
        return;
    m_records.announceChange();
    m_records.persist(*r);
}

// MARK: pause, stop, quit

void MeetingRecorder::togglePause()
{
    if (!m_activeMeetingID || m_isStopping || m_isChangingPause || m_records.isQuitting())
        return;
    // Makes status replies already on their way count as outdated in observationPass().
    ++m_recordingControlRevision;
    const bool target = !m_isPaused;
    setIsChangingPause(true);
    TaskHandle task = std::make_shared<Task>();
    // Kept so that stop() can wait until the capture has settled the change.
    m_pauseTask = task;
    const QUuid id = *m_activeMeetingID;
    auto changed = [this, task, id](Outcome<void> outcome) {
        // On failure the published pause state stays as it was, since it was not changed ahead of
        // the answer.
        if (!outcome.ok()) {
            setErrorMessage(describeMeetingStoreError(outcome.error()));
            setIsChangingPause(false);
            finishMeetingStoreTask(m_pauseTask, task);
            return;
        }
        // Reads the state back from the capture and publishes that, not the state that was asked
        // for.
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
            // Finished last, as a waiting stop() may go on from here.
            finishMeetingStoreTask(m_pauseTask, task);
        });
    };
    if (target)
        m_capture->pause(this, changed);
    else
        m_capture->resume(this, changed);
}

void MeetingRecorder::stop(const std::optional<MeetingAutoStopCountdown>& automatically)
{
    // The first stop wins: a stop by hand during an automatic one, or the reverse, is ignored.
    if (!m_activeMeetingID || m_isStopping)
        return;
    setIsStopping(true);
    emit observationReset();
    live().stop();
    // Cancels the passes, including one whose status reply is still awaited; that reply then
    // returns at its first check.
    cancelMeetingStoreTask(m_recordingTask);
    TaskHandle task = std::make_shared<Task>();
    m_stopTask = task;
    const QUuid id = *m_activeMeetingID;
    // The capture is told to stop only after a pause or resume has ended, so the two requests
    // don't overlap.
    whenMeetingStoreTaskEnded(m_pauseTask, [this, task, id, automatically] {
        m_capture->stop(this, [this, task, id, automatically](Outcome<MeetingCapturedAudio> outcome) {
            finishStop(task, id, automatically, std::move(outcome));
        });
    });
}

void MeetingRecorder::finishStop(const TaskHandle& task, const QUuid& id,
                                 const std::optional<MeetingAutoStopCountdown>& countdown,
                                 Outcome<MeetingCapturedAudio> outcome)
{
    if (!outcome.ok()) {
        const QString message = describeMeetingStoreError(outcome.error());
        // Which tracks reached the disk is asked on the file worker; the meeting fails once it answered.
        std::array<std::optional<QString>, 2> paths;
        // If the record is gone, both paths stay empty and neither track is reported missing.
        if (const MeetingRecord* r = m_records.record(id))
            paths = {m_records.repository().audioPath(r->microphoneFile, id),
                     m_records.repository().audioPath(r->systemFile, id)};
        const double elapsed = m_elapsed;
        m_records.fileWorker().run(
            [paths] {
                std::array<bool, 2> missing{};
                // Only a track with a known path and no file counts as missing; one without a path
                // gives false, which leaves its name as it is.
                for (size_t i = 0; i < paths.size(); ++i)
                    missing[i] = paths[i] && !QFileInfo::exists(*paths[i]);
                return missing;
            },
            this, [this, task, id, message, elapsed](Outcome<std::array<bool, 2>> missing) {
                // Asked again, because a deletion may have begun while the worker looked at the
                // files.
                if (!m_records.isDeleting(id)) {
                    if (MeetingRecord* r = m_records.record(id)) {
                        r->status = MeetingStatus::failed;
                        r->duration = elapsed;
                        r->errorMessage = message;
                        // If the worker itself failed, nothing is known about the files and both
                        // names stay.
                        if (missing.ok()) {
                            if (missing.get()[0])
                                r->microphoneFile.reset();
                            if (missing.get()[1])
                                r->systemFile.reset();
                        }
                        m_records.announceChange();
                        m_records.persist(*r);
                    }
                }
                m_records.whenSaved([this, task, id, message] {
                    // The meeting stays active until its saves ended; false keeps the failed
                    // recording out of the analysis.
                    endStop(task, id, false);
                    // Set last, so it replaces an error text that a save put there meanwhile.
                    setErrorMessage(message);
                });
            });
        return;
    }
    auto record = [this, task, id, countdown](const MeetingCapturedAudio& audio) {
        if (!m_records.isDeleting(id)) {
            if (MeetingRecord* r = m_records.record(id)) {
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
                // Only an automatic stop carries a countdown; a stop by hand, by an interruption
                // or at quit leaves the reason empty.
                r->stopReason = countdown ? std::optional<MeetingStopReason>(countdown->reason) : std::nullopt;
                // Drops marks in the part that was cut off: with a duration of 600, a mark at 630
                // goes while one at exactly 600 stays.
                r->bookmarks.removeIf([&](const MeetingBookmark& b) { return b.time > audio.duration; });
                m_records.announceChange();
                m_records.persist(*r);
            }
        }
        // Runs even when the record is gone or being deleted, since the recorder must leave its
        // stopping state either way.
        m_records.whenSaved([this, task, id] { endStop(task, id, true); });
    };
    MeetingCapturedAudio audio = outcome.get();
    // A countdown without a cutoff keeps the whole audio.
    if (countdown && countdown->cutoff)
        trimmed(audio, *countdown->cutoff, record);
    else
        record(audio);
}

void MeetingRecorder::endStop(const TaskHandle& task, const QUuid& id, bool queue)
{
    setActiveMeetingID(std::nullopt);
    setIsPaused(false);
    setIsStopping(false);
    if (queue) {
        // The analysis's decoders load only once the live transcript's are freed, so the two
        // never hold memory together. A quit before then leaves the meeting recorded, and the
        // queue takes it up at the next start.
        QPointer<MeetingRecorder> self(this);
        live().whenCleanedUp([self, id] {
            if (self && self->m_records.record(id))
                self->m_processing.process(id);
        });
    }
    // stopForQuit() waits for this task and goes on once the active id and the flags are cleared.
    finishMeetingStoreTask(m_stopTask, task);
}

void MeetingRecorder::trimmed(const MeetingCapturedAudio& audio, double cutoff,
                              std::function<void(MeetingCapturedAudio)> done)
{
    // Only a cutoff strictly inside the audio trims: for a duration of 600, both 0 and 600 leave
    // it whole. Written with negations, the test also turns away a value that is not a number.
    if (!(cutoff > 0) || !(cutoff < audio.duration)) {
        done(audio);
        return;
    }
    const MeetingAudioTrimmer::TrackFile microphone{audio.microphoneURL, audio.microphoneOffset};
    const MeetingAudioTrimmer::TrackFile system{audio.systemURL, audio.systemOffset};
    m_records.fileWorker().run([microphone, system, cutoff] { return MeetingAudioTrimmer::trimTracks(microphone, system, cutoff); },
                     this, [audio, cutoff, done = std::move(done)](Outcome<MeetingAudioTrimmer::MeetingCut> outcome) {
                         // A failed cut keeps the tracks' names and the full duration, so the
                         // meeting is still stored as recorded.
                         if (!outcome.ok() || outcome.get().failed) {
                             done(audio);
                             return;
                         }
                         const MeetingAudioTrimmer::MeetingCut cut = outcome.get();
                         MeetingCapturedAudio result = audio;
                         result.duration = cutoff;
                         // The cleared URL is what makes finishStop() drop the track's name from
                         // the record.
                         if (cut.microphone == MeetingAudioTrimmer::TrackCut::emptied)
                             result.microphoneURL.clear();
                         if (cut.system == MeetingAudioTrimmer::TrackCut::emptied)
                             result.systemURL.clear();
                         done(result);
                     });
}

void MeetingRecorder::stopForQuit(std::function<void()> done)
{
    QPointer<MeetingRecorder> self(this);
    // A start under way may still turn into a recording, so it is awaited before asking whether
    // there is one to stop. `done` is called even if the recorder is gone, or the quit would hang.
    whenMeetingStoreTaskEnded(m_startTask, [self, done] {
        if (!self)
            return done();
        // If a stop is already under way this call does nothing, and the wait below covers the
        // earlier one.
        if (self->m_activeMeetingID)
            self->stop(std::nullopt);
        whenMeetingStoreTaskEnded(self->m_stopTask, [self, done] {
            if (!self)
                return done();
            // endStop() doesn't wait for the live transcript to clean up, and without an active
            // meeting nothing above stopped it, so both are done here before `done`.
            self->live().stop();
            self->live().whenCleanedUp(done);
        });
    });
}

// MARK: marked moments

void MeetingRecorder::markMoment()
{
    // A mark still waiting for its status blocks another, so quick repeats can't each add a
    // bookmark.
    if (!m_activeMeetingID || m_isPaused || m_isStopping || m_isChangingPause || m_records.isQuitting() || m_markTask)
        return;
    const QUuid id = *m_activeMeetingID;
    TaskHandle task = std::make_shared<Task>();
    m_markTask = task;
    // Asks the capture for the time, since the published one is only as recent as the last
    // observation pass.
    m_capture->status(this, [this, task, id](Outcome<MeetingAudioCaptureStatus> outcome) {
        const MeetingAudioCaptureStatus status = outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
        MeetingRecord* r = m_records.record(id);
        // The meeting may have ended, paused or vanished before the reply; no mark is set then. A
        // failed query is handled as a default status.
        if (m_activeMeetingID != id || m_isStopping || !status.isRecording || status.isPaused || !r) {
            finishMeetingStoreTask(m_markTask, task);
            return;
        }
        std::optional<MeetingBookmark> moment;
        for (const MeetingBookmark& bookmark : r->bookmarks) {
            // A mark strictly closer than kMarkWindow, before or after, is reused in place of a
            // new one; with several that near, the first in the list is taken.
            if (std::abs(bookmark.time - status.elapsed) < kMarkWindow) {
                moment = bookmark;
                break;
            }
        }
        if (!moment) {
            moment = MeetingBookmark{QUuid::createUuid(), status.elapsed};
            // During a deletion the mark is still shown but not stored, as the record takes no
            // change then.
            if (!m_records.isDeleting(id)) {
                r->bookmarks.append(*moment);
                m_records.announceChange();
                m_records.persist(*r);
            }
        }
        setMarkedMoment(moment);
        // Stops the timer of the previous mark, which would otherwise hide this one too early.
        cancelMeetingStoreTask(m_markedMomentTask);
        TaskHandle shown = std::make_shared<Task>();
        m_markedMomentTask = shown;
        // A weak pointer again, because the task owns this timer.
        shown->timer = m_scheduler.after(seconds(kMarkShownFor), [this, weak = std::weak_ptr<Task>(shown)] {
            TaskHandle shown = weak.lock();
            if (!shown || shown->cancellation.isCancelled())
                return;
            setMarkedMoment(std::nullopt);
            finishMeetingStoreTask(m_markedMomentTask, shown);
        });
        finishMeetingStoreTask(m_markTask, task);
    });
}

} // namespace korvel


#include "moc_MeetingRecorder.cpp"
