/*
 * Builds the application's stores from one shared set of platform services. Devices such as the
 * clipboard writer, the speech framework and the audio capture are borrowed or shared, while
 * helpers such as calendar sources, folder watches and choosers are made anew for the store that
 * receives them. Signals are wired here too, with the store as receiver or with an object that the
 * finished controller owns, so a connection ends with what it feeds. makeMeetings also leaves the
 * speaker engine setting behind, and meetingSpeakerEngine() has nothing to return before that.
 */
#include "App/Composition/KorvelStoreFactory.h"

#include "App/Composition/PlatformServices.h"
#include "App/Rail/Activity/DockActivityModel.h"
#include "Core/KorvelError.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingSpeakerEngineSetting.h"
#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptController.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Scheduling/ScheduledRecordingController.h"
#include "Meetings/Store/MeetingHub.h"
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
#include "Platform/AacAudio/VoiceAudio.h"
#include "Platform/AudioCapture/SystemAudioTap.h"
#include "Platform/Calendar/CalendarFolderWatch.h"
#include "Platform/Calendar/CalendarSource.h"
#include "Platform/Calendar/TodoSource.h"
#include "Platform/Clipboard/ClipboardReader.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Email/EmailComposer.h"
#include "Platform/FileChooser/SaveFileChooser.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "Platform/StandardLocations.h"
#include "Platform/SystemSleep/SystemSleep.h"
#include "Platform/SystemTimeZoneWatcher.h"
#include "Platform/Thumbnailer/Thumbnailer.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "Storage/HistoryDatabase.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>

namespace korvel {

// The services are kept by reference and the base class gets the address of their feedback, so
// they have to outlive the factory.
KorvelStoreFactory::KorvelStoreFactory(PlatformServices& services, Scheduler& scheduler)
    : StoreFactory(&services.feedback(), scheduler), m_services(services)
{
}

std::unique_ptr<CalculatorStore> KorvelStoreFactory::makeCalculator()
{
    // This is a shared pointer to the one clipboard writer of the services, the same object that
    // the notes, recorder and file tray stores get.
    return std::make_unique<CalculatorStoreModel>(m_services.clipboardWriter());
}

std::unique_ptr<NotesStore> KorvelStoreFactory::makeNotes()
{
    return std::make_unique<NotesStore>(std::nullopt, m_services.clipboardWriter());
}

namespace {

// Refreshes `store` whenever the application becomes active.
template <typename Store>
void refreshOnActivation(Store* store)
{
    // The cast gives null when there is no application object or it is a plain QCoreApplication;
    // the store then goes without activation refreshes.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The signal fires on every change of state and carries the new one, so telling activation
        // from the rest is up to the store's slot. With the store as the receiver, Qt drops the
        // connection when the store is destroyed.
        QObject::connect(application, &QGuiApplication::applicationStateChanged, store,
                         &Store::applicationStateChanged);
    }
}

} // namespace

std::unique_ptr<RemindersStore> KorvelStoreFactory::makeReminders(UserDefaults& defaults)
{
    // The chooser, the to-do source and the watch are made for this store alone and move into it;
    // the defaults are shared. The string becomes the name of the watch's thread.
    auto store = std::make_unique<LocalRemindersStore>(
        RemindersStoreParts{defaults, m_services.makeFolderChooser(), m_services.makeTodoSource(),
                            m_services.makeCalendarFolderWatch(QStringLiteral("Reminders watch"))});
    // Has to happen while the pointer still has its concrete type, because the template takes the
    // address of that class's slot. Returning moves the ownership and not the object, so the
    // connection stays valid.
    refreshOnActivation(store.get());
    return store;
}

