#pragma once
// The platform backends of the running application, chosen once where it is put together;
// everything below receives the interfaces from here and never picks a backend itself.

#include "Platform/AudioCapture/AudioInputClients.h"
#include "Platform/DesktopInput/DesktopWindows.h"
#include "Platform/DesktopInput/GlobalHotKeys.h"
#include "Platform/DisplayServer/DisplayServer.h"
#include "Platform/LinkOpener/LinkOpener.h"
#include "Platform/RunningApplications.h"
#include "Platform/DragPasteboard/DragPasteboard.h"
#include "Platform/SessionPresence/SessionPresence.h"
#include "Platform/WindowBlur/BackgroundBlur.h"

#include <functional>
#include <memory>

namespace korvel {

class HapticPerformer;
class KorvelFeedback;
class SoundOutput;
class Updater;
class UpdatePrompt;
class UserDefaults;

class PlatformServices {
public:
    // Without a blur backend, windows get no blur behind their glass; without a display
    // server, Qt's view of the screens serves; without session presence, nothing is reported.
    PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics,
                     std::unique_ptr<BackgroundBlur> blur = nullptr, std::unique_ptr<DisplayServer> display = nullptr,
                     std::unique_ptr<SessionPresence> presence = nullptr,
                     std::unique_ptr<DragPasteboard> dragPasteboard = nullptr);
    ~PlatformServices();

    // This computer's backends: sound through PulseAudio, no haptic device, blur behind the
    // rail's glass through the X11 compositor's blur region, the pointer, screens and input
    // regions through X11, presence through logind and the screen saver on D-Bus, and the
    // drag pasteboard through X11's "XdndSelection".
    static std::unique_ptr<PlatformServices> forThisComputer();

    SoundOutput& sound() const { return *m_sound; }
    HapticPerformer& haptics() const { return *m_haptics; }
    BackgroundBlur& backgroundBlur() const { return *m_blur; }
    DisplayServer& displayServer() const { return *m_display; }
    SessionPresence& sessionPresence() const { return *m_presence; }
    // Hot keys, the other applications' windows and the paste key, on X11; without a display
    // they grab and send nothing.
    GlobalHotKeys& globalHotKeys() const { return *m_hotKeys; }
    DesktopWindows& desktopWindows() const { return *m_windows; }
    LinkOpener& linkOpener() const { return *m_links; }
    DragPasteboard& dragPasteboard() const { return *m_dragPasteboard; }
    // The applications recording from a microphone, through PulseAudio, and the running
    // applications read from /proc: what call detection watches.
    AudioInputClients& audioInputClients() const { return *m_inputClients; }
    RunningApplications& runningApplications() const { return *m_applications; }
    // The updater of the signed feed, keeping its settings in `defaults`, showing its answers
    // through `prompt` and relaunching through `relaunch` (the path to start once Korvel ended).
    std::unique_ptr<Updater> makeUpdater(UserDefaults& defaults, UpdatePrompt& prompt,
                                         std::function<void(const QString& launchPath)> relaunch) const;
    // Chimes and haptics of the rail, played through the backends above.
    KorvelFeedback& feedback() const { return *m_feedback; }

private:
    std::unique_ptr<SoundOutput> m_sound;
    std::unique_ptr<HapticPerformer> m_haptics;
    std::unique_ptr<BackgroundBlur> m_blur;
    std::unique_ptr<DisplayServer> m_display;
    std::unique_ptr<SessionPresence> m_presence;
    std::unique_ptr<GlobalHotKeys> m_hotKeys;
    std::unique_ptr<DesktopWindows> m_windows;
    std::unique_ptr<LinkOpener> m_links;
    std::unique_ptr<DragPasteboard> m_dragPasteboard;
    std::unique_ptr<AudioInputClients> m_inputClients;
    std::unique_ptr<RunningApplications> m_applications;
    std::unique_ptr<KorvelFeedback> m_feedback;
};

} // namespace korvel
