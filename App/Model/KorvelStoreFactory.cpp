/*
 * Assembles the stores from their platform parts: sound server, speech, clipboard, calendar
 * folder, links and language model. Much of the work is about lifetimes: parts that a store takes
 * by reference are kept alive either by a shared bundle or by becoming a QObject child of the
 * store. The language model client and the link opener are made once and shared by their users. A
 * UserDefaults passed in is kept by reference in several closures, so it must outlive what is made
 * from it.
 */
#include "App/Model/KorvelStoreFactory.h"

#include "App/Feedback/KorvelFeedback.h"
#include "App/Model/KorvelActivitySettings.h"
#include "App/Model/KorvelModel.h"
#include "App/Preferences/KorvelPreferences.h"
#include "Core/KorvelError.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingSpeakerEngineSetting.h"
#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Detail/MeetingDetailServices.h"
#include "Meetings/Detail/MeetingNotesAvailability.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptController.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Scheduling/ScheduledRecordingController.h"
#include "Meetings/Store/MeetingLibraryStore.h"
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
#include "Platform/Email/EmailComposer.h"
#include "Platform/FileChooser/SaveFileChooser.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "Platform/Logind/LogindSystemSleep.h"
#include "Platform/SessionPresence/LogindSessionPresence.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Platform/StandardLocations.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Platform/SystemTimeZoneWatcher.h"
#include "App/Rail/Activity/DockActivityModel.h"
#include "Storage/HistoryDatabase.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>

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
    // Without a QGuiApplication, as in a process with a plain QCoreApplication, nothing is
    // connected. The store is the connection's context, so the connection ends when the store is
    // destroyed.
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
    // The plain pointer stays valid after `store` is returned, because moving a unique_ptr does
    // not move the object. The watcher gets the calendar as its parent and needs no other owner.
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
        // Order matters: `audio` refers to the other two, so it is declared last, built last and
        // destroyed first.
        PulseAudioCaptureSystem capture;
        PulseAudioPlaybackOutput output;
        PulseVoiceAudio audio{capture, output};
    };
    auto backends = std::make_shared<PulseBackends>();
    QString recordingsDirectory; // none reports the folder as unavailable
    // A failure to find the support folder leaves the path empty instead of passing the error on,
    // so the recorder is still made.
    try {
        recordingsDirectory = applicationSupportDirectory() + QStringLiteral("/Recordings");
    } catch (const KorvelError&) {
    }
    // The shared pointer points at `audio` but shares ownership of the whole bundle, so the
    // connections stay until the last holder of the audio lets go.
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
    // The closure holds `taps` by value because each capture receives a bare reference to the
    // provider; the provider thus lives at least as long as the closure.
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
    // The store takes the reader by reference, so the reader becomes its child below. Children are
    // deleted in the QObject destructor, after the store's own destructor and members, so the
    // reference holds through teardown.
    auto* reader = new QtClipboardReader;
    auto store = std::make_unique<ClipboardHistoryStore>(*reader, writer, ClipboardHistoryStore::Environment{});
    reader->setParent(store.get());
    return store;
}

