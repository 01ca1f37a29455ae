#pragma once
// The voice recorder's speech model: where the model for the transcription language stands,
// and its installation. Used on the main thread; the check and the installation run on a
// worker of their own, and only the answer to the latest one is taken.

#include "Modules/Recorder/RecorderSpeech.h"
#include "Modules/Recorder/RecorderSpeechModelState.h"

#include "Core/Cancellation.h"
#include "Core/SerialWorker.h"

#include <QObject>
#include <QString>

namespace korvel {

class VoiceRecorderSpeechModel final : public QObject {
    Q_OBJECT
public:
    explicit VoiceRecorderSpeechModel(RecorderSpeech speech, QObject* parent = nullptr);
    // Cancels what runs; the worker lets it end before it goes.
    ~VoiceRecorderSpeechModel() override;

    const RecorderSpeechModelState& state() const { return m_state; }
    // Checks the model for `language` ("auto" or a locale identifier), superseding what runs.
    void check(const QString& language);
    // Installs the model for `language`; nothing unless the state is downloadRequired.
    void install(const QString& language);
    // Cancels the installation under way; its answer is dropped.
    void cancel() { m_cancellation.cancel(); }

signals:
    void stateChanged();

private:
    void setState(const RecorderSpeechModelState& state);
    // Cancels what runs and returns the new run's generation.
    quint64 supersede();

    RecorderSpeech m_speech;
    RecorderSpeechModelState m_state;
    quint64 m_generation = 0; // identifies the running check or installation
    CancellationSource m_cancellation;
    SerialWorker m_worker{QStringLiteral("Recorder speech model")};
};

} // namespace korvel
