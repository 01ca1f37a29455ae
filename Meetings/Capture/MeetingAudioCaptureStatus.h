#pragma once
// What the recording controls and the auto-stop monitor read once a second. A capture
// that has not started reports the all-zero value.

#include <QString>

#include <optional>

namespace korvel {

struct MeetingAudioCaptureStatus {
    double elapsed = 0;         // recording time so far, frozen once the sources stopped
    float microphoneLevel = 0;  // RMS of the last drained microphone slot, 0...1; 0 while paused
    float systemLevel = 0;      // the same for the system track
    bool isRecording = false;   // the sources are running
    bool isPaused = false;
    std::optional<QString> interruptionMessage; // why the recording stopped by itself
    // Recording time of each track's first sample; nullopt until the track received one.
    std::optional<double> microphoneOffset;
    std::optional<double> systemOffset;

    friend bool operator==(const MeetingAudioCaptureStatus&, const MeetingAudioCaptureStatus&) = default;
};

} // namespace korvel
