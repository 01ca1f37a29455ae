#include "App/Model/KorvelStoreFactory.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/Model/KorvelActivitySettings.h"
#include "App/Model/KorvelModel.h"
#include "App/Preferences/KorvelPreferences.h"
#include "Core/KorvelError.h"
#include "Meetings/Recording/MeetingRecordingPreferencesPlaceholder.h"
#include "Meetings/Recording/MeetingScheduledRecordingControllerPlaceholder.h"
#include "Meetings/Store/MeetingStorePlaceholder.h"
#include "Modules/Calculator/CalculatorStorePlaceholder.h"
#include "Modules/Calendar/CalendarStorePlaceholder.h"
#include "Modules/Clipboard/ClipboardStorePlaceholder.h"
#include "Modules/FileTray/FileTrayStorePlaceholder.h"
#include "Modules/Media/MediaStorePlaceholder.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Reminders/RemindersStorePlaceholder.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/StandardLocations.h"
#include "Storage/HistoryDatabase.h"
#include "Rendering/Activity/DockActivityModel.h"

namespace korvel {

std::unique_ptr<CalculatorStore> KorvelStoreFactory::makeCalculator()
{
    return std::make_unique<CalculatorStorePlaceholder>();
}

std::unique_ptr<NotesStore> KorvelStoreFactory::makeNotes()
{
    return std::make_unique<NotesStore>(std::nullopt, std::make_shared<QtClipboardWriter>());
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
    // The recorder's sound server connections live as long as its audio.
    struct PulseBackends {
        PulseAudioCaptureSystem capture;
        PulseAudioPlaybackOutput output;
        PulseVoiceAudio audio{capture, output};
    };
    auto backends = std::make_shared<PulseBackends>();
    QString recordingsDirectory; // none reports the folder as unavailable
    try {
        recordingsDirectory = applicationSupportDirectory() + QStringLiteral("/Recordings");
    } catch (const KorvelError&) {
    }
    return std::make_unique<VoiceRecorderStore>(std::shared_ptr<VoiceAudio>(backends, &backends->audio),
                                                recordingsDirectory,
                                                [] { return std::make_unique<HistoryDatabase>(); });
}

std::unique_ptr<MediaStore> KorvelStoreFactory::makeMedia()
{
    return std::make_unique<MediaStorePlaceholder>();
}

std::unique_ptr<FileTrayStore> KorvelStoreFactory::makeFileTray()
{
    return std::make_unique<FileTrayStorePlaceholder>();
}

std::unique_ptr<ClipboardStore> KorvelStoreFactory::makeClipboard()
{
    return std::make_unique<ClipboardStorePlaceholder>();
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
