#pragma once
// Why the system-audio spectrum can't start, with the sentence the user sees under the
// media module.

#include "Core/KorvelError.h"
#include "Platform/AudioCapture/SystemAudioTap.h"

#include <QString>

#include <cstdint>

namespace korvel {

enum class MediaSpectrumCaptureError {
    audioSystem,       // a sound-server step failed; carries the step and the status
    unsupportedFormat, // the mix's format isn't one the pipeline takes, or no FFT could be planned
};

// The sentence of a case; for `audioSystem` use `spectrumAudioSystemMessage`.
QString errorMessage(MediaSpectrumCaptureError error);
// The name of a tap step as the user reads it ("Create system audio tap").
QString spectrumStepName(SystemAudioTapFailure::Step step);
// A status as a message shows it: four printable bytes as 'abcd', anything else in decimal.
QString describeAudioStatus(std::int32_t status);
// "<step> failed (<status>).", the permission sentence when access was refused, or the
// missing server's sentence when none answered.
QString spectrumAudioSystemMessage(SystemAudioTapFailure::Step step, std::int32_t status, AudioSystemFailure::Kind kind);

class MediaSpectrumCaptureFailure : public Failure<MediaSpectrumCaptureError> {
public:
    explicit MediaSpectrumCaptureFailure(MediaSpectrumCaptureError code) : Failure(code) {}
    // The failure of a tap step.
    explicit MediaSpectrumCaptureFailure(const SystemAudioTapFailure& failure)
        : Failure(MediaSpectrumCaptureError::audioSystem,
                  spectrumAudioSystemMessage(failure.step(), failure.status(), failure.kind())),
          m_operation(spectrumStepName(failure.step())), m_status(failure.status())
    {
    }
    // The step's name and status; set for `audioSystem` only.
    const QString& operation() const { return m_operation; }
    std::int32_t status() const { return m_status; }

private:
    QString m_operation;
    std::int32_t m_status = 0;
};

} // namespace korvel
