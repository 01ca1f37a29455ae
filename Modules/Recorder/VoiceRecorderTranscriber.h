#pragma once
// The voice recorder's transcription: one recording at a time turned into a transcript on a
// worker of its own, which first checks that its audio file is there; a new start supersedes
// the run. The transcript's files are written on the library's files worker, then its index
// row and its listed copy follow. Used on the main thread; an answer for a run superseded,
// abandoned or of a recording gone is dropped.

#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderSpeech.h"

#include "Core/Cancellation.h"
#include "Core/SerialWorker.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

class VoiceRecorderLibrary;

class VoiceRecorderTranscriber final : public QObject {
    Q_OBJECT
public:
    // `library` lists the recordings and outlives this.
    VoiceRecorderTranscriber(RecorderSpeech speech, VoiceRecorderLibrary& library, QObject* parent = nullptr);
    // Cancels the run; the worker lets it end before it goes.
    ~VoiceRecorderTranscriber() override;

    bool isTranscribing() const { return m_isTranscribing; }
    std::optional<QUuid> recordingID() const { return m_recordingID; }
    // Transcribes `recording` in `language` ("auto" or a locale identifier).
    void start(const RecorderRecording& recording, const QString& language);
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

private:
    void complete(const RecorderTranscriptDocument& document, const RecorderRecording& recording,
                  const QUuid& requestID);
    void saved(const RecorderTranscriptDocument& document, const RecorderRecording& recording,
               const QString& jsonError, const QString& textError);
    void fail(const QString& message, const QUuid& requestID);
    void end();

    RecorderSpeech m_speech;
    VoiceRecorderLibrary& m_library;
    bool m_isTranscribing = false;
    std::optional<QUuid> m_recordingID;
    std::optional<QUuid> m_requestID;
    CancellationSource m_cancellation;
    SerialWorker m_worker{QStringLiteral("Recorder transcription")};
};

} // namespace korvel
