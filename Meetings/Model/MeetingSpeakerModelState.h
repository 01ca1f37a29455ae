#pragma once
// State of the speaker-separation model as the store publishes it. Never stored.

#include <QString>

namespace korvel {

struct MeetingSpeakerModelState {
    enum class Kind { checking, notInstalled, downloading, ready, failed };

    Kind kind = Kind::checking;
    QString message; // user-facing, for failed only

    static MeetingSpeakerModelState failed(const QString& message) { return {Kind::failed, message}; }

    bool operator==(const MeetingSpeakerModelState&) const = default;
};

} // namespace korvel
