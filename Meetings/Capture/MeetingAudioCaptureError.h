#pragma once
// Every failure of the meeting capture, each with the sentence the user sees.

#include "Core/KorvelError.h"

#include <QString>

#include <cstdint>

namespace korvel {

enum class MeetingAudioCaptureError {
    coreAudio, // a failing audio-system step; carries the step name and status
    alreadyRecording,
    notRecording,
    microphoneDenied,
    soundServerUnavailable,
    microphoneUnavailable,
    audioDeviceUnavailable,
    unsupportedFormat,
    existingRecording,
    noAudio,
    diskFull,
    systemFormatChanged,
    clockInterrupted,
};

// The status an audio backend answers when recording other applications' audio is not allowed.
inline constexpr std::int32_t kAudioCapturePermissionDeniedStatus = 0x21686F67; // '!hog'

// The sentence of a case; for `coreAudio` use `coreAudioMessage`.
QString errorMessage(MeetingAudioCaptureError error);
// "<step> failed (<status>).", or the permission sentence for the '!hog' status.
QString coreAudioMessage(const QString& step, std::int32_t status);
// "The disk is full. Your recording was saved up to 12:30.": how much reached the files.
QString diskFullMessage(double savedSeconds);

// What the capture throws. `step` and `status` are set for `coreAudio` only.
class MeetingAudioCaptureFailure : public Failure<MeetingAudioCaptureError> {
public:
    explicit MeetingAudioCaptureFailure(MeetingAudioCaptureError code) : Failure(code) {}
    static MeetingAudioCaptureFailure coreAudio(const QString& step, std::int32_t status)
    {
        return MeetingAudioCaptureFailure(step, status);
    }
    const QString& step() const { return m_step; }
    std::int32_t status() const { return m_status; }

private:
    MeetingAudioCaptureFailure(const QString& step, std::int32_t status)
        : Failure(MeetingAudioCaptureError::coreAudio, coreAudioMessage(step, status)), m_step(step), m_status(status)
    {
    }
    QString m_step;
    std::int32_t m_status = 0;
};

} // namespace korvel
