#pragma once
// The voice recorder: records the microphone into AAC files in the recordings folder and
// transcribes them; its library (VoiceRecorderLibrary: the list, search and transcript index,
// on workers of their own), its playback (VoiceRecorderPlayback), its speech model
// (VoiceRecorderSpeechModel) and its transcription (VoiceRecorderTranscriber) live beside it.
// Every state change happens on the main thread; the recorder's and player's events hop there
// and are dropped when they come from one the store no longer holds. Until the library arrives
// the list holds only what was recorded since, and index changes wait for the database. The
// clips' lengths read at one start are kept for the next (RecorderClipLengths). With
// transcription on, the clips the library found without a transcript are transcribed one by
// one in the background, after any run the user asks for.

#include "Modules/Recorder/RecorderError.h"
#include "Modules/Recorder/RecorderPanelStore.h"
#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderSpeech.h"
#include "Modules/Recorder/RecorderSpeechModelState.h"
#include "Modules/Recorder/VoiceRecorderLibrary.h"
#include "Modules/Recorder/VoiceRecorderPlayback.h"
#include "Modules/Recorder/VoiceRecorderSpeechModel.h"
#include "Modules/Recorder/VoiceRecorderTranscriber.h"

#include "Core/Clock.h"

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
class VoiceAudio;

class VoiceRecorderStore final : public RecorderPanelStore {
    Q_OBJECT
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY elapsedTimeChanged)
public:
    using OpenDatabase = VoiceRecorderLibrary::OpenDatabase;

    // Starts reading the library in `recordingsDirectory` and opening the history database
    // (`openDatabase` runs on the worker), and the speech model check.
    VoiceRecorderStore(std::shared_ptr<VoiceAudio> audio, QString recordingsDirectory, OpenDatabase openDatabase,
                       RecorderSpeech speech = {}, const Clock& clock = SystemClock::shared(),
                       Scheduler& scheduler = QtScheduler::shared(), QObject* parent = nullptr);
    ~VoiceRecorderStore() override;

    // The clipboard the recorder's views copy transcripts to; none copies nothing.
    void setClipboard(std::shared_ptr<ClipboardWriter> clipboard) { m_clipboard = std::move(clipboard); }
    ClipboardWriter* clipboard() const override { return m_clipboard.get(); }

    int recordingCount() const override { return int(m_library.recordings().size()); }
    bool isRecording() const override { return m_isRecording; }
    bool isStartingRecording() const override { return m_isStartingRecording; }
    bool isTranscribing() const override { return m_transcriber.isTranscribing(); }
    bool isPaused() const override { return m_isPaused; }
    double elapsedTime() const override { return m_elapsedTime; }
    void configure(const QString& language, bool autoTranscribe) override;

    // Recording.
    Q_INVOKABLE void startRecording() override;
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void stopRecording() override;
    Q_INVOKABLE void togglePauseRecording() override;
    bool isBusyForUpdate() const override;
    QString elapsedText() const;
    // The last kRecorderLevelCount input levels, oldest first.
    const std::vector<double>& meterLevels() const override { return m_meterLevels; }
    const QString& transcriptionLanguage() const { return m_transcriptionLanguage; }
    bool autoTranscribe() const { return m_autoTranscribe; }

    // Library.
    const std::vector<RecorderRecording>& recordings() const override { return m_library.recordings(); }
    const std::vector<RecorderRecording>& filteredRecordings() const override { return m_library.filteredRecordings(); }
    const QString& query() const override { return m_library.query(); }
    void setQuery(const QString& query) override;
    std::optional<QUuid> selectedRecordingID() const override { return m_selectedRecordingID; }
    std::optional<RecorderRecording> selectedRecording() const;
    const std::optional<QString>& transcript() const { return m_transcript; }
    const QString& errorMessage() const override { return m_errorMessage; }
    const QString& libraryError() const override { return m_library.libraryError(); }
    // The library has not arrived yet.
    bool isLoading() const override { return m_library.isLoading(); }
    // A search of the transcripts has not answered yet: the filtered rows are older.
    bool isSearching() const { return m_library.isSearching(); }
    // The library has arrived and no search, index change or file work, nor a clip's opening
    // or file check, is waiting or running.
    bool isIdle() const { return m_library.isIdle() && m_playback.isIdle(); }
    void select(const RecorderRecording& recording);
    void deleteRecording(const RecorderRecording& recording) override;

    // Playback.
    std::optional<QUuid> playingRecordingID() const override { return m_playback.recordingID(); }
    bool isPlaying() const override { return m_playback.isPlaying(); }
    double playbackTime() const override { return m_playback.time(); }
    void play(const RecorderRecording& recording) override;
    void seek(const RecorderRecording& recording, double seconds, bool play) override;
    void open(const RecorderRecording& recording) override;
    void stopPlayback();

    // Transcription. A start while recording does nothing; a new start supersedes the run.
    bool hasSpeechModel() const override { return true; }
    const RecorderSpeechModelState& speechModelState() const override { return m_speechModel.state(); }
    void downloadOnDeviceLanguageModel() override;
    std::optional<QUuid> transcribingRecordingID() const override { return m_transcriber.recordingID(); }
    void transcribeSelected();
    void transcribe(const RecorderRecording& recording) override;

    // The meter's tick, run by its timer.
    void updateMeter();

