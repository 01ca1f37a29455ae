/*
 * Puts the platform backends together and owns them for as long as the application uses them.
 * `forThisComputer` picks the concrete backends and passes them to the constructor, which fills
 * gaps with neutral ones and creates the remaining services itself. Updaters are the exception:
 * each is built on request and belongs to the caller.
 */
#include "App/PlatformServices.h"

#include "App/Feedback/KorvelFeedback.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DesktopInput/X11GlobalHotKeys.h"
#include "Platform/DisplayServer/QtDisplayServer.h"
#include "Platform/DragPasteboard/X11DragPasteboard.h"
#include "Platform/HapticPerformer.h"
#include "Platform/ProcRunningApplications.h"
#include "Platform/PulseAudio/PulseAudioInputClients.h"
#include "Platform/SessionPresence/LogindSessionPresence.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "Core/Clock.h"
#include "Platform/Updater/FeedUpdater.h"
#include "Platform/WindowBlur/KWinBackgroundBlur.h"

namespace korvel {

// Sound and haptics have no fallback and must not be null, because the feedback object is built
// from them. It uses the members, since the parameters have already been moved from. `m_feedback`
// is declared last, so it is created after both and destroyed before them.
PlatformServices::PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics,
                                   std::unique_ptr<BackgroundBlur> blur, std::unique_ptr<DisplayServer> display,
                                   std::unique_ptr<SessionPresence> presence,
                                   std::unique_ptr<DragPasteboard> dragPasteboard)
    : m_sound(std::move(sound)), m_haptics(std::move(haptics)),
      m_blur(blur ? std::move(blur) : std::make_unique<NoBackgroundBlur>()),
      m_display(display ? std::move(display) : std::make_unique<QtDisplayServer>()),
      m_presence(presence ? std::move(presence) : std::make_unique<NoSessionPresence>()),
      m_hotKeys(std::make_unique<X11GlobalHotKeys>()),
      m_windows(std::make_unique<X11DesktopWindows>()),
      m_links(std::make_unique<DesktopLinkOpener>()),
      m_dragPasteboard(dragPasteboard ? std::move(dragPasteboard) : std::make_unique<NoDragPasteboard>()),
      m_inputClients(std::make_unique<PulseAudioInputClients>()),
      m_applications(std::make_unique<ProcRunningApplications>()),
      m_feedback(std::make_unique<KorvelFeedback>(*m_sound, *m_haptics))
{
}

// Defined here because the header only forward-declares some of the owned types, and `unique_ptr`
// needs them complete to delete them.
PlatformServices::~PlatformServices() = default;

std::unique_ptr<Updater> PlatformServices::makeUpdater(UserDefaults& defaults, UpdatePrompt& prompt,
                                                       std::function<void(const QString& launchPath)> relaunch) const
{
    return std::make_unique<FeedUpdater>(defaults, FeedUpdaterSetup::forThisCopy(std::move(relaunch)), prompt,
                                         SystemClock::shared());
}

std::unique_ptr<PlatformServices> PlatformServices::forThisComputer()
{
    // A null display server or drag pasteboard would be replaced by the constructor with
    // `QtDisplayServer` or `NoDragPasteboard`.
    return std::make_unique<PlatformServices>(std::make_unique<PulseSoundOutput>(),
                                              std::make_unique<NoHapticPerformer>(),
                                              std::make_unique<KWinBackgroundBlur>(), displayServerForThisSession(),
                                              std::make_unique<LogindSessionPresence>(),
                                              X11DragPasteboard::open());
}

} // namespace korvel
