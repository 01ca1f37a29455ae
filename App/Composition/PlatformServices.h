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

class AudioCaptureSystem;
class AudioPlaybackOutput;
class CalendarFolderWatch;
class CalendarSource;
class ClipboardReader;
class ClipboardWriter;
class EmailComposer;
class FolderChooser;
class HapticPerformer;
class KorvelFeedback;
class LanguageIdentifier;
class LanguageModelClient;
class PortalReducedMotion;
class PulseConnection;
class QtClipboardReader;
class SaveFileChooser;
class SoundOutput;
class SpeechFramework;
class SystemAudioTapProvider;
class SystemSleep;
class Thumbnailer;
class TodoSource;
class Updater;
class UpdatePrompt;
class UserDefaults;
class VoiceAudio;

class PlatformServices {
public:
    // Without a blur backend, windows get no blur behind their glass; without a display
    // server, Qt's view of the screens serves; without session presence, nothing is reported.
    // The PulseAudio backends are built on `pulse`, a connection to the default server when
    // none is given.
    PlatformServices(std::unique_ptr<SoundOutput> sound, std::unique_ptr<HapticPerformer> haptics,
                     std::unique_ptr<BackgroundBlur> blur = nullptr, std::unique_ptr<DisplayServer> display = nullptr,
                     std::unique_ptr<SessionPresence> presence = nullptr,
                     std::unique_ptr<DragPasteboard> dragPasteboard = nullptr,
                     std::shared_ptr<PulseConnection> pulse = nullptr);
    ~PlatformServices();

    // This computer's backends: sound through PulseAudio on the one connection, no haptic device, blur behind the
    // rail's glass through the X11 compositor's blur region, the pointer, screens and input
    // regions through X11, presence through logind and the screen saver on D-Bus, and the
    // drag pasteboard through X11's "XdndSelection"; the desktop portal's reduce-motion setting
    // feeds the process-wide answer that views read.
    static std::unique_ptr<PlatformServices> forThisComputer();
    // The user's settings, in the JSON file of the account's config folder; made before the
    // services, since the language they hold applies first.
    static std::unique_ptr<UserDefaults> standardUserDefaults();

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
    // One PulseAudio capture system and playback output for the recorder and the meetings, the
    // recorder's voice audio on them, and the taps on what the computer plays (the spectrum).
    AudioCaptureSystem& audioCapture() const { return *m_capture; }
    std::shared_ptr<AudioPlaybackOutput> audioPlayback() const { return m_playback; }
    std::shared_ptr<VoiceAudio> voiceAudio() const { return m_voiceAudio; }
    SystemAudioTapProvider& systemAudioTaps() const { return *m_taps; }
    // The desktop clipboard: one reader for the history and the paste, one writer for all copies.
    ClipboardReader& clipboardReader() const;
    std::shared_ptr<ClipboardWriter> clipboardWriter() const { return m_clipboardWriter; }
    // Pocketsphinx for transcripts and live captions, CLD2 for a text's language, and the local
    // language model over HTTP for notes and answers.
    std::shared_ptr<SpeechFramework> speech() const { return m_speech; }
    std::shared_ptr<LanguageIdentifier> languageIdentifier() const { return m_languages; }
    std::shared_ptr<LanguageModelClient> languageModel() const { return m_languageModel; }
    // The portal's mail composer and the save dialog.
    EmailComposer& emailComposer() const { return *m_email; }
    SaveFileChooser& saveFileChooser() const { return *m_saveFile; }
    // Backends each owner keeps for itself; they hold no connection between calls: the folder
    // dialog, a vdir calendar folder reader, a watch of vdir folders on a thread named
    // `threadName`, the vdir to-do lists and logind's sleep signal and inhibitor.
    std::unique_ptr<FolderChooser> makeFolderChooser() const;
    std::unique_ptr<CalendarSource> makeCalendarSource() const;
    std::unique_ptr<CalendarFolderWatch> makeCalendarFolderWatch(const QString& threadName) const;
    std::unique_ptr<TodoSource> makeTodoSource() const;
    std::unique_ptr<SystemSleep> makeSystemSleep() const;
    // The desktop's thumbnail service, for the one thumbnail cache that keeps it.
    std::unique_ptr<Thumbnailer> makeThumbnailer() const;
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
    // The one PulseAudio connection of the input clients, the capture system, the playback, the
    // taps and, on this computer, the sounds.
    std::shared_ptr<PulseConnection> m_pulse;
    std::unique_ptr<AudioInputClients> m_inputClients;
    std::unique_ptr<RunningApplications> m_applications;
    std::unique_ptr<AudioCaptureSystem> m_capture;
    std::shared_ptr<AudioPlaybackOutput> m_playback;
    std::shared_ptr<VoiceAudio> m_voiceAudio;
    std::unique_ptr<SystemAudioTapProvider> m_taps;
    std::unique_ptr<QtClipboardReader> m_clipboardReader;
    std::shared_ptr<ClipboardWriter> m_clipboardWriter;
    std::shared_ptr<SpeechFramework> m_speech;
    std::shared_ptr<LanguageIdentifier> m_languages;
    std::shared_ptr<LanguageModelClient> m_languageModel;
    std::unique_ptr<EmailComposer> m_email;
    std::unique_ptr<SaveFileChooser> m_saveFile;
    std::unique_ptr<KorvelFeedback> m_feedback;
    std::unique_ptr<PortalReducedMotion> m_reducedMotion;
};

} // namespace korvel
