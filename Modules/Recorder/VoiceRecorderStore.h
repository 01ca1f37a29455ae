#pragma once
// The voice recorder: records the microphone into AAC files in the recordings folder, keeps
// the library of them with search and playback, and keeps their transcripts' index rows in
// step. Every state change happens on the main thread; the recorder's and player's events
// hop there and are dropped when they come from one the store no longer holds. The library
// is read, and the database opened, on a worker; until they arrive the list holds only what
// was recorded since, and index changes wait for the database. The clips' lengths read at
// one start are kept for the next (RecorderClipLengths).

#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderSpeechModelState.h"
#include "Modules/Recorder/RecorderStore.h"

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Core/SerialWorker.h"

#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korvel {

class ClipboardWriter;

class AudioPlayer;
class AudioRecorder;
class HistoryDatabase;
class SpeechFramework;
class VoiceAudio;

// What transcribes: the speech framework (none leaves every language unavailable) and the
// user's locale, which the language "auto" stands for.
struct RecorderSpeech {
    std::shared_ptr<SpeechFramework> framework;
    QString currentLocale;
};

class VoiceRecorderStore final : public RecorderStore {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString libraryError READ libraryError NOTIFY libraryErrorChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playbackChanged)
    Q_PROPERTY(double playbackTime READ playbackTime NOTIFY playbackChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTimeChanged)
public:
    using OpenDatabase = std::function<std::unique_ptr<HistoryDatabase>()>;

    // Starts reading the library in `recordingsDirectory` and opening the history database
    // (`openDatabase` runs on the worker), and the speech model check.
    VoiceRecorderStore(std::shared_ptr<VoiceAudio> audio, QString recordingsDirectory, OpenDatabase openDatabase,
                       RecorderSpeech speech = {}, const Clock& clock = SystemClock::shared(),
                       QObject* parent = nullptr);
    ~VoiceRecorderStore() override;

    // The clipboard the recorder's views copy transcripts to; none copies nothing.
    void setClipboard(std::shared_ptr<ClipboardWriter> clipboard) { m_clipboard = std::move(clipboard); }
    ClipboardWriter* clipboard() const { return m_clipboard.get(); }

    int recordingCount() const override { return int(m_recordings.size()); }
    bool isRecording() const override { return m_isRecording; }
    bool isStartingRecording() const override { return m_isStartingRecording; }
    bool isTranscribing() const override { return m_isTranscribing; }
    bool isPaused() const override { return m_isPaused; }
    double elapsedTime() const override { return m_elapsedTime; }
    void configure(const QString& language, bool autoTranscribe) override;

    // Recording.
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void stopRecording() override;
    Q_INVOKABLE void togglePauseRecording();
    bool isBusyForUpdate() const override;
    QString elapsedText() const;
    // The last kRecorderLevelCount input levels, oldest first.
    const std::vector<double>& meterLevels() const { return m_meterLevels; }
    const QString& transcriptionLanguage() const { return m_transcriptionLanguage; }
    bool autoTranscribe() const { return m_autoTranscribe; }

    // Library.
    const std::vector<RecorderRecording>& recordings() const { return m_recordings; }
    const std::vector<RecorderRecording>& filteredRecordings() const { return m_filteredRecordings; }
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    std::optional<QUuid> selectedRecordingID() const { return m_selectedRecordingID; }
    std::optional<RecorderRecording> selectedRecording() const;
    const std::optional<QString>& transcript() const { return m_transcript; }
    const QString& errorMessage() const { return m_errorMessage; }
    const QString& libraryError() const { return m_libraryError; }
    // The library has not arrived yet.
    bool isLoading() const { return m_isLoading; }
    void select(const RecorderRecording& recording);
    void deleteRecording(const RecorderRecording& recording);

    // Playback.
    std::optional<QUuid> playingRecordingID() const { return m_playingRecordingID; }
    bool isPlaying() const { return m_isPlaying; }
    double playbackTime() const { return m_playbackTime; }
    void play(const RecorderRecording& recording);
    void seek(const RecorderRecording& recording, double seconds, bool play);
    void open(const RecorderRecording& recording);
    void stopPlayback();

    // Transcription. A start while recording does nothing; a new start supersedes the run.
    bool hasSpeechModel() const override { return true; }
    const RecorderSpeechModelState& speechModelState() const override { return m_speechModelState; }
    void downloadOnDeviceLanguageModel() override;
    std::optional<QUuid> transcribingRecordingID() const { return m_transcribingRecordingID; }
    void transcribeSelected();
    void transcribe(const RecorderRecording& recording);

    // The meter's and the playback clock's ticks, run by their timers.
    void updateMeter();
    void updatePlaybackTime();

