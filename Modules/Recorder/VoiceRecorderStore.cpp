/*
 * Runs the voice recorder: it records clips, lists, plays, transcribes and deletes them, and
 * signals each change of state. Recorder and microphone callbacks are posted to the main thread,
 * where generation numbers drop the ones that come too late. Finishing a clip, trashing it and
 * looking for missing transcripts run as file work of the library, whose answers change the state
 * back here. Clips without a transcript wait in a queue that moves on when the speech model
 * becomes ready, a transcription ends or a recording has been finished.
 */
#include "Modules/Recorder/VoiceRecorderStore.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Uuid.h"
#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Modules/Recorder/RecorderLibrary.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Platform/Trash/Trash.h"
#include "Storage/HistoryDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvel {

namespace {

// The texts ending in a colon are prefixes; the cause is appended to them.
const QString kPlaybackFailed = QStringLiteral("Korvel could not play this recording.");
const QString kIndexNotUpdated = QStringLiteral("The search index couldn’t be updated: ");
const QString kTrashFailed = QStringLiteral("The recording couldn’t be moved to Trash: ");
const QString kSidecarTrashFailed =
    QStringLiteral("The recording was removed, but its transcript couldn’t be moved to Trash: ");

// The failure a microphone answer other than `granted` reports.
RecorderError microphoneError(MicrophoneAnswer answer)
{
    // Each answer is listed without a default, so the compiler can warn when a new one is added.
    // `granted` shares the general start failure with `failed`, but startRecording doesn't ask for
    // it.
    switch (answer) {
    case MicrophoneAnswer::refused:
        return RecorderError::microphoneRefused;
    case MicrophoneAnswer::noSoundServer:
        return RecorderError::soundServerUnavailable;
    case MicrophoneAnswer::noMicrophone:
        return RecorderError::microphoneUnavailable;
    case MicrophoneAnswer::granted:
    case MicrophoneAnswer::failed:
        break;
    }
    return RecorderError::recordingStartFailed;
}

// About 16 readings a second (1000 / 60), which also sets how often the elapsed time moves on
// while recording.
constexpr int kMeterIntervalMs = 60;

// What moving a recording's files to Trash found: the audio's failure stops the rest.
struct TrashOutcome {
    QString audioError;
    QString sidecarError; // the last sidecar's failure
};

// What stopping the recorder and checking its finished clip found.
struct RecordedFile {
    // Stays false when the file work itself fails, since the answer then falls back to a default
    // RecordedFile.
    bool saved = false;
    double duration = 0;      // the playable length, when only part of the file plays
    double recorderTime = 0;  // what the recorder had written once it stopped
};

} // namespace

