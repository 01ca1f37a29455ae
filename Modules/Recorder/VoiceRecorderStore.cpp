#include "Modules/Recorder/VoiceRecorderStore.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Uuid.h"
#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Modules/Recorder/RecorderLibrary.h"
#include "Core/AtomicFile.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/RecorderTranscription.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/Trash/Trash.h"
#include "Storage/HistoryDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvel {

namespace {

const QString kPlaybackFailed = QStringLiteral("Korvel could not play this recording.");
const QString kIndexNotUpdated = QStringLiteral("The search index couldn’t be updated: ");
const QString kTrashFailed = QStringLiteral("The recording couldn’t be moved to Trash: ");
const QString kSidecarTrashFailed =
    QStringLiteral("The recording was removed, but its transcript couldn’t be moved to Trash: ");
const QString kTranscriptNotSaved = QStringLiteral("The transcript couldn’t be saved: ");
const QString kTranscriptTextNotSaved =
    QStringLiteral("The transcript is saved, but its text copy couldn’t be updated: ");
const QString kTranscriptNotIndexed = QStringLiteral("The transcript couldn’t be indexed: ");
const QString kUnknownError = QStringLiteral("An unknown error occurred.");

// The failure a microphone answer other than `granted` reports.
RecorderError microphoneError(MicrophoneAnswer answer)
{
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

constexpr int kMeterIntervalMs = 60;

// What moving a recording's files to Trash found: the audio's failure stops the rest.
struct TrashOutcome {
    QString audioError;
    QString sidecarError; // the last sidecar's failure
};

// What stopping the recorder and checking its finished clip found.
struct RecordedFile {
    bool saved = false;
    double duration = 0;      // the playable length, when only part of the file plays
    double recorderTime = 0;  // what the recorder had written once it stopped
};

// What saving a transcript's sidecars found: the JSON's failure stops the rest.
struct TranscriptSaving {
    QString jsonError;
    QString textError;
};

} // namespace

VoiceRecorderStore::VoiceRecorderStore(std::shared_ptr<VoiceAudio> audio, QString recordingsDirectory,
                                       OpenDatabase openDatabase, RecorderSpeech speech, const Clock& clock,
                                       QObject* parent)
    : m_audio(std::move(audio)), m_recordingsDirectory(std::move(recordingsDirectory)), m_clock(clock),
      m_playback(m_audio), m_speech(std::move(speech)),
      m_library(m_audio, m_recordingsDirectory, std::move(openDatabase), m_clock)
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
    refreshSpeechModelState();
}

VoiceRecorderStore::~VoiceRecorderStore()
{
    m_speechModelCancellation.cancel();
    m_transcriptionCancellation.cancel();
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
    if (!m_selectedRecordingID && !recordings.empty())
        setSelection(recordings.front());
}

void VoiceRecorderStore::configure(const QString& language, bool autoTranscribe)
{
    m_autoTranscribe = autoTranscribe;
    if (language == m_transcriptionLanguage)
        return;
    m_transcriptionLanguage = language;
    refreshSpeechModelState();
}

// Recording ---------------------------------------------------------------------------

