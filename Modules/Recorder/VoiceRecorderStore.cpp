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
const QString kLoadFailed = QStringLiteral("Recordings couldn’t be loaded: ");
const QString kSearchUnavailable = QStringLiteral("Transcript search is unavailable: ");
const QString kSearchFailed = QStringLiteral("Transcript search failed: ");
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
constexpr int kPlaybackIntervalMs = 100;

} // namespace

VoiceRecorderStore::VoiceRecorderStore(std::shared_ptr<VoiceAudio> audio, QString recordingsDirectory,
                                       OpenDatabase openDatabase, RecorderSpeech speech, const Clock& clock,
                                       QObject* parent)
    : m_audio(std::move(audio)), m_recordingsDirectory(std::move(recordingsDirectory)), m_clock(clock),
      m_speech(std::move(speech))
{
    setParent(parent);
    resetMeterLevels();
    m_meterTimer.setInterval(kMeterIntervalMs);
    connect(&m_meterTimer, &QTimer::timeout, this, &VoiceRecorderStore::updateMeter);
    m_playbackTimer.setInterval(kPlaybackIntervalMs);
    connect(&m_playbackTimer, &QTimer::timeout, this, &VoiceRecorderStore::updatePlaybackTime);

    startLoading(std::move(openDatabase));
    refreshSpeechModelState();
}

VoiceRecorderStore::~VoiceRecorderStore()
{
    m_libraryCancellation.cancel();
    m_speechModelCancellation.cancel();
    m_transcriptionCancellation.cancel();
    m_meterTimer.stop();
    m_playbackTimer.stop();
    m_player.reset();
    if (m_recorder)
        m_recorder->stop(); // the file stays complete and is listed at the next start
    m_recorder.reset();
}

// Loading ------------------------------------------------------------------------------

struct VoiceRecorderStore::LoadedLibrary {
    std::vector<RecorderRecording> recordings;
    std::optional<RecorderClipLengths> newLengths; // to keep, when a clip was read or one is gone
    std::shared_ptr<HistoryDatabase> database;
    QString error; // the last failure, as the library error shows it
};

void VoiceRecorderStore::startLoading(OpenDatabase openDatabase)
{
    const CancellationToken token = m_libraryCancellation.token();
    m_libraryWorker.run(
        [audio = m_audio, directory = m_recordingsDirectory, openDatabase = std::move(openDatabase), &clock = m_clock,
         token] {
            LoadedLibrary loaded;
            try {
                if (directory.isEmpty())
                    throw Failure<RecorderError>(RecorderError::directoryUnavailable);
                RecorderClipLengths lengths(directory);
                loaded.recordings = loadRecorderLibrary(
                    directory,
                    [&](const QFileInfo& file) {
                        return lengths.length(file, [&](const QString& path) {
                            token.throwIfCancelled();
                            return audio->fileDuration(path);
                        });
                    },
                    clock);
                if (lengths.changed())
                    loaded.newLengths = std::move(lengths);
            } catch (const KorvelError& error) {
                loaded.error = kLoadFailed + error.message();
            }
            try {
                if (openDatabase)
                    loaded.database = openDatabase();
            } catch (const KorvelError& error) {
                loaded.error = kSearchUnavailable + error.message();
            }
            if (!loaded.database)
                return loaded;
            // The rows before a failing one are kept; the rest are not written.
            try {
                loaded.database->inTransaction([&] {
                    for (const RecorderRecording& recording : loaded.recordings) {
                        token.throwIfCancelled();
                        if (!recording.transcript)
                            continue;
                        try {
                            loaded.database->upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path),
                                                              recording.date, recording.duration,
                                                              *recording.transcript);
                        } catch (const KorvelError& error) {
                            loaded.error = kSearchUnavailable + error.message();
                            return;
                        }
                    }
                });
            } catch (const KorvelError& error) {
                loaded.error = kSearchUnavailable + error.message();
            }
            return loaded;
        },
        this,
        [this](Outcome<LoadedLibrary> outcome) {
            LoadedLibrary loaded;
            if (outcome.ok())
                loaded = std::move(outcome.get());
            else
                loaded.error = kLoadFailed + messageOf(outcome.error(), kUnknownError);
            libraryLoaded(loaded);
        });
}

void VoiceRecorderStore::libraryLoaded(LoadedLibrary& loaded)
{
    m_database = std::move(loaded.database);
    m_isLoading = false;
    // Written on the worker, not on the way to the list; if the write fails, the next start
    // reads the lengths again.
    if (loaded.newLengths)
        m_libraryWorker.post([lengths = std::move(*loaded.newLengths)] {
            try {
                lengths.save();
            } catch (const KorvelError&) {
            }
        });
    if (!loaded.error.isEmpty())
        setLibraryError(loaded.error);
    auto pending = std::move(m_pendingIndexChanges);
    m_pendingIndexChanges.clear();
    for (auto& [change, failure] : pending)
        updateIndex(std::move(change), failure);

    // What was recorded since the start is listed already, and what was taken out stays out;
    // the recording under way is listed when it ends.
    QSet<QUuid> excluded = std::move(m_removedWhileLoading);
    m_removedWhileLoading.clear();
    if (m_recordingID)
        excluded.insert(*m_recordingID);
    m_recordings = mergeLoadedRecordings(std::move(m_recordings), std::move(loaded.recordings), excluded);
    emit isLoadingChanged();
    refreshSearch();
    if (!m_selectedRecordingID && !m_recordings.empty())
        setSelection(m_recordings.front());
}

