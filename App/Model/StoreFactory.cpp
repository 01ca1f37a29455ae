/*
 * Assembles the live-activity model from the stores, preferences, user defaults and clock that the
 * shared model holds, and adds the chime and scheduler given to the factory.
 */
#include "App/Model/StoreFactory.h"

#include "App/Model/KorvelActivitySettings.h"
#include "App/Model/KorvelModel.h"
#include "App/Rail/Activity/DockActivityModel.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

std::unique_ptr<DockActivity> StoreFactory::makeActivity(KorvelModel& model)
{
    // The chime closure keeps this reference and reads sound and volume when it plays, not now;
    // the preferences and the feedback object must therefore outlive it.
    const KorvelPreferences& preferences = model.preferences();
    std::function<void()> chime;
    if (m_feedback) {
        chime = [feedback = m_feedback, &preferences] {
            feedback->play(preferences.values().meetingChime, preferences.values().meetingVolume);
        };
    }
    return std::make_unique<DockActivityModel>(
        DockActivityStores{model.calendar(), model.recorder(), model.meetings(), model.media(), model.tray(),
                           model.clipboard(), &model.reminders()},
        std::make_unique<KorvelActivitySettings>(preferences), std::move(chime),
        std::make_unique<ReminderAlertState>(model.defaults(), model.clock().now()), model.clock(), m_scheduler);
}

} // namespace korvel
