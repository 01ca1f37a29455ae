#pragma once
// The "Add reminder" window of a meeting's action item, made at launch and kept for the life
// of the process. Its review sheet files reminders into the Reminders module's store, and the
// window is raised through the window manager.

#include <memory>

namespace korvel {

class DesktopWindows;
class KorvelModel;
class MeetingReminderController;

class KorvelMeetingReminders {
public:
    // Everything given outlives the reminders.
    KorvelMeetingReminders(KorvelModel& model, DesktopWindows& windows);
    ~KorvelMeetingReminders();
    KorvelMeetingReminders(const KorvelMeetingReminders&) = delete;
    KorvelMeetingReminders& operator=(const KorvelMeetingReminders&) = delete;

    MeetingReminderController& controller() { return *m_controller; }

private:
    std::unique_ptr<MeetingReminderController> m_controller;
};

} // namespace korvel