// `speech` is copied into the speech model and moved only into the transcriber, and `m_audio` is
// shared with the playback, the library and the transcriber. The connections are made before the
// first check is asked for, because its answer may be what starts the background queue.
VoiceRecorderStore::VoiceRecorderStore(std::shared_ptr<VoiceAudio> audio, QString recordingsDirectory,
                                       OpenDatabase openDatabase, RecorderSpeech speech, const Clock& clock,
                                       Scheduler& scheduler, QObject* parent)
    : m_audio(std::move(audio)), m_recordingsDirectory(std::move(recordingsDirectory)), m_clock(clock),
      m_playback(m_audio), m_library(m_audio, m_recordingsDirectory, std::move(openDatabase), m_clock),
      m_speechModel(speech), m_transcriber(std::move(speech), m_audio, m_library, scheduler)
{
    setParent(parent);
    resetMeterLevels();
    m_meterTimer.setInterval(kMeterIntervalMs);
    connect(&m_meterTimer, &QTimer::timeout, this, &VoiceRecorderStore::updateMeter);
    connect(&m_playback, &VoiceRecorderPlayback::changed, this, &VoiceRecorderStore::playbackChanged);
    connect(&m_library, &VoiceRecorderLibrary::loaded, this, &VoiceRecorderStore::libraryLoaded);
    connect(&m_library, &VoiceRecorderLibrary::recordingsChanged, this, &RecorderStore::recordingsChanged);
    connect(&m_library, &VoiceRecorderLibrary::queryChanged, this, &VoiceRecorderStore::queryChanged);
    connect(&m_library, &VoiceRecorderLibrary::libraryErrorChanged, this, &VoiceRecorderStore::libraryErrorChanged);
    connect(&m_library, &VoiceRecorderLibrary::isSearchingChanged, this, &VoiceRecorderStore::searchAnswered);
    connect(&m_speechModel, &VoiceRecorderSpeechModel::stateChanged, this, [this] {
        emit speechModelStateChanged();
        transcribeNextUntranscribed();
    });
    connect(&m_transcriber, &VoiceRecorderTranscriber::isTranscribingChanged, this, [this] {
        emit isTranscribingChanged();
        emit isBusyForUpdateChanged();
        // Not from within the transcriber's own change.
        QMetaObject::invokeMethod(this, &VoiceRecorderStore::transcribeNextUntranscribed, Qt::QueuedConnection);
    });
    connect(&m_transcriber, &VoiceRecorderTranscriber::recordingChanged, this,
            &VoiceRecorderStore::transcribingRecordingChanged);
    connect(&m_transcriber, &VoiceRecorderTranscriber::transcriptSaved, this, &VoiceRecorderStore::showTranscript);
    connect(&m_transcriber, &VoiceRecorderTranscriber::failed, this, &VoiceRecorderStore::setErrorMessage);
    connect(&m_transcriber, &VoiceRecorderTranscriber::audioMissing, this, &VoiceRecorderStore::audioFileGone);
    connect(&m_transcriber, &VoiceRecorderTranscriber::waitingForSpace, this,
            &VoiceRecorderStore::transcriptWaitsForSpace);
    // Background transcription stays idle until this check, or a later one, brings the state to
    // ready.
    m_speechModel.check(m_transcriptionLanguage);
}

// Stops the recorder right here and not through finishRecording, whose answer would have to come
// back to a store that is going away.
VoiceRecorderStore::~VoiceRecorderStore()
{
    m_speechModel.cancel();
    m_transcriber.cancel();
    m_meterTimer.stop();
    if (m_recorder)
        m_recorder->stop(); // the file stays complete and is listed at the next start
    m_recorder.reset();
}

// Loading ------------------------------------------------------------------------------

void VoiceRecorderStore::libraryLoaded()
{
    emit isLoadingChanged();
    m_library.refreshSearch();
    const auto& recordings = m_library.recordings();
    // A selection made before the load ended is kept; otherwise the first listed clip is selected.
    if (!m_selectedRecordingID && !recordings.empty())
        setSelection(recordings.front());
    findUntranscribed();
}

void VoiceRecorderStore::configure(const QString& language, bool autoTranscribe)
{
    // Taken before the early return, so that a change of this flag alone still counts.
    m_autoTranscribe = autoTranscribe;
    if (language == m_transcriptionLanguage)
        return;
    m_transcriptionLanguage = language;
    m_speechModel.check(m_transcriptionLanguage);
}

// Recording ---------------------------------------------------------------------------

void VoiceRecorderStore::startRecording()
{
    if (m_isRecording)
        return;
    if (m_isStartingRecording || !canStartRecording())
        return;
    // Set before the microphone is asked, so a second call during the wait returns above and the
    // store counts as busy for an update.
    setStarting(true);
    setErrorMessage({});
    const quint64 generation = ++m_requestGeneration;
    // The answer may come after the store is gone. The pointer is looked at on the main thread,
    // inside the posted call, before a member is touched.
    QPointer<VoiceRecorderStore> self(this);
    m_audio->requestMicrophone([self, generation](MicrophoneAnswer answer) {
        postToMainThread([self, generation, answer] {
            if (!self || self->m_requestGeneration != generation || !self->m_isStartingRecording)
                return;
            if (answer == MicrophoneAnswer::granted)
                self->beginRecording();
            else
                self->setErrorMessage(korvel::errorMessage(microphoneError(answer)));
            // Cleared after beginRecording, so isBusyForUpdate has no gap between starting and
            // recording in which a background transcription could begin.
            self->setStarting(false);
        });
    });
}

void VoiceRecorderStore::toggleRecording()
{
    if (m_isRecording)
        stopRecording();
    else
        startRecording();
}

