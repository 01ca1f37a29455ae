#include "App/Model/KorvelStoreFactory.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/Model/KorvelActivitySettings.h"
#include "App/Model/KorvelModel.h"
#include "App/Preferences/KorvelPreferences.h"
#include "Core/KorvelError.h"
#include "Meetings/Recording/MeetingRecordingPreferencesPlaceholder.h"
#include "Meetings/Recording/MeetingScheduledRecordingControllerPlaceholder.h"
#include "Meetings/Store/MeetingStorePlaceholder.h"
#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemAudioSpectrumCapture.h"
#include "Modules/Media/SystemMediaConnection.h"
#include "Modules/Media/SystemMediaStore.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Clipboard/ClipboardReader.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Logind/LogindSystemSleep.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Platform/StandardLocations.h"
#include "Platform/SystemTimeZoneWatcher.h"
#include "Rendering/Activity/DockActivityModel.h"
#include "Storage/HistoryDatabase.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace korvel {

std::unique_ptr<CalculatorStore> KorvelStoreFactory::makeCalculator()
{
    return std::make_unique<CalculatorStoreModel>(std::make_unique<QtClipboardWriter>());
}

std::unique_ptr<NotesStore> KorvelStoreFactory::makeNotes()
{
    return std::make_unique<NotesStore>(std::nullopt, std::make_shared<QtClipboardWriter>());
}

namespace {

// Refreshes `store` whenever the application becomes active.
template <typename Store>
void refreshOnActivation(Store* store)
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(application, &QGuiApplication::applicationStateChanged, store,
                         [store](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 store->applicationDidBecomeActive();
                         });
    }
}

} // namespace

std::unique_ptr<RemindersStore> KorvelStoreFactory::makeReminders(UserDefaults& defaults)
{
    auto store = std::make_unique<LocalRemindersStore>(
        RemindersStoreParts{defaults, std::make_unique<DialogFolderChooser>()});
    refreshOnActivation(store.get());
    return store;
}

std::unique_ptr<CalendarStore> KorvelStoreFactory::makeCalendar(UserDefaults& defaults, ReferenceDate now)
{
    auto store = std::make_unique<LocalCalendarStore>(
        CalendarStoreParts{std::make_unique<VdirCalendarSource>(), std::make_unique<DialogFolderChooser>(),
                           std::make_unique<LogindSystemSleep>(), defaults, SystemClock::shared(), m_scheduler,
                           QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek()},
        now);
    LocalCalendarStore* calendar = store.get();
    auto* zones = new SystemTimeZoneWatcher(QStringLiteral("/etc"), calendar);
    QObject::connect(zones, &SystemTimeZoneWatcher::changed, calendar, &LocalCalendarStore::timeZoneDidChange);
    refreshOnActivation(calendar);
    return store;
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
                                                [] { return std::make_unique<HistoryDatabase>(); },
                                                RecorderSpeech{std::make_shared<PocketsphinxSpeechFramework>(),
                                                               QLocale::system().name()});
}

std::unique_ptr<MediaStore> KorvelStoreFactory::makeMedia()
{
    // The spectrum store keeps its captures, and so the tap provider, until they are torn down.
    auto taps = std::make_shared<PulseSystemAudioTapProvider>();
    auto spectrum = std::make_unique<MediaSpectrumStore>([taps]() -> std::unique_ptr<MediaSpectrumCapture> {
        return std::make_unique<SystemAudioSpectrumCapture>(*taps);
    });
    auto connection = std::make_unique<SystemMediaConnection>(
        MediaHelperLaunch::besideExecutable(QCoreApplication::applicationDirPath()), m_scheduler);
    return std::make_unique<SystemMediaStore>(std::move(connection), std::move(spectrum), SystemClock::shared(),
                                              m_scheduler);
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
