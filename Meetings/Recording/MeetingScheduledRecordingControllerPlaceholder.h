#pragma once
// Stands in for the scheduled-recording controller until the meeting capture code provides
// it: it watches nothing and never starts a recording.

#include "Meetings/Recording/MeetingScheduledRecordingController.h"

namespace korvel {

class MeetingScheduledRecordingControllerPlaceholder final : public MeetingScheduledRecordingController {
    Q_OBJECT
public:
    using MeetingScheduledRecordingController::MeetingScheduledRecordingController;
    void start() override {}
    void stop() override {}
};

} // namespace korvel
