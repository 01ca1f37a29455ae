#pragma once
// The voice recorder's transcription: one recording at a time turned into a transcript on a
// worker of its own, which first checks that its audio file is there; a new start supersedes
// the run. The transcript's files are written on the library's files worker, then its index
// row and its listed copy follow. A transcript the full disk had no room for is kept and
// written again after a delay that grows while the disk stays full. Used on the main thread;
// an answer for a run superseded, abandoned or of a recording gone is dropped.

#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderSpeech.h"

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Core/SerialWorker.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>

namespace korvel {

class VoiceAudio;
class VoiceRecorderLibrary;

class VoiceRecorderTranscriber final : public QObject {
    Q_OBJECT
public:
    // Seconds before the first retry of a transcript the disk had no room for; each retry that
    // finds it full again doubles it, up to the last.
    static constexpr double kFirstRetryDelay = 5;
    static constexpr double kLongestRetryDelay = 60;

    // `audio` decodes the recordings; `library` lists them and outlives this; `scheduler` times
    // the retries.
    VoiceRecorderTranscriber(RecorderSpeech speech, std::shared_ptr<VoiceAudio> audio, VoiceRecorderLibrary& library,
                             Scheduler& scheduler, QObject* parent = nullptr);
    // Cancels the run; the worker lets it end before it goes.
    ~VoiceRecorderTranscriber() override;

    bool isTranscribing() const { return m_isTranscribing; }
    std::optional<QUuid> recordingID() const { return m_recordingID; }
    // Transcribes `recording` in `language` ("auto" or a locale identifier). A run the user did
    // not ask for (`asked` false) reports no failure but a full disk's.
    void start(const RecorderRecording& recording, const QString& language, bool asked = true);
    // The run under way was asked for by the user.
    bool isAsked() const { return m_asked; }
    // The transcript of the recording `id` waits for space on the disk.
    bool isWaitingForSpace(const QUuid& id) const { return m_unsaved.count(id) > 0; }
    // Some transcript waits for space on the disk.
    bool isWaitingForSpace() const { return !m_unsaved.empty(); }
    // Ends the run when it transcribes the recording `id`, which has gone.
    void abandon(const QUuid& id);
    // Cancels the run under way; its answer is dropped.
    void cancel() { m_cancellation.cancel(); }

signals:
    void isTranscribingChanged();
    void recordingChanged();
    // The transcript of the recording `id` is saved.
    void transcriptSaved(const QUuid& id, const QString& text);
    // A run failed, or its transcript's files could not be written: the sentence for the user.
    void failed(const QString& message);
    // The audio file of the recording `id` is gone, so nothing was transcribed.
    void audioMissing(const QUuid& id);
    // The transcript of the recording `id` found the disk full; it is written again later.
    void waitingForSpace(const QUuid& id);

private:
    void complete(const RecorderTranscriptDocument& document, const RecorderRecording& recording,
                  const QUuid& requestID);
    struct Unsaved {
        RecorderTranscriptDocument document;
        RecorderRecording recording;
    };
    struct Saving;
    // Writes the transcript's files on the library's files worker.
    void write(const Unsaved& transcript, bool asked);
    void saved(const Unsaved& transcript, const Saving& saving, bool asked);
    void scheduleRetry();
    void writeUnsavedAgain();
    void fail(const QString& message, const QUuid& requestID);
    void end();

    RecorderSpeech m_speech;
    std::shared_ptr<VoiceAudio> m_audio;
    VoiceRecorderLibrary& m_library;
    Scheduler& m_scheduler;
    bool m_isTranscribing = false;
    bool m_asked = true;
    std::map<QUuid, Unsaved> m_unsaved; // transcripts waiting for space, by recording
    TimerHandle m_retryTimer;
    double m_retryDelay = kFirstRetryDelay;
    std::optional<QUuid> m_recordingID;
    std::optional<QUuid> m_requestID;
    CancellationSource m_cancellation;
    SerialWorker m_worker{QStringLiteral("Recorder transcription")};
};

} // namespace korvel