void VoiceRecorderStore::beginRecording()
{
    // Asked again, because the state may have changed while the microphone request was open.
    if (m_isRecording || !canStartRecording())
        return;
    stopPlayback();
    QString path;
    try {
        if (m_recordingsDirectory.isEmpty())
            throw Failure<RecorderError>(RecorderError::directoryUnavailable);
        makeRecordingsDirectory(m_recordingsDirectory);
        const QUuid id = QUuid::createUuid();
        // The file takes its name from the same id the clip is listed under.
        path = m_recordingsDirectory + QLatin1Char('/') + uuidString(id) + QStringLiteral(".m4a");
        // Events carry the number of the recorder they belong to. If recorder 3 reports after
        // recorder 4 was made, recorderEvent sees 3 against 4 and drops it.
        const quint64 generation = ++m_recorderGeneration;
        QPointer<VoiceRecorderStore> self(this);
        auto recorder = m_audio->makeRecorder(path, [self, generation](AudioRecorderEvent event) {
            postToMainThread([self, generation, event] {
                if (self)
                    self->recorderEvent(generation, int(event.kind), event.success, event.message, event.diskFull);
            });
        });
        // The inner try turns a failed start into recordingStartFailed, after letting the recorder
        // go and removing its file; the outer one shows the message.
        try {
            recorder->record();
        } catch (const KorvelError&) {
            recorder.reset();
            QFile::remove(path); // holds no audio yet
            throw Failure<RecorderError>(RecorderError::recordingStartFailed);
        }
        // The recorder, path and id are stored only once record() has succeeded, so a failed start
        // leaves no path or id behind for finishRecording to pick up.
        m_recorder = std::move(recorder);
        m_recordingPath = path;
        m_recordingID = id;
        // Listed when it ends, not by the folder's read still running.
        m_library.excludeFromLoad(id);
        m_recordingStartedAt = m_clock.now();
        setElapsed(0);
        resetMeterLevels();
        setRecordingState(true, false);
        setErrorMessage({});
        startMeter();
    } catch (const KorvelError& error) {
        // Events the failed recorder has already posted no longer match and are dropped.
        ++m_recorderGeneration;
        if (m_isPaused)
            setRecordingState(m_isRecording, false);
        setErrorMessage(error.message());
    }
    // Sent on success and on failure alike, since m_recordingPath is part of isBusyForUpdate and
    // has no signal of its own.
    emit isBusyForUpdateChanged();
}

void VoiceRecorderStore::togglePauseRecording()
{
    if (!m_isRecording || !m_recorder)
        return;
    if (!m_isPaused) {
        // Read before the pause because the meter, which otherwise moves the elapsed time on,
        // stops now; its last reading may be a tick old.
        setElapsed(m_recorder->currentTime());
        m_recorder->pause();
        setRecordingState(true, true);
        stopMeter();
        resetMeterLevels();
        return;
    }
    try {
        m_recorder->record();
    } catch (const KorvelError&) {
        // What was recorded before the pause is kept, as a stop while paused would.
        setRecordingState(false, false);
        stopMeter();
        // Finished as a success, so the clip is listed like one the user stopped. The message is
        // set afterwards, and the clip's file is dealt with later on the files worker.
        finishRecording(true);
        setErrorMessage(korvel::errorMessage(RecorderError::recordingStartFailed));
        return;
    }
    setRecordingState(true, false);
    startMeter();
}

void VoiceRecorderStore::stopRecording()
{
    if (!m_isRecording)
        return;
    // Cleared first: from here recorderEvent ignores a plain end reported by the recorder, and
    // finishRecording then retires its generation as well.
    setRecordingState(false, false);
    stopMeter();
    if (m_recorder)
        setElapsed(m_recorder->currentTime());
    finishRecording(true);
    // Sent for a stop asked for here, not when the recorder ends by itself or fails to resume. The
    // file may still be unfinished at this point; the clip is listed when the file work answers.
    emit recordingStopped();
}

