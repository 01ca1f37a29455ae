#pragma once
// One line of the live transcript: final lines keep their id while later words merge into
// them; a track's volatile line always carries "<track>-volatile".

#include "Meetings/Model/MeetingAudioTrack.h"

#include <QString>

namespace korvel {

struct MeetingLiveLine {
    QString id;
    MeetingAudioTrack track = MeetingAudioTrack::microphone;
    QString text;     // trimmed, never empty
    double start = 0; // seconds on the recording's media timeline
    double end = 0;   // never before `start`
    bool isVolatile = false;
    bool operator==(const MeetingLiveLine&) const = default;
};

} // namespace korvel