std::unique_ptr<CalendarStore> KorvelStoreFactory::makeCalendar(UserDefaults& defaults, ReferenceDate now)
{
    // The time zone given here is only the starting value, since the watcher below delivers later
    // ones. QLocale() is the application's default locale, so one set earlier with
    // QLocale::setDefault decides the first weekday.
    auto store = std::make_unique<LocalCalendarStore>(
        CalendarStoreParts{m_services.makeCalendarSource(),
                           m_services.makeCalendarFolderWatch(QStringLiteral("Calendar watch")),
                           m_services.makeFolderChooser(),
                           m_services.makeSystemSleep(), defaults, SystemClock::shared(), scheduler(),
                           QTimeZone::systemTimeZone(), QLocale().firstDayOfWeek()},
        now);
    LocalCalendarStore* calendar = store.get();
    // The watcher is a child of the calendar store, which deletes it, so no owner is needed here.
    auto* zones = new SystemTimeZoneWatcher(QStringLiteral("/etc"), calendar);
    QObject::connect(zones, &SystemTimeZoneWatcher::changed, calendar, &LocalCalendarStore::setTimeZone);
    refreshOnActivation(calendar);
    return store;
}

std::unique_ptr<RecorderStore> KorvelStoreFactory::makeRecorder()
{
    QString recordingsDirectory; // none reports the folder as unavailable
    try {
        // When applicationSupportDirectory() throws, the assignment never happens: the string
        // stays null and the recorder is still made. With a support folder of /a/b the result is
        // /a/b/Recordings.
        recordingsDirectory = applicationSupportDirectory() + QStringLiteral("/Recordings");
    } catch (const KorvelError&) {
    }
    // The database comes as a factory, so none is constructed here; the store calls it when it
    // wants one. The speech locale is the system's, in the form en_US, and not the application's
    // default locale.
    auto store = std::make_unique<VoiceRecorderStore>(m_services.voiceAudio(), recordingsDirectory,
                                                      [] { return std::make_unique<HistoryDatabase>(); },
                                                      RecorderSpeech{m_services.speech(), QLocale::system().name()});
    store->setClipboard(m_services.clipboardWriter());
    return store;
}

std::unique_ptr<MediaStore> KorvelStoreFactory::makeMedia()
{
    // A capture is made when the store calls this lambda, not when makeMedia runs. The tap
    // provider is captured as a plain pointer and stays owned by the services, which therefore
    // have to outlive the media store.
    auto spectrum = std::make_unique<MediaSpectrumStore>([taps = &m_services.systemAudioTaps()]()
                                                             -> std::unique_ptr<MediaSpectrumCapture> {
        return std::make_unique<SystemAudioSpectrumCapture>(*taps);
    });
    // The helper is looked up from the directory of the running executable, so the working
    // directory at launch plays no part.
    auto connection = std::make_unique<SystemMediaConnection>(
        MediaHelperLaunch::besideExecutable(QCoreApplication::applicationDirPath()), scheduler());
    return std::make_unique<SystemMediaStore>(std::move(connection), std::move(spectrum), SystemClock::shared(),
                                              scheduler());
}

std::unique_ptr<FileTrayStore> KorvelStoreFactory::makeFileTray()
{
    auto store = std::make_unique<FileTrayDocumentStore>();
    // The store is constructed without backends, so this call has to come before it is handed out.
    // The link opener is borrowed from the services, while the thumbnailer is new and passes to
    // the store.
    store->useBackends(m_services.clipboardWriter(), &m_services.linkOpener(), m_services.makeThumbnailer());
    return store;
}

std::unique_ptr<ClipboardStore> KorvelStoreFactory::makeClipboard()
{
    // The store gets a plain reference to the writer and no share in its ownership. The shared
    // pointer returned here is a temporary; the writer lives on through the services' own pointer.
    return std::make_unique<ClipboardHistoryStore>(m_services.clipboardReader(), *m_services.clipboardWriter(),
                                                   ClipboardHistoryStore::Environment{});
}