std::unique_ptr<MeetingStore> KorvelStoreFactory::makeMeetings(UserDefaults& defaults, RemindersStore& reminders)
{
    // The capture's sound server connection and sleep watch live as long as the capture.
    struct CaptureBackends {
        PulseAudioCaptureSystem audio;
        LogindSystemSleep sleep;
        MeetingAudioCapture capture{audio, sleep};
    };
    // Shared by the capture control, the live transcript closure and each attachment that closure
    // makes; the bundle goes when the last of them is gone.
    auto backends = std::make_shared<CaptureBackends>();
    // The same analyzer goes to the meeting store and, further down, to the speaker engine
    // setting, so the setting acts on the analyzer that the store uses.
    auto analyzer = std::make_shared<MeetingAnalyzer>(std::make_shared<PocketsphinxSpeechFramework>(), languageModel());
    QString directory;
    // Unlike the recorder, the meeting store gets a path even when the lookup fails: the plain
    // support path with /Meetings added.
    try {
        directory = meetingStoreLibraryDirectory(QGuiApplication::desktopFileName());
    } catch (const KorvelError&) {
        directory = applicationSupportPath() + QStringLiteral("/Meetings"); // the load reports the folder
    }
    auto store = std::make_unique<MeetingLibraryStore>(MeetingStoreParts{
        .capture = std::make_unique<MeetingAudioCaptureControl>(backends->capture, backends),
        .analyzer = std::make_unique<MeetingAnalyzerService>(analyzer),
        .directory = directory,
        .clock = SystemClock::shared(),
        .scheduler = m_scheduler,
        .makeLive =
            [backends, &defaults](MeetingCaptureControl&, MeetingLiveTranscript::Publish publish) {
                // Each call makes a controller with its own speech framework, which that
                // controller's transcriber runs then share.
                auto speech = std::make_shared<PocketsphinxSpeechFramework>();
                return std::make_unique<MeetingLiveTranscriptController>(
                    defaults, std::make_shared<MeetingAudioCaptureAttachment>(backends->capture, backends),
                    [speech](MeetingLiveTranscriber::Update update) {
                        return std::make_shared<MeetingLiveTranscriberRun>(speech, std::move(update));
                    },
                    std::move(publish));
            },
        .openLink = [links = &linkOpener()](const QUrl& url) { return links->open(url, LinkOrigin::outside); },
        .defaults = &defaults,
        .reminders = &reminders,
        .playbackOutput = std::make_shared<PulseAudioPlaybackOutput>(),
    });
    // Owned by the store, its parent, so m_speakerEngine is valid while that store lives; another
    // makeMeetings() call replaces it with the new store's setting.
    m_speakerEngine = new MeetingSpeakerEngineSetting(defaults, analyzer, builtInSpeakerNetwork(), store.get());
    return store;
}

std::unique_ptr<MeetingRecordingPreferences> KorvelStoreFactory::makeMeetingRecording(UserDefaults& defaults)
{
    return std::make_unique<MeetingRecordingPreferences>(defaults);
}

// Gives the controller its own calendar source, apart from the agenda's, and a list of triggers
// that ask it to reload: a changed calendar folder, the wake trigger and the application becoming
// active.
std::unique_ptr<MeetingScheduledRecordingController>
KorvelStoreFactory::makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences)
{
    UserDefaults& defaults = preferences.userDefaults();
    auto loader = std::make_shared<CalendarScheduledEventLoader>(
        std::make_unique<VdirCalendarSource>(),
        [&defaults](CalendarSource& source) { applyCalendarSettings(defaults, source); },
        QTimeZone::systemTimeZone());
    // The calendar folder, wake, screens and session: sources that live with the controller.
    auto* sources = new QObject;
    auto* folder = new VdirWatcher(sources);
    // Reads the stored folder at each call, so the same closure serves the first watch and later
    // changes. With no folder stored, watch() gets an empty path.
    auto watchFolder = [folder, &defaults] {
        folder->watch(defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString()));
    };
    watchFolder();
    // Other keys are ignored, so an unrelated setting does not restart the watch. `folder` is the
    // context: the connection ends with it.
    QObject::connect(&defaults, &UserDefaults::changed, folder, [watchFolder](const QString& key) {
        if (key == QLatin1String(kCalendarFolderKey))
            watchFolder();
    });
    auto* presence = new LogindSessionPresence(false, sources);
    // A trigger is called with a receiver and a reload function and returns the connection it
    // makes, so the controller can be wired up once it exists.
    std::vector<ScheduledRecordingController::Trigger> triggers{
        [folder](QObject* receiver, std::function<void()> reload) {
            return QObject::connect(folder, &VdirWatcher::changed, receiver, reload);
        },
        ScheduledRecordingController::wakeTrigger(*presence, sources)};
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        triggers.push_back([application](QObject* receiver, std::function<void()> reload) {
            return QObject::connect(application, &QGuiApplication::applicationStateChanged, receiver,
                                    [reload](Qt::ApplicationState state) {
                                        if (state == Qt::ApplicationActive)
                                            reload();
                                    });
        });
    }
    auto controller = std::make_unique<ScheduledRecordingController>(ScheduledRecordingController::Parts{
        meetings, preferences, std::move(loader), SystemClock::shared(), m_scheduler, std::move(triggers)});
    // Until here nothing owns `sources`; as the controller's child it is deleted with it, and the
    // raw `folder` pointer in the first trigger stays valid for that long.
    sources->setParent(controller.get());
    return controller;
}

