/*
 * Picks the concrete Linux backends and owns them for the life of the application. The constructor
 * takes the replaceable ones as arguments, fills in defaults for some that are null and builds the
 * others itself, with the PulseAudio ones on a single connection. forThisComputer() supplies the
 * real arguments and then adds the reduced-motion setting. Getters return the one object held
 * here, whereas the make functions return a new one per call that belongs to the caller.
 */
#include "App/Composition/PlatformServices.h"

#include "Core/Clock.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirTodoSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "Platform/Clipboard/QtClipboardReader.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DesktopInput/X11GlobalHotKeys.h"
#include "Platform/DesktopSettings/PortalReducedMotion.h"
#include "Platform/DisplayServer/QtDisplayServer.h"
#include "Platform/DragPasteboard/X11DragPasteboard.h"
#include "Platform/Email/PortalEmailComposer.h"
#include "Platform/FileChooser/DialogFolderChooser.h"
#include "Platform/FileChooser/DialogSaveFileChooser.h"
#include "Platform/HapticPerformer.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/LanguageIdentification/Cld2LanguageIdentifier.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "Platform/LinkOpener/DesktopLinkOpener.h"
#include "Platform/Logind/LogindSystemSleep.h"
#include "Platform/ProcRunningApplications.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "Platform/SessionPresence/LogindSessionPresence.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Platform/StandardLocations.h"
#include "Platform/Thumbnailer/FreedesktopThumbnailer.h"
#include "Platform/Updater/FeedUpdater.h"
#include "Platform/WindowBlur/KWinBackgroundBlur.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "Shared/Feedback/KorvelFeedback.h"

namespace korvel {

// `sound` and `haptics` have no default and must not be null, as the feedback is built on both.
// The initialisers rely on the order in which the class declares its members: the links come
// before the mail composer, the connection before its users, and capture and playback before the
// voice audio built on them. Moving a member up could dereference a pointer that is not set yet.
// Destruction runs in reverse, so users go before what they refer to.
PlatformServices::PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics,
                                   std::unique_ptr<BackgroundBlur> blur, std::unique_ptr<DisplayServer> display,
                                   std::unique_ptr<SessionPresence> presence,
                                   std::unique_ptr<DragPasteboard> dragPasteboard,
                                   std::shared_ptr<PulseConnection> pulse)
    : m_sound(std::move(sound)), m_haptics(std::move(haptics)),
      m_blur(blur ? std::move(blur) : std::make_unique<NoBackgroundBlur>()),
      m_display(display ? std::move(display) : std::make_unique<QtDisplayServer>()),
      m_presence(presence ? std::move(presence) : std::make_unique<NoSessionPresence>()),
      m_hotKeys(std::make_unique<X11GlobalHotKeys>()),
      m_windows(std::make_unique<X11DesktopWindows>()),
      m_links(std::make_unique<DesktopLinkOpener>()),
      m_dragPasteboard(dragPasteboard ? std::move(dragPasteboard) : std::make_unique<NoDragPasteboard>()),
      m_pulse(pulse ? std::move(pulse) : std::make_shared<PulseConnection>()),
      m_inputClients(std::make_unique<PulseAudioInputClients>(m_pulse)),
      m_applications(std::make_unique<ProcRunningApplications>()),
      m_capture(std::make_unique<PulseAudioCaptureSystem>(m_pulse)),
      m_playback(std::make_shared<PulseAudioPlaybackOutput>(m_pulse)),
      m_voiceAudio(std::make_shared<PulseVoiceAudio>(*m_capture, *m_playback)),
      m_taps(std::make_unique<PulseSystemAudioTapProvider>(m_pulse)),
      m_clipboardReader(std::make_unique<QtClipboardReader>()),
      m_clipboardWriter(std::make_shared<QtClipboardWriter>()),
      m_speech(std::make_shared<PocketsphinxSpeechFramework>()),
      m_languages(std::make_shared<Cld2LanguageIdentifier>()),
      m_languageModel(std::make_shared<HttpLanguageModelClient>()),
      m_email(std::make_unique<PortalEmailComposer>(*m_links)),
      m_saveFile(std::make_unique<DialogSaveFileChooser>()),
      m_feedback(std::make_unique<KorvelFeedback>(*m_sound, *m_haptics))
{
}

