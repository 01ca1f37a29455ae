/*
 * Builds the reminder window's controller in the constructor and ties it to the rest of the app
 * through callbacks that ask whether reminders are on, make a review model from a draft, and raise
 * a window.
 */
#include "App/Shell/KorvelMeetingReminders.h"

#include "App/Model/KorvelModel.h"
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Reminders/MeetingReminder/MeetingReminderController.h"
#include "Modules/Reminders/RemindersStore.h"
#include "Platform/DesktopInput/DesktopWindows.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <QWindow>

namespace korvel {

KorvelMeetingReminders::KorvelMeetingReminders(KorvelModel& model, DesktopWindows& windows)
{
    MeetingStore& meetings = model.meetings();
    RemindersStore& reminders = model.reminders();
    // The enabled check reads the preferences anew at each call, so a later change counts. The
    // callbacks refer to the stores themselves, not to this constructor's local names.
    m_controller = std::make_unique<MeetingReminderController>(
        MeetingSearchStoreAccess::of(meetings),
        [&model] { return model.preferences().enabledIDs().contains(QStringLiteral("reminders")); },
        [&meetings, &reminders](const MeetingReminderDraft& draft, bool showsKorvelOption) -> QObject* {
            return new MeetingReminderReviewModel(meetings.actions(), reminders, draft, showsKorvelOption);
        });
    m_controller->setActivator([&windows](QWindow& window) { windows.activate(window.winId()); });
}

KorvelMeetingReminders::~KorvelMeetingReminders() = default;

} // namespace korvel