std::shared_ptr<LanguageModelClient> KorvelStoreFactory::languageModel()
{
    // Made on first use; the analyzer, the notes availability and KorvelModel::languageModel() all
    // get this one client.
    if (!m_languageModel)
        m_languageModel = std::make_shared<HttpLanguageModelClient>();
    return m_languageModel;
}

LinkOpener& KorvelStoreFactory::linkOpener()
{
    if (!m_links)
        m_links = std::make_shared<DesktopLinkOpener>();
    return *m_links;
}

std::unique_ptr<MeetingNotesAvailability> KorvelStoreFactory::makeMeetingNotesAvailability()
{
    // The client lives as long as the availability, which owns it; the opener is the factory's.
    struct Backends : QObject {
        explicit Backends(std::shared_ptr<LanguageModelClient> model) : client(std::move(model)) {}
        std::shared_ptr<LanguageModelClient> client;
    };
    // The availability takes the client by reference, so the bundle holds a share of it. As a
    // child, the bundle is deleted after the availability's own destructor has run.
    auto* backends = new Backends(languageModel());
    auto availability = std::make_unique<LocalModelNotesAvailability>(*backends->client, linkOpener(), nullptr);
    backends->setParent(availability.get());
    return availability;
}

std::unique_ptr<MeetingDetailServices> KorvelStoreFactory::makeMeetingDetailServices()
{
    // The backends live as long as the services, which own them; the mail composer's mailto
    // fallback goes through the factory's link opener.
    struct Backends : QObject {
        explicit Backends(LinkOpener& links) : email(links) {}
        QtClipboardWriter clipboard;
        PortalEmailComposer email;
        DialogSaveFileChooser saveFile;
    };
    auto* backends = new Backends(linkOpener());
    auto services = std::make_unique<MeetingDetailServices>(backends->clipboard, backends->email, backends->saveFile);
    backends->setParent(services.get());
    return services;
}

std::unique_ptr<DockActivity> KorvelStoreFactory::makeActivity(KorvelModel& model)
{
    const KorvelPreferences& preferences = model.preferences();
    std::function<void()> chime;
    if (m_feedback) {
        // Chime and volume are read when the sound plays, so a changed setting applies to the next
        // one. The preferences are held by reference and must outlive the activity, as they do in
        // KorvelModel. Without feedback the function stays empty.
        chime = [feedback = m_feedback, &preferences] {
            feedback->play(preferences.values().meetingChime, preferences.values().meetingVolume);
        };
    }
    // Dereferences the model's stores, so the seven used here must exist already; KorvelModel
    // calls this near the end of its constructor, before the model is fully built.
    return std::make_unique<DockActivityModel>(
        DockActivityStores{model.calendar(), model.recorder(), model.meetings(), model.media(), model.tray(),
                           model.clipboard(), &model.reminders()},
        std::make_unique<KorvelActivitySettings>(preferences), std::move(chime),
        std::make_unique<ReminderAlertState>(model.defaults(), model.clock().now()), model.clock(), m_scheduler);
}

} // namespace korvel
