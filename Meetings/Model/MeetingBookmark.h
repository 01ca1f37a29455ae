#pragma once
// A moment the user marked while recording.

#include "Core/Json.h"

#include <QUuid>

namespace korvel {

struct MeetingBookmark {
    QUuid id = QUuid::createUuid();
    double time = 0; // seconds of meeting time

    bool operator==(const MeetingBookmark&) const = default;
};

Json toJson(const MeetingBookmark& bookmark);
MeetingBookmark meetingBookmarkFromJson(const Json& object);

} // namespace korvel