std::unique_ptr<MeetingStore> KorvelStoreFactory::makeMeetings(UserDefaults& defaults, RemindersStore& reminders)
{
    // The capture's sleep watch lives as long as the capture.
    struct CaptureBackends {
        // `systemSleep` must not be null, because it is dereferenced to build the capture. The
        // parameter is empty once it has been moved, so the capture is given *sleep instead.
        CaptureBackends(AudioCaptureSystem& audio, std::unique_ptr<SystemSleep> systemSleep)
            : sleep(std::move(systemSleep)), capture(audio, *sleep)
        {
        }
        // Declared before `capture` on purpose: members are initialised in declaration order and
        // destroyed in reverse, so the sleep watch is there before the capture is built on it and
        // goes after it.
        std::unique_ptr<SystemSleep> sleep;
        MeetingAudioCapture capture;
    };
    auto backends = std::make_shared<CaptureBackends>(m_services.audioCapture(), m_services.makeSystemSleep());
    // Shared by two users: the analyzer service inside the store and the speaker engine setting
    // made at the end. Both have to work on the same analyzer for the setting to reach the store's
    // analysis.
    auto analyzer = std::make_shared<MeetingAnalyzer>(m_services.speech(), languageModel());
    QString directory;
    try {
        // A KorvelError here does not stop the store from being made; it is built on the path put
        // together in the handler instead.
        directory = meetingStoreLibraryDirectory(QGuiApplication::desktopFileName());
    } catch (const KorvelError&) {
        directory = applicationSupportPath() + QStringLiteral("/Meetings"); // the load reports the folder
    }
    // `.capture` is an aliasing shared pointer: it points at the inner capture but counts
    // references on `backends`, so the sleep watch stays alive with it after this function
    // returns. The defaults and the reminders store are passed by address or captured by
    // reference, so both have to outlive the meeting store.
    auto store = std::make_unique<MeetingHub>(MeetingStoreParts{
        .capture = std::shared_ptr<MeetingCaptureControl>(backends, &backends->capture),
        .analyzer = std::make_unique<MeetingAnalyzerService>(analyzer),
        .directory = directory,
        .clock = SystemClock::shared(),
        .scheduler = scheduler(),
        .makeLive =
            [&defaults, speech = m_services.speech()](std::shared_ptr<MeetingCaptureControl> capture,
                                                      MeetingLiveTranscript::Publish publish) {
                // Runs once per live transcript the store asks for. The capture comes from the
                // store at that moment, so this lambda does not hold one itself and creates no
                // ownership cycle.
                return std::make_unique<MeetingLiveTranscriptController>(
                    defaults, std::move(capture),
                    [speech](MeetingLiveTranscriber::Update update) {
                        // Each call makes a new run on the same speech framework, which the
                        // captured shared pointer keeps alive.
                        return std::make_shared<MeetingLiveTranscriberRun>(speech, std::move(update));
                    },
                    std::move(publish));
            },
        .openLink = [links = &linkOpener()](const QUrl& url, std::function<void(LinkFailure)> failed) {
            // Whatever the URL, the link is opened as one of outside origin, and a failure is
            // reported to the callback that came with the request.
            return links->open(url, LinkOrigin::outside, std::move(failed));
        },
        .defaults = &defaults,
        .reminders = &reminders,
        .playbackOutput = m_services.audioPlayback(),
    });
    // The factory never deletes this object. The member is a QPointer, so it turns null when the
    // object is destroyed, and a further call of makeMeetings would make it point to the newer
    // setting.
    m_speakerEngine = new MeetingSpeakerEngineSetting(defaults, analyzer, builtInSpeakerNetwork(), store.get());
    return store;
}

std::unique_ptr<MeetingRecordingPreferences> KorvelStoreFactory::makeMeetingRecording(UserDefaults& defaults)
{
    return std::make_unique<MeetingRecordingPreferences>(defaults);
}