void VoiceRecorderStore::updateIndex(std::function<void(HistoryDatabase&)> change, const QString& failure)
{
    if (m_isLoading) {
        m_pendingIndexChanges.emplace_back(std::move(change), failure);
        return;
    }
    if (!m_database)
        return;
    try {
        change(*m_database);
    } catch (const KorvelError& error) {
        setLibraryError(failure + error.message());
    }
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
        m_recorder->stop();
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
    if (m_recorder) {
        setElapsed(m_recorder->currentTime());
        m_recorder->stop();
    }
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
    m_recorder->stop();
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
    m_recordingPath.reset();
    m_recordingID.reset();
    m_recordingStartedAt.reset();
    m_recorder.reset();
    setRecordingState(false, false);
    resetMeterLevels();

    bool saved = successfully && QFileInfo::exists(path);
    double duration = std::max(m_elapsedTime, recorderTime);
    if (!successfully && !failureMessage.isEmpty()) {
        // An encoder failure keeps the part of the file that plays.
        const double playable = QFileInfo::exists(path) ? m_audio->fileDuration(path) : 0;
        if (playable > 0) {
            saved = true;
            duration = playable;
        }
    }
    if (saved) {
        RecorderRecording recording{id, path, start, duration, std::nullopt, std::nullopt};
        m_recordings.insert(m_recordings.begin(), recording);
        m_query.clear();
        emit queryChanged();
        refreshSearch();
        setSelection(recording);
        if (m_autoTranscribe)
            startTranscription(recording);
        if (!successfully) // after the start, which clears the message
            setErrorMessage(failureMessage);
    } else {
        QFile::remove(path);
        if (m_isLoading)
            m_removedWhileLoading.insert(id);
        setErrorMessage(korvel::errorMessage(RecorderError::recordingFailed));
    }
    emit isBusyForUpdateChanged();
}

bool VoiceRecorderStore::isBusyForUpdate() const
{
    return m_isStartingRecording || m_isRecording || m_recordingPath.has_value() || isTranscribing();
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

void VoiceRecorderStore::setLibraryError(const QString& message)
{
    if (m_libraryError == message)
        return;
    m_libraryError = message;
    emit libraryErrorChanged();
}

// Library -----------------------------------------------------------------------------

void VoiceRecorderStore::setQuery(const QString& query)
{
    if (m_query != query) {
        m_query = query;
        emit queryChanged();
    }
    refreshSearch();
}

void VoiceRecorderStore::refreshSearch()
{
    const QString query = m_query.trimmed();
    if (query.isEmpty()) {
        m_filteredRecordings = m_recordings;
    } else if (!m_database) {
        m_filteredRecordings.clear();
    } else {
        try {
            QSet<QUuid> hits;
            for (const TranscriptSearchResult& result : m_database->searchTranscripts(query, INT_MAX))
                hits.insert(result.recordingID);
            m_filteredRecordings.clear();
            for (const RecorderRecording& recording : m_recordings)
                if (recorderRecordingMatches(recording, query, hits))
                    m_filteredRecordings.push_back(recording);
        } catch (const KorvelError& error) {
            m_filteredRecordings.clear();
            setLibraryError(kSearchFailed + error.message());
        }
    }
    emit recordingsChanged();
}

const RecorderRecording* VoiceRecorderStore::find(const QUuid& id) const
{
    const auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [&](const auto& r) { return r.id == id; });
    return it == m_recordings.end() ? nullptr : &*it;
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
    if (m_playingRecordingID == id)
        stopPlayback();
    if (QFileInfo::exists(path)) {
        try {
            moveToTrash(path);
        } catch (const KorvelError& error) {
            setErrorMessage(kTrashFailed + error.message());
            return;
        }
    }
    for (const QString& sidecar : {recorderTranscriptTextPath(path), recorderTranscriptJsonPath(path)}) {
        if (!QFileInfo::exists(sidecar))
            continue;
        try {
            moveToTrash(sidecar);
        } catch (const KorvelError& error) {
            setErrorMessage(kSidecarTrashFailed + error.message());
        }
    }
    removeTranscriptFromIndex(id);
    removeFromLibrary(id);
}

void VoiceRecorderStore::removeTranscriptFromIndex(const QUuid& id)
{
    updateIndex([id](HistoryDatabase& database) { database.removeTranscript(id); }, kIndexNotUpdated);
}