// Defined here because the header only declares many of the member types, and unique_ptr needs the
// complete type to delete its object.
PlatformServices::~PlatformServices() = default;

// Out of line because the header only declares QtClipboardReader; turning it into a
// ClipboardReader reference needs the full class.
ClipboardReader& PlatformServices::clipboardReader() const { return *m_clipboardReader; }

std::unique_ptr<FolderChooser> PlatformServices::makeFolderChooser() const
{
    return std::make_unique<DialogFolderChooser>();
}

std::unique_ptr<CalendarSource> PlatformServices::makeCalendarSource() const
{
    return std::make_unique<VdirCalendarSource>();
}

std::unique_ptr<CalendarFolderWatch> PlatformServices::makeCalendarFolderWatch(const QString& threadName) const
{
    // Each call makes a separate watch, and the name tells them apart: the store factory asks for
    // one each for the reminders, the calendar and the recording schedule.
    return std::make_unique<VdirWatchThread>(threadName);
}

std::unique_ptr<TodoSource> PlatformServices::makeTodoSource() const
{
    return std::make_unique<VdirTodoSource>();
}

std::unique_ptr<SystemSleep> PlatformServices::makeSystemSleep() const
{
    // Each owner gets its own object; the calendar store and the meeting capture, for example, do
    // not share one.
    return std::make_unique<LogindSystemSleep>();
}

std::unique_ptr<Thumbnailer> PlatformServices::makeThumbnailer() const
{
    return std::make_unique<FreedesktopThumbnailer>();
}

std::unique_ptr<Updater> PlatformServices::makeUpdater(UserDefaults& defaults, UpdatePrompt& prompt,
                                                       std::function<void(const QString& launchPath)> relaunch) const
{
    // The defaults and the prompt are passed by reference, so the caller has to keep both alive as
    // long as the updater. `relaunch` is moved into the setup.
    return std::make_unique<FeedUpdater>(defaults, FeedUpdaterSetup::forThisCopy(std::move(relaunch)), prompt,
                                         SystemClock::shared());
}

std::unique_ptr<UserDefaults> PlatformServices::standardUserDefaults()
{
    return std::make_unique<JsonFileUserDefaults>(userDefaultsFilePath());
}

std::unique_ptr<PlatformServices> PlatformServices::forThisComputer()
{
    // Made here because the sound output needs the connection before the services exist. The same
    // pointer is passed again as the last argument; without it the constructor would make a second
    // connection for the other audio backends.
    auto pulse = std::make_shared<PulseConnection>();
    // Should displayServerForThisSession() or X11DragPasteboard::open() give null, the constructor
    // puts QtDisplayServer or NoDragPasteboard in its place.
    auto services = std::make_unique<PlatformServices>(std::make_unique<PulseSoundOutput>(pulse),
                                                       std::make_unique<NoHapticPerformer>(),
                                                       std::make_unique<KWinBackgroundBlur>(),
                                                       displayServerForThisSession(),
                                                       std::make_unique<LogindSessionPresence>(),
                                                       X11DragPasteboard::open(), pulse);
    // Set after construction because the constructor takes no such argument; services built
    // directly through it leave this pointer null.
    services->m_reducedMotion = std::make_unique<PortalReducedMotion>();
    // Connected before start(), so that a value reported while starting is not missed. The lambda
    // captures nothing, so it cannot outlive anything it uses.
    QObject::connect(services->m_reducedMotion.get(), &PortalReducedMotion::changed,
                     [](bool reduced) { setSystemReducesMotion(reduced); });
    services->m_reducedMotion->start();
    return services;
}

} // namespace korvel
