#include "App/Model/KorvelStoreFactory.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/Model/KorvelActivitySettings.h"
#include "App/Model/KorvelModel.h"
#include "App/Preferences/KorvelPreferences.h"
#include "Meetings/Recording/MeetingRecordingPreferencesPlaceholder.h"
#include "Meetings/Recording/MeetingScheduledRecordingControllerPlaceholder.h"
#include "Meetings/Store/MeetingStorePlaceholder.h"
#include "Modules/Calculator/CalculatorStorePlaceholder.h"
#include "Modules/Calendar/CalendarStorePlaceholder.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "Modules/Media/MediaStorePlaceholder.h"
#include "Modules/Notes/NotesStorePlaceholder.h"
#include "Modules/Recorder/RecorderStorePlaceholder.h"
#include "Modules/Reminders/RemindersStorePlaceholder.h"
#include "Platform/Clipboard/ClipboardReader.h"
#include "Rendering/Activity/DockActivityModel.h"

namespace korvel {

std::unique_ptr<CalculatorStore> KorvelStoreFactory::makeCalculator()
{
    return std::make_unique<CalculatorStorePlaceholder>();
}

std::unique_ptr<NotesStore> KorvelStoreFactory::makeNotes()
{
    return std::make_unique<NotesStorePlaceholder>();
}

std::unique_ptr<RemindersStore> KorvelStoreFactory::makeReminders()
{
    return std::make_unique<RemindersStorePlaceholder>();
}

std::unique_ptr<CalendarStore> KorvelStoreFactory::makeCalendar(ReferenceDate)
{
    return std::make_unique<CalendarStorePlaceholder>();
}

std::unique_ptr<RecorderStore> KorvelStoreFactory::makeRecorder()
{
    return std::make_unique<RecorderStorePlaceholder>();
}

std::unique_ptr<MediaStore> KorvelStoreFactory::makeMedia()
{
    return std::make_unique<MediaStorePlaceholder>();
}

std::unique_ptr<FileTrayStore> KorvelStoreFactory::makeFileTray()
{
    return std::make_unique<FileTrayDocumentStore>();
}

std::unique_ptr<ClipboardStore> KorvelStoreFactory::makeClipboard()
{
    static QtClipboardWriter writer; // holds no state
    auto* reader = new QtClipboardReader;
    auto store = std::make_unique<ClipboardHistoryStore>(*reader, writer, ClipboardHistoryStore::Environment{});
    reader->setParent(store.get());
    return store;
}

std::unique_ptr<MeetingStore> KorvelStoreFactory::makeMeetings(RemindersStore&)
{
    return std::make_unique<MeetingStorePlaceholder>();
}

std::unique_ptr<MeetingRecordingPreferences> KorvelStoreFactory::makeMeetingRecording(UserDefaults&)
{
    return std::make_unique<MeetingRecordingPreferencesPlaceholder>();
}

std::unique_ptr<MeetingScheduledRecordingController>
KorvelStoreFactory::makeMeetingSchedule(MeetingStore&, MeetingRecordingPreferences&)
{
    return std::make_unique<MeetingScheduledRecordingControllerPlaceholder>();
}

std::unique_ptr<DockActivity> KorvelStoreFactory::makeActivity(KorvelModel& model)
{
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
