#pragma once
// Stands in for the meeting-recording settings until the meeting capture code provides them.

#include "Meetings/Recording/MeetingRecordingPreferences.h"

namespace korvel {

class MeetingRecordingPreferencesPlaceholder final : public MeetingRecordingPreferences {
    Q_OBJECT
public:
    using MeetingRecordingPreferences::MeetingRecordingPreferences;
};

} // namespace korvel
