#pragma once
// Creates and keeps everything the running application needs and answers the
// application's life-cycle events.

#include "Onboarding/KorvelOnboardingGate.h"
#include "Storage/ClipboardEntry.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <memory>

namespace korvel {

class KorvelAppLanguage;
class KorvelAccessibilityGuidance;
class KorvelDisplayPreferences;
class KorvelDisplaySettingsModel;
class AutostartLoginItem;
class KorvelDisplayPreferences;
class KorvelFeedbackPreview;
class MeetingIntelligenceSettingsModel;
class KorvelLoginItemController;
class KorvelModel;
class KorvelOnboardingWindowController;
class KorvelHotKeys;
class KorvelPasteFlow;
class KorvelQuitController;
class KorvelQuitStores;
class KorvelSettingsController;
class KorvelSettingsWindow;
class KorvelSpeechModelStatus;
class KorvelRails;
class KorvelStatusItem;
class KorvelUpdateController;
class KorvelUpdatePrompt;
class PlatformServices;
class UserDefaults;
enum class StatusMenuAction;
struct StatusMenuInputs;

class KorvelCallDetection;
class KorvelWhatsNew;
class MeetingAskModel;
class MeetingCallDetector;
class MeetingReminderController;
class MeetingSearchController;

class KorvelAppDelegate : public QObject {
    Q_OBJECT
public:
    KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent = nullptr);
    ~KorvelAppDelegate() override;

    KorvelModel& model() { return *m_model; }
    KorvelDisplayPreferences& displays() { return *m_displays; }
    // The rails of all displays; null before launch has finished.
    KorvelRails* rails() { return m_rails.get(); }
    PlatformServices& services() { return m_services; }

    // Builds the rails, the status item and the windows' controllers once the event loop runs.
    void start();
    // Removes every grab and rail; after this nothing of Korvel reacts to input. Runs on the
    // application's aboutToQuit.
    void stop();

    // Ends the application once nothing would be lost; `interactive` when someone can
    // answer an alert (the menu, Ctrl+Q), not for signals, logout or a second instance.
    void requestQuit(bool interactive);
    KorvelQuitController& quitController() { return *m_quit; }
    KorvelStatusItem* statusItem() { return m_statusItem.get(); }
    MeetingCallDetector& callDetector() { return *m_callDetector; }
    KorvelLoginItemController& loginItem() { return *m_loginItem; }
    KorvelHotKeys& hotKeys() { return *m_hotKeys; }

    // The one update controller, created on first use.
    KorvelUpdateController& updates();
    // Korvel had run on this account before this launch; read before the updater starts.
    bool hadPriorLaunch() const { return m_hadPriorLaunch; }
    // Builds the settings window on first use and brings it forward.
    void showSettings();
    KorvelSettingsWindow* settingsWindow() { return m_settingsWindow.get(); }
    // Menu actions on the rail of the display the user works on; while no display has a
    // rail, each opens settings.
    void showKorvel();
    void togglePin();
    void showModule(const QString& moduleID);
    // The clipboard hot key: opens the clipboard with the keyboard on the user's display, or
    // closes it again when its panel still has the keyboard.
    void showClipboard();
    void pasteClipboardEntry(const ClipboardEntry& entry, const QString& railID);
    void markMeetingMoment();
    // The meeting search window, from the status menu and the meeting-search hot key.
    void showMeetingSearch();
    // The meeting search and meeting reminder windows' controllers, made at launch (or on
    // first use) and kept for the life of the process.
    MeetingSearchController& meetingSearch();
    MeetingReminderController& meetingReminders();
    // What's new: the quiet-moment checks, one check, and opening it regardless (settings).
    void scheduleWhatsNewChecks();
    void updateWhatsNew();
    void showWhatsNew();
    KorvelWhatsNew* whatsNew() { return m_whatsNew.get(); }

    // The welcome guide, on the screen of the rail the menu acts on; made on first use.
    void showOnboarding();
    KorvelOnboardingWindowController* onboardingWindow() { return m_onboardingWindow.get(); }
    // The status menu's "Guides" and "Send Feedback…".
    void openGuides();
    void sendFeedback();

signals:
    void settingsRequested();
    // Ends the event loop; the launcher tears down afterwards.
    void terminateRequested();

private:
    void bindHotKeys();
    void installCallDetection();
    void createStatusItem();
    StatusMenuInputs statusMenuInputs() const;
    void perform(StatusMenuAction action, const QString& moduleID);

    UserDefaults& m_defaults;
    PlatformServices& m_services;
    // Korvel ran on this account before this launch; read before anything sets the flag.
    bool m_hadPriorLaunch;
    // Seeded before the model exists, since making the stores creates the data folder.
    KorvelOnboardingGate m_onboardingGate;
    std::unique_ptr<KorvelModel> m_model;
    std::unique_ptr<KorvelDisplayPreferences> m_displays;
    std::unique_ptr<KorvelRails> m_rails;
    std::unique_ptr<KorvelAccessibilityGuidance> m_accessibilityGuidance;
    std::unique_ptr<KorvelPasteFlow> m_pasteFlow;
    std::unique_ptr<KorvelHotKeys> m_hotKeys;
    std::unique_ptr<KorvelStatusItem> m_statusItem;
    // Before the search controller, whose window asks with it.
    std::unique_ptr<MeetingAskModel> m_meetingAsk;
    std::unique_ptr<MeetingSearchController> m_meetingSearch;
    std::unique_ptr<MeetingReminderController> m_meetingReminders;
    std::unique_ptr<MeetingCallDetector> m_callDetector;
    std::unique_ptr<KorvelCallDetection> m_callDetection;
    std::unique_ptr<KorvelWhatsNew> m_whatsNew;
    std::unique_ptr<KorvelQuitStores> m_quitStores;
    std::unique_ptr<KorvelQuitController> m_quit;
    // Before the updater, which shows its answers in it.
    std::unique_ptr<KorvelUpdatePrompt> m_updatePrompt;
    // Before the settings window, which shows it.
    std::unique_ptr<KorvelUpdateController> m_updates;
    std::unique_ptr<KorvelSettingsController> m_settingsController;
    std::unique_ptr<KorvelDisplaySettingsModel> m_displaySettings;
    std::unique_ptr<KorvelAppLanguage> m_appLanguage;
    std::unique_ptr<KorvelSettingsWindow> m_settingsWindow;
    std::unique_ptr<KorvelOnboardingWindowController> m_onboardingWindow;
    std::unique_ptr<AutostartLoginItem> m_loginItemService;
    std::unique_ptr<KorvelLoginItemController> m_loginItem;
    std::unique_ptr<KorvelFeedbackPreview> m_feedbackPreview;
    std::unique_ptr<KorvelSpeechModelStatus> m_speechModelStatus;
    std::unique_ptr<MeetingIntelligenceSettingsModel> m_meetingIntelligence;
    QStringList m_menuModuleIDs;
    bool m_launched = false;
};

} // namespace korvel