// Handles a recorder that ends by itself. An encoding failure counts even when m_isRecording is
// already false, as long as the recorder is still the current one; a plain end counts only during
// a recording.
void VoiceRecorderStore::recorderEvent(quint64 generation, int kind, bool success, const QString& message,
                                       bool diskFull)
{
    if (generation != m_recorderGeneration || !m_recorder)
        return;
    const bool encodingFailed = AudioRecorderEvent::Kind(kind) == AudioRecorderEvent::Kind::encodingFailed;
    if (!encodingFailed && !m_isRecording)
        return;
    setRecordingState(false, false);
    stopMeter();
    setElapsed(m_recorder->currentTime());
    // finishRecording tells an encoder failure by its non-empty message, so an event without text
    // gets the general one. Without it the playable part of the file would not be looked for and
    // the file would be removed.
    if (encodingFailed)
        finishRecording(false, message.isEmpty() ? korvel::errorMessage(RecorderError::recordingFailed) : message,
                        diskFull);
    else
        finishRecording(success);
}

// Takes the recorder and the clip's data out of the members, so a new recording can begin while
// the old file is still being finished. The clip is listed, or the failure shown, when the file
// work answers.
void VoiceRecorderStore::finishRecording(bool successfully, const QString& failureMessage, bool diskFull)
{
    ++m_recorderGeneration;
    if (!m_recordingPath || !m_recordingID) {
        m_recorder.reset();
        emit isBusyForUpdateChanged();
        return;
    }
    const ReferenceDate start = m_recordingStartedAt.value_or(m_clock.now());
    // Read before the recorder is moved out of the member below.
    const double recorderTime = m_recorder ? m_recorder->currentTime() : 0;
    const QString path = *m_recordingPath;
    const QUuid id = *m_recordingID;
    // Stopped, and destroyed, on the files worker: the stop waits for the audio's tail and
    // for the file to be finished.
    std::shared_ptr<AudioRecorder> recorder = std::move(m_recorder);
    m_recordingPath.reset();
    m_recordingID.reset();
    m_recordingStartedAt.reset();
    setRecordingState(false, false);
    resetMeterLevels();

    const RecorderRecording recording{id, path, start, std::max(m_elapsedTime, recorderTime), std::nullopt,
                                      std::nullopt};
    // The file is looked at on the files worker once the recorder has stopped; the clip is
    // listed when it answers. Until then an update waits.
    ++m_recordingsFinishing;
    m_library.runFileWork(
        [audio = m_audio, recorder = std::move(recorder), path, successfully,
         encoderFailed = !successfully && !failureMessage.isEmpty()]() mutable {
            RecordedFile file;
            if (recorder) {
                recorder->stop();
                // Read again after the stop, so that audio written while stopping counts towards
                // the length.
                file.recorderTime = recorder->currentTime();
                recorder.reset();
            }
            // Three ways out: a successful end keeps an existing file; an encoder failure keeps it
            // only when a playable length above 0 is found; an unsuccessful end without a message
            // keeps nothing, and the file is removed below.
            file.saved = successfully && QFileInfo::exists(path);
            if (encoderFailed) {
                // An encoder failure keeps the part of the file that plays.
                const double playable = QFileInfo::exists(path) ? audio->fileDuration(path) : 0;
                if (playable > 0) {
                    file.saved = true;
                    file.duration = playable;
                }
            }
            if (!file.saved)
                QFile::remove(path);
            return file;
        },
        [this, recording, successfully, failureMessage, diskFull](Outcome<RecordedFile> outcome) {
            --m_recordingsFinishing;
            // File work that failed counts as not saved and ends in the recordingFailed message.
            const RecordedFile file = outcome.ok() ? outcome.get() : RecordedFile{};
            if (!file.saved)
                setErrorMessage(korvel::errorMessage(RecorderError::recordingFailed));
            else {
                RecorderRecording listed = recording;
                // A playable length replaces the recorder's time, even when it is shorter. With
                // 12.0 s elapsed and 9.5 s playable the clip is listed with 9.5 s; without a
                // playable length, 12.0 s and a final recorder time of 12.3 s give 12.3 s.
                if (file.duration > 0)
                    listed.duration = file.duration;
                else
                    listed.duration = std::max(listed.duration, file.recorderTime);
                // Remembered so that later messages about this clip's transcript can still say
                // that it was cut short, and at what length.
                if (diskFull)
                    m_cutShort = std::pair(listed.id, listed.duration);
                listRecorded(listed, successfully, diskFull ? diskFullMessage(listed.duration) : failureMessage);
            }
            emit isBusyForUpdateChanged();
            // The queue was held back while m_recordingsFinishing was above 0. If listRecorded has
            // just started a transcription, the call returns at once.
            transcribeNextUntranscribed();
        });
    emit isBusyForUpdateChanged();
}