void VoiceRecorderStore::removeFromLibrary(const QUuid& id)
{
    if (m_transcribingRecordingID == id) {
        m_transcriptionCancellation.cancel();
        endTranscription();
    }
    std::erase_if(m_recordings, [&](const RecorderRecording& r) { return r.id == id; });
    if (m_isLoading)
        m_removedWhileLoading.insert(id);
    refreshSearch();
    if (m_selectedRecordingID == id) {
        if (!m_filteredRecordings.empty())
            setSelection(m_filteredRecordings.front());
        else if (!m_recordings.empty())
            setSelection(m_recordings.front());
        else
            setSelection(std::nullopt);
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
    if (m_playingRecordingID == recording.id && m_player)
        return true;
    stopPlayback();
    try {
        const quint64 generation = ++m_playerGeneration;
        QPointer<VoiceRecorderStore> self(this);
        m_player = m_audio->makePlayer(recording.path, [self, generation] {
            postToMainThread([self, generation] {
                if (self)
                    self->playerFinished(generation);
            });
        });
    } catch (const KorvelError& error) {
        setErrorMessage(error.message());
        return false;
    }
    m_playingRecordingID = recording.id;
    emit playbackChanged();
    return true;
}

void VoiceRecorderStore::resumePlayback()
{
    if (m_player && m_player->play()) {
        m_isPlaying = true;
        m_playbackTimer.start();
    } else {
        m_isPlaying = false;
        m_playbackTimer.stop();
        setErrorMessage(kPlaybackFailed);
    }
    emit playbackChanged();
}

void VoiceRecorderStore::play(const RecorderRecording& recording)
{
    if (m_isRecording)
        return;
    select(recording);
    if (m_playingRecordingID == recording.id && m_isPlaying && m_player) {
        m_player->pause();
        m_playbackTime = m_player->currentTime();
        m_isPlaying = false;
        m_playbackTimer.stop();
        emit playbackChanged();
        return;
    }
    const bool wasLoaded = m_playingRecordingID == recording.id;
    if (!preparePlayback(recording))
        return;
    if (!wasLoaded) {
        if (const auto match = recording.transcriptDocument().match(m_query)) {
            m_player->setCurrentTime(match->time);
            m_playbackTime = m_player->currentTime();
        }
    }
    if (m_playbackTime >= m_player->duration()) {
        m_player->setCurrentTime(0);
        m_playbackTime = 0;
    }
    resumePlayback();
}

void VoiceRecorderStore::seek(const RecorderRecording& recording, double seconds, bool play)
{
    if (m_isRecording || !std::isfinite(seconds))
        return;
    const bool wasPlaying = m_isPlaying && m_playingRecordingID == recording.id;
    select(recording);
    if (!preparePlayback(recording))
        return;
    m_player->setCurrentTime(std::clamp(seconds, 0.0, std::max(0.0, m_player->duration())));
    m_playbackTime = m_player->currentTime();
    emit playbackChanged();
    if (play || wasPlaying)
        resumePlayback();
}

void VoiceRecorderStore::open(const RecorderRecording& recording)
{
    select(recording);
    if (const auto match = recording.transcriptDocument().match(m_query))
        seek(recording, match->time, false);
}

void VoiceRecorderStore::stopPlayback()
{
    m_playbackTimer.stop();
    m_player.reset();
    ++m_playerGeneration;
    m_playingRecordingID.reset();
    m_playbackTime = 0;
    m_isPlaying = false;
    emit playbackChanged();
}

void VoiceRecorderStore::updatePlaybackTime()
{
    if (!m_isPlaying || !m_player)
        return;
    m_playbackTime = m_player->currentTime();
    emit playbackChanged();
}

void VoiceRecorderStore::playerFinished(quint64 generation)
{
    if (generation != m_playerGeneration || !m_player || m_player->isPlaying())
        return;
    m_player->pause();
    m_isPlaying = false;
    m_playbackTime = m_player->duration();
    m_playbackTimer.stop();
    emit playbackChanged();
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
    const auto found = std::find_if(m_recordings.begin(), m_recordings.end(),
                                    [&](const RecorderRecording& r) { return r.id == recording.id; });
    if (found == m_recordings.end())
        return;
    const std::size_t index = std::size_t(found - m_recordings.begin());
    endTranscription();
    try {
        writeFileAtomically(recorderTranscriptJsonPath(recording.path), serializeJson(toJson(document)));
    } catch (const KorvelError& error) {
        setErrorMessage(kTranscriptNotSaved + error.message());
        return;
    }
    if (m_selectedRecordingID == recording.id) {
        m_transcript = document.text;
        emit selectionChanged();
    }
    RecorderRecording updated = recording;
    updated.transcript = document.text.trimmed().isEmpty() ? std::nullopt : std::optional(document.text);
    updated.segments = document.segments;
    if (index < m_recordings.size() && m_recordings[index].id == recording.id)
        m_recordings[index] = updated;
    try {
        writeFileAtomically(recorderTranscriptTextPath(recording.path), document.text.toUtf8());
    } catch (const KorvelError& error) {
        setErrorMessage(kTranscriptTextNotSaved + error.message());
    }
    updateIndex(
        [recording, text = document.text](HistoryDatabase& database) {
            database.upsertTranscript(recording.id, QUrl::fromLocalFile(recording.path), recording.date,
                                      recording.duration, text);
        },
        kTranscriptNotIndexed);
    refreshSearch();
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