signals:
    void recordingStopped(); // a stop request has finished the recording
    void isSearchingChanged();

private:
    std::shared_ptr<ClipboardWriter> m_clipboard;
    void setErrorMessage(const QString& message);
    void setStarting(bool value);
    void setRecordingState(bool recording, bool paused);
    void setElapsed(double seconds);
    void resetMeterLevels();
    void startMeter();
    void stopMeter();
    void beginRecording();
    void finishRecording(bool successfully, const QString& failureMessage = {}, bool diskFull = false);
    void listRecorded(const RecorderRecording& recording, bool successfully, const QString& failureMessage);
    void recorderEvent(quint64 generation, int kind, bool success, const QString& message, bool diskFull);
    void playerFinished(quint64 generation);

    void startTranscription(const RecorderRecording& recording);
    // Shows a saved transcript when its recording is the one selected.
    void showTranscript(const QUuid& id, const QString& text);
    // The transcript of the recording `id` waits for space: the message says so until it is saved.
    void transcriptWaitsForSpace(const QUuid& id);
    // Queues the listed clips that have no transcript file.
    void findUntranscribed();
    // Starts the next queued clip's transcription when nothing else needs the transcriber.
    void transcribeNextUntranscribed();

    void libraryLoaded();
    void setSelection(const std::optional<RecorderRecording>& recording);
    void preparePlayback(const RecorderRecording& recording, const VoiceRecorderPlayback::Request& request);
    void playbackFailed(const RecorderRecording& recording, VoiceRecorderPlayback::OpenFailure failure,
                        const QString& message);
    void removeTranscriptFromIndex(const QUuid& id);
    void removeFromLibrary(const QUuid& id);
    // The clip's audio file is gone: it leaves the library and the index, with the message. A
    // clip being deleted is left to its deletion, without one.
    void audioFileGone(const QUuid& id);
    // Selects the first result, else the first recording, else nothing.
    void selectFirst();
    void searchAnswered();
    const RecorderRecording* find(const QUuid& id) const { return m_library.find(id); }

    std::shared_ptr<VoiceAudio> m_audio;
    QString m_recordingsDirectory;
    const Clock& m_clock;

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
    int m_recordingsFinishing = 0; // stopped recordings whose file is still being finished and checked
    std::optional<QUuid> m_recordingID;
    std::optional<ReferenceDate> m_recordingStartedAt;
    QTimer m_meterTimer;

    std::optional<QUuid> m_selectedRecordingID;
    bool m_reselectAfterSearch = false; // the selected clip went while a search was under way
    std::optional<QString> m_transcript;
    QString m_errorMessage;
    // The last clip the full disk cut short, and its saved length.
    std::optional<std::pair<QUuid, double>> m_cutShort;
    QString m_spaceMessage; // the message shown while a transcript waits for space
    std::vector<QUuid> m_untranscribed; // clips to transcribe in the background, next last
    QSet<QUuid> m_deleting; // clips whose files are being moved to the trash

    VoiceRecorderPlayback m_playback;

    // Last, so that their workers stop before what their jobs use goes; the library's workers
    // finish the index changes and file work asked for before it goes. The transcriber uses
    // the library, so it goes first.
    VoiceRecorderLibrary m_library;
    VoiceRecorderSpeechModel m_speechModel;
    VoiceRecorderTranscriber m_transcriber;
};

} // namespace korvel