void VoiceRecorderStore::listRecorded(const RecorderRecording& recording, bool successfully,
                                      const QString& failureMessage)
{
    // Inserted before it is selected and transcribed, because selectedRecording looks the clip up
    // in the library by its id.
    m_library.insertRecorded(recording);
    setSelection(recording);
    if (m_autoTranscribe)
        startTranscription(recording);
    if (!successfully) // after the start, which clears the message
        setErrorMessage(failureMessage);
}

bool VoiceRecorderStore::isBusyForUpdate() const
{
    // Also keeps the background queue from starting a run. The path is asked about besides
    // m_isRecording, as it stays set until finishRecording takes it over.
    return m_isStartingRecording || m_isRecording || m_recordingPath.has_value() || m_recordingsFinishing > 0 ||
           isTranscribing();
}

QString VoiceRecorderStore::elapsedText() const
{
    return recorderDurationText(m_elapsedTime);
}

void VoiceRecorderStore::updateMeter()
{
    if (!m_recorder || !m_isRecording || m_isPaused)
        return;
    const AudioMeter meter = m_recorder->meter();
    m_meterLevels.push_back(recorderMeterLevel(meter.average, meter.peak));
    // Drops the oldest levels from the front. resetMeterLevels fills the list to
    // kRecorderLevelCount, so one reading makes it one too long and one level goes, which keeps
    // the length constant.
    if (m_meterLevels.size() > std::size_t(kRecorderLevelCount))
        m_meterLevels.erase(m_meterLevels.begin(), m_meterLevels.end() - kRecorderLevelCount);
    emit meterLevelsChanged();
    setElapsed(m_recorder->currentTime());
}

void VoiceRecorderStore::startMeter()
{
    m_meterTimer.start();
}

void VoiceRecorderStore::stopMeter()
{
    m_meterTimer.stop();
}

void VoiceRecorderStore::resetMeterLevels()
{
    m_meterLevels.assign(kRecorderLevelCount, kRecorderRestingLevel);
    emit meterLevelsChanged();
}

void VoiceRecorderStore::setStarting(bool value)
{
    if (m_isStartingRecording == value)
        return;
    m_isStartingRecording = value;
    emit isStartingRecordingChanged();
    emit isBusyForUpdateChanged();
}

void VoiceRecorderStore::setRecordingState(bool recording, bool paused)
{
    // Both flags go through here, so a signal is sent only for the one that changed. Pausing
    // passes (true, true) and leaves isRecordingChanged silent.
    if (m_isRecording != recording) {
        m_isRecording = recording;
        emit isRecordingChanged();
        emit isBusyForUpdateChanged();
    }
    if (m_isPaused != paused) {
        m_isPaused = paused;
        emit isPausedChanged();
    }
}

void VoiceRecorderStore::setElapsed(double seconds)
{
    if (m_elapsedTime == seconds)
        return;
    m_elapsedTime = seconds;
    emit elapsedTimeChanged();
}