signals:
    void recordingStopped(); // a stop request has finished the recording
    void queryChanged();
    void errorMessageChanged();
    void libraryErrorChanged();
    void isLoadingChanged(); // once, when the library has arrived
    void playbackChanged();
    void selectionChanged();
    void meterLevelsChanged();
    void transcribingRecordingChanged();

private:
    std::shared_ptr<ClipboardWriter> m_clipboard;
    void setErrorMessage(const QString& message);
    void setLibraryError(const QString& message);
    void setStarting(bool value);
    void setRecordingState(bool recording, bool paused);
    void setElapsed(double seconds);
    void resetMeterLevels();
    void startMeter();
    void stopMeter();
    void beginRecording();
    void finishRecording(bool successfully, const QString& failureMessage = {});
    void recorderEvent(quint64 generation, int kind, bool success, const QString& message);
    void playerFinished(quint64 generation);

    void refreshSpeechModelState();
    void setSpeechModelState(const RecorderSpeechModelState& state);
    void startTranscription(const RecorderRecording& recording);
    void completeTranscription(const RecorderTranscriptDocument& document, const RecorderRecording& recording,
                               const QUuid& requestID);
    void failTranscription(const QString& message, const QUuid& requestID);
    void endTranscription();

    struct LoadedLibrary;
    void startLoading(OpenDatabase openDatabase);
    void libraryLoaded(LoadedLibrary& loaded);
    void updateIndex(std::function<void(HistoryDatabase&)> change, const QString& failure);

    void refreshSearch();
    void setSelection(const std::optional<RecorderRecording>& recording);
    bool preparePlayback(const RecorderRecording& recording);
    void resumePlayback();
    void removeTranscriptFromIndex(const QUuid& id);
    void removeFromLibrary(const QUuid& id);
    const RecorderRecording* find(const QUuid& id) const;

    std::shared_ptr<VoiceAudio> m_audio;
    QString m_recordingsDirectory;
    const Clock& m_clock;
    std::shared_ptr<HistoryDatabase> m_database;
    bool m_isLoading = true;
    // Taken out of the list while it loaded: not listed when the loaded files arrive.
    QSet<QUuid> m_removedWhileLoading;
    // Index changes made while the database was being opened, in order, with their failure text.
    std::vector<std::pair<std::function<void(HistoryDatabase&)>, QString>> m_pendingIndexChanges;
    CancellationSource m_libraryCancellation;

    bool m_isStartingRecording = false;
    bool m_isRecording = false;
    bool m_isPaused = false;
    double m_elapsedTime = 0;
    std::vector<double> m_meterLevels;
    QString m_transcriptionLanguage = QStringLiteral("auto");
    bool m_autoTranscribe = true;
    quint64 m_requestGeneration = 0; // identifies the open microphone question

    std::unique_ptr<AudioRecorder> m_recorder;
    quint64 m_recorderGeneration = 0;
    std::optional<QString> m_recordingPath;
    std::optional<QUuid> m_recordingID;
    std::optional<ReferenceDate> m_recordingStartedAt;
    QTimer m_meterTimer;

    std::vector<RecorderRecording> m_recordings;
    std::vector<RecorderRecording> m_filteredRecordings;
    QString m_query;
    std::optional<QUuid> m_selectedRecordingID;
    std::optional<QString> m_transcript;
    QString m_errorMessage;
    QString m_libraryError;

    std::unique_ptr<AudioPlayer> m_player;
    quint64 m_playerGeneration = 0;
    std::optional<QUuid> m_playingRecordingID;
    bool m_isPlaying = false;
    double m_playbackTime = 0;
    QTimer m_playbackTimer;

    RecorderSpeech m_speech;
    RecorderSpeechModelState m_speechModelState;
    quint64 m_speechModelGeneration = 0; // identifies the running check or installation
    CancellationSource m_speechModelCancellation;
    bool m_isTranscribing = false;
    std::optional<QUuid> m_transcribingRecordingID;
    std::optional<QUuid> m_transcriptionRequestID;
    CancellationSource m_transcriptionCancellation;
    // Last, so that they stop before what their jobs use goes.
    SerialWorker m_libraryWorker{QStringLiteral("Recorder library")};
    SerialWorker m_speechModelWorker{QStringLiteral("Recorder speech model")};
    SerialWorker m_transcriptionWorker{QStringLiteral("Recorder transcription")};
};

} // namespace korvel
