#pragma once
// Builds and keeps the running application's object graph, and connects its parts: the
// rails, the tray menu, the hot keys, the windows' coordinators and the quit guard.

#include "Onboarding/KorvelOnboardingGate.h"

#include <QObject>

#include <memory>

namespace korvel {

class AutostartLoginItem;
class KorvelAccessibilityGuidance;
class KorvelCallDetection;
class KorvelDisplayPreferences;
class KorvelHotKeys;
class KorvelLoginItemController;
class KorvelMeetingReminders;
class KorvelMeetingSearch;
class KorvelModel;
class KorvelOnboardingFlow;
class KorvelPasteFlow;
class KorvelQuitController;
class KorvelQuitStores;
class KorvelRails;
class KorvelSettingsFlow;
class KorvelTrayMenu;
class KorvelUpdates;
class KorvelWhatsNew;
class MeetingCallDetector;
class MeetingSearchController;
class PlatformServices;
class UserDefaults;

class KorvelAppDelegate : public QObject {
    Q_OBJECT
public:
    KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent = nullptr);
    ~KorvelAppDelegate() override;

    KorvelModel& model() { return *m_model; }

    // Builds the rails, the status item and the windows' controllers once the event loop runs.
    void start();
    // Removes every grab and rail; after this nothing of Korvel reacts to input. Runs on the
    // application's aboutToQuit.
    void stop();

    // Ends the application once nothing would be lost; `interactive` when someone can
    // answer an alert (the menu, Ctrl+Q), not for signals, logout or a second instance.
    void requestQuit(bool interactive);

    // Builds the settings window on first use and brings it forward.
    void showSettings();
    // "Show Korvel" on the rail of the display the user works on; settings while no display
    // has a rail.
    void showKorvel();
    // The clipboard hot key: opens the clipboard with the keyboard on the user's display, or
    // closes it again when its panel still has the keyboard.
    void showClipboard();
    // The meeting search window, from the status menu and the meeting-search hot key.
    void showMeetingSearch();
    // The meeting search window's controller, made on first use and kept for the life of the
    // process.
    MeetingSearchController& meetingSearch();
    // The welcome guide, on the screen of the rail the menu acts on; made on first use.
    void showOnboarding();
    // The rails; null before start().
    KorvelRails* rails() const { return m_rails.get(); }

signals:
    void settingsRequested();
    // Ends the event loop; the launcher tears down afterwards.
    void terminateRequested();

private:
    void bindHotKeys();
    void installCallDetection();

    UserDefaults& m_defaults;
    PlatformServices& m_services;
    // Korvel ran on this account before this launch; read before anything sets the flag.
    bool m_hadPriorLaunch;
    // Seeded before the model exists, since making the stores creates the data folder.
    KorvelOnboardingGate m_onboardingGate;
    std::unique_ptr<KorvelModel> m_model;
    std::unique_ptr<KorvelDisplayPreferences> m_displays;
    std::unique_ptr<AutostartLoginItem> m_loginItemService;
    std::unique_ptr<KorvelLoginItemController> m_loginItem;
    std::unique_ptr<KorvelAccessibilityGuidance> m_accessibilityGuidance;
    std::unique_ptr<KorvelPasteFlow> m_pasteFlow;
    std::unique_ptr<KorvelHotKeys> m_hotKeys;
    // Before the settings, whose About page shows them.
    std::unique_ptr<KorvelUpdates> m_updates;
    std::unique_ptr<KorvelSettingsFlow> m_settings;
    std::unique_ptr<KorvelOnboardingFlow> m_onboarding;
    std::unique_ptr<KorvelMeetingSearch> m_meetingSearch;
    std::unique_ptr<KorvelMeetingReminders> m_meetingReminders;
    std::unique_ptr<MeetingCallDetector> m_callDetector;
    std::unique_ptr<KorvelCallDetection> m_callDetection;
    std::unique_ptr<KorvelQuitStores> m_quitStores;
    std::unique_ptr<KorvelQuitController> m_quit;
    // The rails and what reads them go first.
    std::unique_ptr<KorvelRails> m_rails;
    std::unique_ptr<KorvelTrayMenu> m_trayMenu;
    std::unique_ptr<KorvelWhatsNew> m_whatsNew;
    bool m_launched = false;
};

} // namespace korvel
