#pragma once
// Stands in for the scheduled-recording controller until the meeting capture code provides
// it: it only remembers whether it runs and never starts a recording.

#include "App/Stores/MeetingScheduledRecordingController.h"

namespace korvel {

class MeetingScheduledRecordingControllerPlaceholder final : public MeetingScheduledRecordingController {
    Q_OBJECT
public:
    using MeetingScheduledRecordingController::MeetingScheduledRecordingController;
    void start() override { m_isRunning = true; }
    void stop() override { m_isRunning = false; }
    bool isRunning() const { return m_isRunning; }

private:
    bool m_isRunning = false;
};

} // namespace korvel
