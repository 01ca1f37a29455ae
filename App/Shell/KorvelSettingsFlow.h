#pragma once
// The settings window and the models behind its pages (modules, displays, language, login
// item, feedback, the speech model, the meetings' pages): made on first use, kept for the
// life of the process.

#include <QObject>

#include <memory>

namespace korvel {

class BackgroundBlur;
class KorvelAppLanguage;
class KorvelDisplayPreferences;
class KorvelDisplaySettingsModel;
class KorvelFeedback;
class KorvelFeedbackPreview;
class KorvelHotKeys;
class KorvelLoginItemController;
class KorvelModel;
class KorvelSettingsController;
class KorvelSettingsWindow;
class KorvelSpeechModelStatus;
class KorvelUpdates;
class MeetingIntelligenceSettingsModel;
class SpeechFramework;
class UserDefaults;

class KorvelSettingsFlow : public QObject {
    Q_OBJECT
public:
    // What the pages show; everything outlives the flow.
    struct Sources {
        UserDefaults& defaults;
        KorvelModel& model;
        KorvelDisplayPreferences& displays;
        KorvelHotKeys& hotKeys;
        KorvelUpdates& updates;
        KorvelLoginItemController& loginItem;
        KorvelFeedback& feedback;
        const SpeechFramework& speech;
        BackgroundBlur& blur;
    };

    explicit KorvelSettingsFlow(Sources sources, QObject* parent = nullptr);
    ~KorvelSettingsFlow() override;

    // Makes the window on first use and brings it forward.
    void show();
    // Null before the first show.
    KorvelSettingsWindow* window() const { return m_window.get(); }
    // The window is on screen; a closed window is only hidden.
    bool isWindowVisible() const;

signals:
    // The language changed and Korvel restarts in it.
    void quitRequested();
    // The About page's what's-new card.
    void whatsNewRequested();

private:
    void makeWindow();

    Sources m_sources;
    std::unique_ptr<KorvelSettingsController> m_controller;
    std::unique_ptr<KorvelDisplaySettingsModel> m_displaySettings;
    std::unique_ptr<KorvelAppLanguage> m_appLanguage;
    std::unique_ptr<KorvelFeedbackPreview> m_feedbackPreview;
    std::unique_ptr<KorvelSpeechModelStatus> m_speechModelStatus;
    std::unique_ptr<MeetingIntelligenceSettingsModel> m_meetingIntelligence;
    // Last: its view shows the objects above.
    std::unique_ptr<KorvelSettingsWindow> m_window;
};

} // namespace korvel
