#pragma once
// A person heard in a meeting: "you" for the user on the microphone track, "speaker-<n>"
// for a voice found on the system track.

#include "Core/Json.h"

#include <QString>

namespace korvel {

inline const QString kMeetingYouSpeakerID = QStringLiteral("you");
inline const QString kMeetingSpeakerIDPrefix = QStringLiteral("speaker-");

struct MeetingSpeaker {
    QString id;
    QString name; // editable display name

    // The name as shown: default names translated, e-mail-style names made readable.
    QString displayName() const;

    bool operator==(const MeetingSpeaker&) const = default;
};

Json toJson(const MeetingSpeaker& speaker);
MeetingSpeaker meetingSpeakerFromJson(const Json& object);

} // namespace korvel