std::unique_ptr<MeetingScheduledRecordingController>
KorvelStoreFactory::makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences)
{
    // Taken from the preferences so that the schedule reads the same settings as the recording
    // options.
    UserDefaults& defaults = preferences.userDefaults();
    // The loader has a calendar source and a folder watch of its own, separate from those of the
    // calendar store. The callback carries the user's calendar settings over to that source.
    auto loader = std::make_shared<CalendarScheduledEventLoader>(
        m_services.makeCalendarSource(), m_services.makeCalendarFolderWatch(QStringLiteral("Schedule watch")),
        [&defaults](CalendarSource& source) { applyCalendarSettings(defaults, source); }, QTimeZone::systemTimeZone());
    // The calendar folder and the screens and session: sources that live with the controller.
    auto* sources = new QObject;
    // Holds the loader weakly, because this lambda is copied into a connection below. A strong
    // pointer there would keep the loader alive for as long as the connection exists.
    auto watchFolder = [loader = std::weak_ptr(loader), &defaults] {
        // Once the loader is gone, lock() gives null and the call does nothing.
        if (const auto watching = loader.lock())
            watching->watchFolder(defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString()));
    };
    // Sets the folder for the stored setting right away; the connection below covers later
    // changes.
    watchFolder();
    // The signal reports the key of any setting, so the others are filtered out. With `sources` as
    // the receiver, the connection ends when that object is deleted.
    QObject::connect(&defaults, &UserDefaults::changed, sources, [watchFolder](const QString& key) {
        if (key == QLatin1String(kCalendarFolderKey))
            watchFolder();
    });
    // A trigger connects one source of change to the `reload` it is given and returns the
    // connection, so the controller decides when to connect. `folder` points into the loader;
    // moving the shared pointer later does not move the loader, so the address stays good while
    // the controller holds it.
    std::vector<ScheduledRecordingController::Trigger> triggers{
        [folder = &loader->folderWatch()](QObject* receiver, std::function<void()> reload) {
            return QObject::connect(folder, &CalendarFolderWatch::changed, receiver, reload);
        },
        ScheduledRecordingController::wakeTrigger(m_services.sessionPresence(), sources)};
    // Without a QGuiApplication the controller works with just the folder and wake triggers.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        triggers.push_back([application](QObject* receiver, std::function<void()> reload) {
            return QObject::connect(application, &QGuiApplication::applicationStateChanged, receiver,
                                    [reload](Qt::ApplicationState state) {
                                        // Changes to inactive, hidden or suspended pass through
                                        // here too and must not cause a reload.
                                        if (state == Qt::ApplicationActive)
                                            reload();
                                    });
        });
    }
    // The move leaves `loader` null, so whatever needs it, such as the folder trigger above, has
    // to be set up before this.
    auto controller = std::make_unique<ScheduledRecordingController>(ScheduledRecordingController::Parts{
        meetings, preferences, std::move(loader), SystemClock::shared(), scheduler(), std::move(triggers)});
    // `sources` had to exist before the controller, for the connections above, and has no owner
    // until this line. As a child it is deleted after the controller's own members, so a settings
    // change in between can find the loader already gone, which the weak pointer allows for.
    sources->setParent(controller.get());
    return controller;
}

std::shared_ptr<LanguageModelClient> KorvelStoreFactory::languageModel() { return m_services.languageModel(); }

LinkOpener& KorvelStoreFactory::linkOpener() { return m_services.linkOpener(); }

std::unique_ptr<MeetingNotesAvailability> KorvelStoreFactory::makeMeetingNotesAvailability()
{
    // The language model client is passed as a reference taken from a temporary shared pointer; it
    // stays valid because the services hold the same client.
    return std::make_unique<LocalModelNotesAvailability>(*languageModel(), linkOpener(), nullptr);
}

std::unique_ptr<MeetingDetailServices> KorvelStoreFactory::makeMeetingDetailServices()
{
    // The clipboard writer, mail composer and save dialog are borrowed from the services, which
    // have to outlive the result.
    return std::make_unique<MeetingDetailServices>(*m_services.clipboardWriter(), m_services.emailComposer(),
                                                   m_services.saveFileChooser());
}

} // namespace korvel
