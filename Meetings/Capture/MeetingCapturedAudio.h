#pragma once
// What a stopped recording hands back. Times are recording time: seconds since the start
// with paused stretches removed.

#include <QString>
#include <QStringList>

namespace korvel {

struct MeetingCapturedAudio {
    QString microphoneURL; // "microphone.caf" in the meeting's folder
    QString systemURL;     // "system.caf" in the meeting's folder
    double duration = 0;
    double microphoneOffset = 0; // recording time of the first sample of each track, never negative
    double systemOffset = 0;
    // The interruption message if any, the two empty-track warnings, then one entry per
    // file that failed to close.
    QStringList warnings;

    friend bool operator==(const MeetingCapturedAudio&, const MeetingCapturedAudio&) = default;
};

QString noMicrophoneAudioWarning(); // "No microphone audio was received."
QString noSystemAudioWarning();     // "No audio was received from other apps."

} // namespace korvel