void VoiceRecorderStore::startRecording()
{
    if (m_isRecording)
        return;
    if (m_isStartingRecording || !canStartRecording())
        return;
    setStarting(true);
    setErrorMessage({});
    const quint64 generation = ++m_requestGeneration;
    QPointer<VoiceRecorderStore> self(this);
    m_audio->requestMicrophone([self, generation](MicrophoneAnswer answer) {
        postToMainThread([self, generation, answer] {
            if (!self || self->m_requestGeneration != generation || !self->m_isStartingRecording)
                return;
            if (answer == MicrophoneAnswer::granted)
                self->beginRecording();
            else
                self->setErrorMessage(korvel::errorMessage(microphoneError(answer)));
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
    if (m_isRecording || !canStartRecording())
        return;
    stopPlayback();
    QString path;
    try {
        if (m_recordingsDirectory.isEmpty())
            throw Failure<RecorderError>(RecorderError::directoryUnavailable);
        makeRecordingsDirectory(m_recordingsDirectory);
        const QUuid id = QUuid::createUuid();
        path = m_recordingsDirectory + QLatin1Char('/') + uuidString(id) + QStringLiteral(".m4a");
        const quint64 generation = ++m_recorderGeneration;
        QPointer<VoiceRecorderStore> self(this);
        auto recorder = m_audio->makeRecorder(path, [self, generation](AudioRecorderEvent event) {
            postToMainThread([self, generation, event] {
                if (self)
                    self->recorderEvent(generation, int(event.kind), event.success, event.message);
            });
        });
        try {
            recorder->record();
        } catch (const KorvelError&) {
            recorder.reset();
            QFile::remove(path); // holds no audio yet
            throw Failure<RecorderError>(RecorderError::recordingStartFailed);
        }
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
        ++m_recorderGeneration;
        if (m_isPaused)
            setRecordingState(m_isRecording, false);
        setErrorMessage(error.message());
    }
    emit isBusyForUpdateChanged();
}

void VoiceRecorderStore::togglePauseRecording()
{
    if (!m_isRecording || !m_recorder)
        return;
    if (!m_isPaused) {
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
    setRecordingState(false, false);
    stopMeter();
    if (m_recorder)
        setElapsed(m_recorder->currentTime());
    finishRecording(true);
    emit recordingStopped();
}

void VoiceRecorderStore::recorderEvent(quint64 generation, int kind, bool success, const QString& message)
{
    if (generation != m_recorderGeneration || !m_recorder)
        return;
    const bool encodingFailed = AudioRecorderEvent::Kind(kind) == AudioRecorderEvent::Kind::encodingFailed;
    if (!encodingFailed && !m_isRecording)
        return;
    setRecordingState(false, false);
    stopMeter();
    setElapsed(m_recorder->currentTime());
    if (encodingFailed)
        finishRecording(false, message.isEmpty() ? korvel::errorMessage(RecorderError::recordingFailed) : message);
    else
        finishRecording(success);
}

void VoiceRecorderStore::finishRecording(bool successfully, const QString& failureMessage)
{
    ++m_recorderGeneration;
    if (!m_recordingPath || !m_recordingID) {
        m_recorder.reset();
        emit isBusyForUpdateChanged();
        return;
    }
    const ReferenceDate start = m_recordingStartedAt.value_or(m_clock.now());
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
                file.recorderTime = recorder->currentTime();
                recorder.reset();
            }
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
        [this, recording, successfully, failureMessage](Outcome<RecordedFile> outcome) {
            --m_recordingsFinishing;
            const RecordedFile file = outcome.ok() ? outcome.get() : RecordedFile{};
            if (!file.saved)
                setErrorMessage(korvel::errorMessage(RecorderError::recordingFailed));
            else {
                RecorderRecording listed = recording;
                if (file.duration > 0)
                    listed.duration = file.duration;
                else
                    listed.duration = std::max(listed.duration, file.recorderTime);
                listRecorded(listed, successfully, failureMessage);
            }
            emit isBusyForUpdateChanged();
        });
    emit isBusyForUpdateChanged();
}

void VoiceRecorderStore::listRecorded(const RecorderRecording& recording, bool successfully,
                                      const QString& failureMessage)
{
    m_library.insertRecorded(recording);
    setSelection(recording);
    if (m_autoTranscribe)
        startTranscription(recording);
    if (!successfully) // after the start, which clears the message
        setErrorMessage(failureMessage);
}

bool VoiceRecorderStore::isBusyForUpdate() const
{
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
    if (const RecorderRecording* recording = find(*m_selectedRecordingID))
        return *recording;
    return std::nullopt;
}

void VoiceRecorderStore::setSelection(const std::optional<RecorderRecording>& recording)
{
    m_selectedRecordingID = recording ? std::optional(recording->id) : std::nullopt;
    m_transcript = recording ? recording->transcript : std::nullopt;
    emit selectionChanged();
}

void VoiceRecorderStore::select(const RecorderRecording& recording)
{
    setErrorMessage({});
    if (m_selectedRecordingID != recording.id)
        setSelection(recording);
}

void VoiceRecorderStore::deleteRecording(const RecorderRecording& recording)
{
    const RecorderRecording* found = find(recording.id);
    if (!found)
        return;
    // The files are the ones found on disk, never names rebuilt from the id.
    const QString path = found->path;
    const QUuid id = found->id;
    setErrorMessage({});
    if (m_playback.recordingID() == id)
        stopPlayback();
    m_library.runFileWork(
        [path] {
            TrashOutcome trashed;
            if (QFileInfo::exists(path)) {
                try {
                    moveToTrash(path);
                } catch (const KorvelError& error) {
                    trashed.audioError = error.message();
                    return trashed;
                }
            }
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
            const TrashOutcome trashed =
                outcome.ok() ? outcome.get() : TrashOutcome{messageOf(outcome.error(), kUnknownError), {}};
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
    if (m_transcribingRecordingID == id) {
        m_transcriptionCancellation.cancel();
        endTranscription();
    }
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
    if (m_reselectAfterSearch && !m_library.isSearching()) {
        if (m_selectedRecordingID && find(*m_selectedRecordingID))
            m_reselectAfterSearch = false;
        else
            selectFirst();
    }
}

// Playback ----------------------------------------------------------------------------

bool VoiceRecorderStore::preparePlayback(const RecorderRecording& recording)
{
    if (!QFileInfo::exists(recording.path)) {
        stopPlayback();
        setErrorMessage(korvel::errorMessage(RecorderError::audioFileUnavailable));
        removeTranscriptFromIndex(recording.id);
        removeFromLibrary(recording.id);
        return false;
    }
    if (m_playback.holds(recording.id))
        return true;
    try {
        m_playback.load(recording);
    } catch (const KorvelError& error) {
        setErrorMessage(error.message());
        return false;
    }
    return true;
}

void VoiceRecorderStore::resumePlayback()
{
    if (!m_playback.resume())
        setErrorMessage(kPlaybackFailed);
}

void VoiceRecorderStore::play(const RecorderRecording& recording)
{
    if (m_isRecording)
        return;
    select(recording);
    if (m_playback.holds(recording.id) && m_playback.isPlaying()) {
        m_playback.pause();
        return;
    }
    const bool wasLoaded = m_playback.recordingID() == recording.id;
    if (!preparePlayback(recording))
        return;
    if (!wasLoaded) {
        if (const auto match = recording.transcriptDocument().match(query()))
            m_playback.moveTo(match->time);
    }
    if (m_playback.time() >= m_playback.duration())
        m_playback.moveTo(0);
    resumePlayback();
}

void VoiceRecorderStore::seek(const RecorderRecording& recording, double seconds, bool play)
{
    if (m_isRecording || !std::isfinite(seconds))
        return;
    const bool wasPlaying = m_playback.isPlaying() && m_playback.recordingID() == recording.id;
    select(recording);
    if (!preparePlayback(recording))
        return;
    m_playback.moveTo(std::clamp(seconds, 0.0, std::max(0.0, m_playback.duration())));
    emit playbackChanged();
    if (play || wasPlaying)
        resumePlayback();
}

void VoiceRecorderStore::open(const RecorderRecording& recording)
{
    select(recording);
    if (const auto match = recording.transcriptDocument().match(query()))
        seek(recording, match->time, false);
}

void VoiceRecorderStore::stopPlayback()
{
    m_playback.stop();
}

// Speech model ------------------------------------------------------------------------

namespace {

RecorderSpeechModelState stateForStatus(SpeechAssetStatus status, const QString& locale)
{
    switch (status) {
    case SpeechAssetStatus::supported:
    case SpeechAssetStatus::downloading:
        return RecorderSpeechModelState::downloadRequired(locale);
    case SpeechAssetStatus::installed:
        return RecorderSpeechModelState::ready(locale);
    case SpeechAssetStatus::unsupported:
        break;
    }
    return RecorderSpeechModelState::unavailable();
}

} // namespace

void VoiceRecorderStore::setSpeechModelState(const RecorderSpeechModelState& state)
{
    if (m_speechModelState == state)
        return;
    m_speechModelState = state;
    emit speechModelStateChanged();
}

void VoiceRecorderStore::refreshSpeechModelState()
{
    m_speechModelCancellation.cancel();
    m_speechModelCancellation = CancellationSource();
    const quint64 generation = ++m_speechModelGeneration;
    m_speechModelWorker.run(
        [speech = m_speech, language = m_transcriptionLanguage] {
            if (!speech.framework)
                return RecorderSpeechModelState::unavailable();
            const auto resolution = resolveRecorderSpeech(*speech.framework, language, speech.currentLocale);
            if (!resolution)
                return RecorderSpeechModelState::unavailable();
            const auto module = MeetingSpeechEngine::module(*speech.framework, resolution->engine, resolution->locale,
                                                             SpeechPurpose::file);
            return stateForStatus(speech.framework->assetStatus(*module), resolution->locale);
        },
        this,
        [this, generation](Outcome<RecorderSpeechModelState> outcome) {
            if (generation != m_speechModelGeneration)
                return;
            setSpeechModelState(outcome.ok() ? outcome.get() : RecorderSpeechModelState::unavailable());
        });
}

void VoiceRecorderStore::downloadOnDeviceLanguageModel()
{
    if (m_speechModelState.kind != RecorderSpeechModelState::Kind::downloadRequired)
        return;
    m_speechModelCancellation.cancel();
    m_speechModelCancellation = CancellationSource();
    const CancellationToken token = m_speechModelCancellation.token();
    const quint64 generation = ++m_speechModelGeneration;
    setSpeechModelState(RecorderSpeechModelState::downloading(m_speechModelState.value));
    m_speechModelWorker.run(
        [speech = m_speech, language = m_transcriptionLanguage, token] {
            const auto resolution = speech.framework
                                        ? resolveRecorderSpeech(*speech.framework, language, speech.currentLocale)
                                        : std::nullopt;
            if (!resolution)
                throw Failure<RecorderError>(
                    RecorderError::speechLocaleUnavailable,
                    speechLocaleUnavailableMessage(speech.framework ? MeetingSpeechEngine::supportedLocales(*speech.framework)
                                                                    : QStringList()));
            const auto module = MeetingSpeechEngine::module(*speech.framework, resolution->engine, resolution->locale,
                                                             SpeechPurpose::file);
            if (auto installation = speech.framework->installationRequest(*module))
                installation->downloadAndInstall(token);
            return resolution->locale;
        },
        this,
        [this, generation, token](Outcome<QString> outcome) {
            if (generation != m_speechModelGeneration || token.isCancelled() || outcome.cancelled())
                return;
            setSpeechModelState(outcome.ok() ? RecorderSpeechModelState::ready(outcome.get())
                                             : RecorderSpeechModelState::failed(messageOf(outcome.error(), kUnknownError)));
        });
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
    if (m_isRecording)
        return;
    if (!QFileInfo::exists(recording.path)) {
        setErrorMessage(korvel::errorMessage(RecorderError::audioFileUnavailable));
        removeTranscriptFromIndex(recording.id);
        removeFromLibrary(recording.id);
        return;
    }
    select(recording);
    const bool wasTranscribing = m_isTranscribing;
    m_isTranscribing = true;
    m_transcribingRecordingID = recording.id;
    setErrorMessage({});
    const QUuid requestID = QUuid::createUuid();
    m_transcriptionRequestID = requestID;
    m_transcriptionCancellation.cancel();
    m_transcriptionCancellation = CancellationSource();
    const CancellationToken token = m_transcriptionCancellation.token();
    m_transcriptionWorker.run(
        [speech = m_speech, language = m_transcriptionLanguage, path = recording.path, token] {
            if (!speech.framework)
                throw Failure<RecorderError>(RecorderError::speechLocaleUnavailable);
            return transcribeRecorderAudio(*speech.framework, path, language, speech.currentLocale, token);
        },
        this,
        [this, recording, requestID, token](Outcome<RecorderTranscriptDocument> outcome) {
            if (token.isCancelled() || outcome.cancelled())
                return;
            if (outcome.ok())
                completeTranscription(outcome.get(), recording, requestID);
            else
                failTranscription(messageOf(outcome.error(), kUnknownError), requestID);
        });
    if (!wasTranscribing) {
        emit isTranscribingChanged();
        emit isBusyForUpdateChanged();
    }
    emit transcribingRecordingChanged();
}

void VoiceRecorderStore::endTranscription()
{
    m_transcriptionRequestID.reset();
    m_transcribingRecordingID.reset();
    if (!m_isTranscribing)
        return;
    m_isTranscribing = false;
    emit isTranscribingChanged();
    emit isBusyForUpdateChanged();
    emit transcribingRecordingChanged();
}

void VoiceRecorderStore::completeTranscription(const RecorderTranscriptDocument& document,
                                               const RecorderRecording& recording, const QUuid& requestID)
{
    if (m_transcriptionRequestID != requestID)
        return;
    if (!find(recording.id))
        return;
    endTranscription();
    // Both sidecars are written on the files worker; the list and the index follow the answer.
    m_library.runFileWork(
        [document, path = recording.path] {
            TranscriptSaving saving;
            try {
                writeFileAtomically(recorderTranscriptJsonPath(path), serializeJson(toJson(document)));
            } catch (const KorvelError& error) {
                saving.jsonError = error.message();
                return saving;
            }
            try {
                writeFileAtomically(recorderTranscriptTextPath(path), document.text.toUtf8());
            } catch (const KorvelError& error) {
                saving.textError = error.message();
            }
            return saving;
        },
        [this, document, recording](Outcome<TranscriptSaving> outcome) {
            const TranscriptSaving saving =
                outcome.ok() ? outcome.get() : TranscriptSaving{messageOf(outcome.error(), kUnknownError), {}};
            transcriptSaved(document, recording, saving.jsonError, saving.textError);
        });
}

void VoiceRecorderStore::transcriptSaved(const RecorderTranscriptDocument& document,
                                         const RecorderRecording& recording, const QString& jsonError,
                                         const QString& textError)
{
    if (!jsonError.isEmpty()) {
        setErrorMessage(kTranscriptNotSaved + jsonError);
        return;
    }
    // Deleted meanwhile: its index row is gone with it, and it is neither listed nor indexed again.
    if (!find(recording.id))
        return;
    if (m_selectedRecordingID == recording.id) {
        m_transcript = document.text;
        emit selectionChanged();
    }
    RecorderRecording updated = recording;
    updated.transcript = document.text.trimmed().isEmpty() ? std::nullopt : std::optional(document.text);
    updated.segments = document.segments;
    if (!textError.isEmpty())
        setErrorMessage(kTranscriptTextNotSaved + textError);
    m_library.updateIndex(
        [recording, text = document.text](HistoryDatabase& database) {
            database.upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path), recording.date,
                                      recording.duration, text);
        },
        kTranscriptNotIndexed);
    m_library.replace(updated);
}

void VoiceRecorderStore::failTranscription(const QString& message, const QUuid& requestID)
{
    if (m_transcriptionRequestID != requestID)
        return;
    endTranscription();
    setErrorMessage(message);
}

} // namespace korvel

#include "moc_VoiceRecorderStore.cpp"