void VoiceRecorderStore::setErrorMessage(const QString& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

// Library -----------------------------------------------------------------------------

void VoiceRecorderStore::setQuery(const QString& query)
{
    m_library.setQuery(query);
}

std::optional<RecorderRecording> VoiceRecorderStore::selectedRecording() const
{
    if (!m_selectedRecordingID)
        return std::nullopt;
    // An id the library no longer finds gives no recording, not an error.
    if (const RecorderRecording* recording = find(*m_selectedRecordingID))
        return *recording;
    return std::nullopt;
}

void VoiceRecorderStore::setSelection(const std::optional<RecorderRecording>& recording)
{
    // The transcript is copied along with the id, so the two change together under one signal.
    // There is no check for an equal selection; select makes it where it is wanted.
    m_selectedRecordingID = recording ? std::optional(recording->id) : std::nullopt;
    m_transcript = recording ? recording->transcript : std::nullopt;
    emit selectionChanged();
}

void VoiceRecorderStore::select(const RecorderRecording& recording)
{
    setErrorMessage({});
    // Selecting the same clip again clears the error but leaves the shown transcript alone.
    if (m_selectedRecordingID != recording.id)
        setSelection(recording);
}

void VoiceRecorderStore::deleteRecording(const RecorderRecording& recording)
{
    // The path and id are copied out of the library's entry, because the entry may be gone by the
    // time the file work answers.
    const RecorderRecording* found = find(recording.id);
    if (!found)
        return;
    // The files are the ones found on disk, never names rebuilt from the id.
    const QString path = found->path;
    const QUuid id = found->id;
    setErrorMessage({});
    if (m_playback.recordingID() == id)
        stopPlayback();
    // Its run ends now: a run that met the file on its way to the trash would report a failure.
    m_deleting.insert(id);
    m_transcriber.abandon(id);
    m_library.runFileWork(
        [path] {
            TrashOutcome trashed;
            // Audio that is already missing is no failure; the sidecars and the listing are still
            // cleared away.
            if (QFileInfo::exists(path)) {
                try {
                    moveToTrash(path);
                } catch (const KorvelError& error) {
                    trashed.audioError = error.message();
                    return trashed;
                }
            }
            // A sidecar that can't be moved doesn't stop the next one. If both fail, the later
            // message replaces the earlier.
            for (const QString& sidecar : {recorderTranscriptTextPath(path), recorderTranscriptJsonPath(path)}) {
                if (!QFileInfo::exists(sidecar))
                    continue;
                try {
                    moveToTrash(sidecar);
                } catch (const KorvelError& error) {
                    trashed.sidecarError = error.message();
                }
            }
            return trashed;
        },
        [this, id](Outcome<TrashOutcome> outcome) {
            // Released on failure too, so a clip that stayed can be transcribed or deleted again.
            m_deleting.remove(id);
            const TrashOutcome trashed =
                outcome.ok() ? outcome.get() : TrashOutcome{recorderFailureMessage(outcome.error()), {}};
            // The audio is still there, so the clip keeps its place in the list and in the index.
            // A sidecar failure further down is reported, but the clip goes.
            if (!trashed.audioError.isEmpty()) {
                setErrorMessage(kTrashFailed + trashed.audioError);
                return;
            }
            if (!trashed.sidecarError.isEmpty())
                setErrorMessage(kSidecarTrashFailed + trashed.sidecarError);
            removeTranscriptFromIndex(id);
            removeFromLibrary(id);
        });
}

void VoiceRecorderStore::removeTranscriptFromIndex(const QUuid& id)
{
    m_library.updateIndex([id](HistoryDatabase& database) { database.removeTranscript(id); }, kIndexNotUpdated);
}

void VoiceRecorderStore::removeFromLibrary(const QUuid& id)
{
    // Reached from a deletion and from a missing audio file alike; the second has not ended the
    // clip's run before.
    m_transcriber.abandon(id);
    m_library.remove(id);
    if (m_selectedRecordingID != id)
        return;
    // The first result of the search under way takes its place once it has answered.
    if (m_library.isSearching())
        m_reselectAfterSearch = true;
    else
        selectFirst();
}

void VoiceRecorderStore::selectFirst()
{
    // Cleared here so that a later search doesn't move the selection again. The order is the first
    // search result, then the first clip of the whole list, then none.
    m_reselectAfterSearch = false;
    if (!filteredRecordings().empty())
        setSelection(filteredRecordings().front());
    else if (!recordings().empty())
        setSelection(recordings().front());
    else
        setSelection(std::nullopt);
}

void VoiceRecorderStore::searchAnswered()
{
    emit isSearchingChanged();
    // The signal comes for the start of a search as well as its end, hence the second test. A clip
    // chosen in the meantime that the library still finds is kept; otherwise the first result is
    // taken.
    if (m_reselectAfterSearch && !m_library.isSearching()) {
        if (m_selectedRecordingID && find(*m_selectedRecordingID))
            m_reselectAfterSearch = false;
        else
            selectFirst();
    }
}

// Playback ----------------------------------------------------------------------------

// Carries `request` out on `recording`'s player: at once when it is held, whose file is then
// checked on the playback's worker, else once the playback has opened it there.
void VoiceRecorderStore::preparePlayback(const RecorderRecording& recording, const VoiceRecorderPlayback::Request& request)
{
    // Holds its own copy of the recording, since the failure may be reported after the caller's
    // reference has ended.
    auto failed = [this, recording](VoiceRecorderPlayback::OpenFailure failure, const QString& message) {
        playbackFailed(recording, failure, message);
    };
    if (m_playback.holds(recording.id)) {
        m_playback.checkFile(recording, [failed] { failed(VoiceRecorderPlayback::OpenFailure::missing, {}); });
        m_playback.carryOut(request, failed);
        emit playbackChanged();
        return;
    }
    m_playback.load(recording, request, std::move(failed));
}

void VoiceRecorderStore::playbackFailed(const RecorderRecording& recording, VoiceRecorderPlayback::OpenFailure failure,
                                        const QString& message)
{
    switch (failure) {
    case VoiceRecorderPlayback::OpenFailure::missing:
        // The player is stopped before the clip is taken out of the library. The other two
        // failures leave the clip listed and only show a message.
        stopPlayback();
        audioFileGone(recording.id);
        break;
    case VoiceRecorderPlayback::OpenFailure::failed:
        setErrorMessage(message.isEmpty() ? kPlaybackFailed : message);
        break;
    case VoiceRecorderPlayback::OpenFailure::unplayable:
        setErrorMessage(kPlaybackFailed);
        break;
    }
}

// A click while the clip opens changes what it does once open, as it would once playing.
void VoiceRecorderStore::play(const RecorderRecording& recording)
{
    if (m_isRecording)
        return;
    select(recording);
    if (auto* opening = m_playback.opening(recording.id)) {
        // While the clip opens, one click turns the pending play off and the next turns it on
        // again; the opening itself goes on.
        opening->play = !opening->play;
        opening->restartAtEnd = true;
        return;
    }
    if (m_playback.holds(recording.id) && m_playback.isPlaying()) {
        m_playback.pause();
        return;
    }
    VoiceRecorderPlayback::Request request{std::nullopt, true, true};
    // The jump to the search match is for a clip the playback doesn't have yet. For a clip paused
    // at 40 s the request carries no time, so the match doesn't move it.
    if (m_playback.recordingID() != recording.id) {
        if (const auto match = recording.transcriptDocument().match(query()))
            request.at = match->time;
    }
    preparePlayback(recording, request);
}

void VoiceRecorderStore::seek(const RecorderRecording& recording, double seconds, bool play)
{
    // Refuses NaN and infinities before they can reach the player.
    if (m_isRecording || !std::isfinite(seconds))
        return;
    select(recording);
    if (auto* opening = m_playback.opening(recording.id)) {
        *opening = {seconds, play || opening->play, false};
        emit playbackChanged();
        return;
    }
    // Taken before the request is made: a seek to 30 s with `play` false keeps a playing clip
    // playing and leaves a paused one paused.
    const bool wasPlaying = m_playback.isPlaying() && m_playback.recordingID() == recording.id;
    preparePlayback(recording, {seconds, play || wasPlaying, false});
}

void VoiceRecorderStore::open(const RecorderRecording& recording)
{
    select(recording);
    // Without a match the clip is just selected. With one, the seek passes `play` as false, so
    // opening a clip doesn't start it.
    if (const auto match = recording.transcriptDocument().match(query()))
        seek(recording, match->time, false);
}

void VoiceRecorderStore::stopPlayback()
{
    m_playback.stop();
}

// Speech model ------------------------------------------------------------------------

void VoiceRecorderStore::downloadOnDeviceLanguageModel()
{
    m_speechModel.install(m_transcriptionLanguage);
}

// Transcription -----------------------------------------------------------------------

void VoiceRecorderStore::transcribeSelected()
{
    if (const auto recording = selectedRecording())
        startTranscription(*recording);
}

void VoiceRecorderStore::transcribe(const RecorderRecording& recording)
{
    startTranscription(recording);
}

void VoiceRecorderStore::startTranscription(const RecorderRecording& recording)
{
    // No transcription starts during a recording, whether asked for by the user or by
    // listRecorded.
    if (m_isRecording)
        return;
    select(recording);
    setErrorMessage({});
    // A background run this supersedes goes back to the queue.
    if (isTranscribing() && !m_transcriber.isAsked() && m_transcriber.recordingID() != recording.id)
        m_untranscribed.push_back(*m_transcriber.recordingID());
    m_transcriber.start(recording, m_transcriptionLanguage);
}

void VoiceRecorderStore::findUntranscribed()
{
    // The worker gets its own copies of ids and paths, as the library's list may change on the
    // main thread meanwhile.
    std::vector<std::pair<QUuid, QString>> clips;
    for (const RecorderRecording& recording : recordings())
        if (!recording.transcript)
            clips.emplace_back(recording.id, recording.path);
    // With nothing to look for, no file work is queued.
    if (clips.empty())
        return;
    m_library.runFileWork(
        [clips] {
            std::vector<QUuid> found;
            // Newest first in the list; the queue takes from its end.
            for (auto clip = clips.rbegin(); clip != clips.rend(); ++clip)
                if (!QFileInfo::exists(recorderTranscriptJsonPath(clip->second)) && QFileInfo::exists(clip->second))
                    found.push_back(clip->first);
            return found;
        },
        [this](Outcome<std::vector<QUuid>> outcome) {
            if (!outcome.ok())
                return;
            // Clips already in the queue are skipped, so a second load doesn't enter them twice.
            for (const QUuid& id : outcome.get())
                if (std::find(m_untranscribed.begin(), m_untranscribed.end(), id) == m_untranscribed.end())
                    m_untranscribed.insert(m_untranscribed.begin(), id);
            transcribeNextUntranscribed();
        });
}

// Starts at most one run and is called again when that run ends. It does nothing unless automatic
// transcription is on, the store is idle and the model is ready; the queue is then left as it is.
void VoiceRecorderStore::transcribeNextUntranscribed()
{
    if (!m_autoTranscribe || isBusyForUpdate() || m_speechModel.state().kind != RecorderSpeechModelState::Kind::ready)
        return;
    while (!m_untranscribed.empty()) {
        const QUuid id = m_untranscribed.back();
        // Taken off before it is judged, so a clip that is gone, already has a transcript, waits
        // for space or is being deleted leaves the queue for good and the loop goes on.
        m_untranscribed.pop_back();
        const RecorderRecording* recording = find(id);
        if (!recording || recording->transcript || m_transcriber.isWaitingForSpace(id) || m_deleting.contains(id))
            continue;
        // The last argument marks a run nobody asked for; startTranscription leaves it at its
        // default.
        m_transcriber.start(*recording, m_transcriptionLanguage, false);
        return;
    }
}

void VoiceRecorderStore::transcriptWaitsForSpace(const QUuid& id)
{
    // A clip that a full disk cut short gets the message with its length; other clips get the
    // general one. The text is kept in m_spaceMessage so showTranscript can tell whether it is
    // still the one shown.
    if (m_cutShort && m_cutShort->first == id)
        m_spaceMessage = diskFullMessage(m_cutShort->second, true);
    else
        m_spaceMessage = transcriptWaitsForSpaceMessage();
    setErrorMessage(m_spaceMessage);
}

void VoiceRecorderStore::audioFileGone(const QUuid& id)
{
    // A run that answered before its clip's deletion began; the deletion's answer removes the clip.
    if (m_deleting.contains(id))
        return;
    // Set before the removal. The index update and the new selection that follow don't clear it.
    setErrorMessage(korvel::errorMessage(RecorderError::audioFileUnavailable));
    removeTranscriptFromIndex(id);
    removeFromLibrary(id);
}

void VoiceRecorderStore::showTranscript(const QUuid& id, const QString& text)
{
    // Acts only while the space message is the one on show, so a newer error is not wiped out by a
    // transcript that succeeds. For other clips the message stays until none waits for space.
    if (!m_spaceMessage.isEmpty() && m_errorMessage == m_spaceMessage) {
        if (m_cutShort && m_cutShort->first == id) {
            // Saved now; that the clip was cut short stays told.
            m_spaceMessage.clear();
            setErrorMessage(diskFullMessage(m_cutShort->second));
        } else if (!m_transcriber.isWaitingForSpace()) {
            m_spaceMessage.clear();
            setErrorMessage({});
        }
    }
    // The transcript on show belongs to the selected clip; one saved for another clip must not
    // replace it.
    if (m_selectedRecordingID != id)
        return;
    m_transcript = text;
    emit selectionChanged();
}

} // namespace korvel

#include "moc_VoiceRecorderStore.cpp"
