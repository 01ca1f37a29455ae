#pragma once
// The rails of all displays: one controller per connected, enabled display keyed by its
// display key, reconciled whenever displays or display preferences change; the pointer pass
// that feeds every rail; the routing of the activity peek to one rail; and the gate that
// decides whether a due reminder may be presented. The application delegate owns it.
// Main thread only.

#include "App/Rail/KorvelRailController.h"
#include "Platform/DisplayServer/DisplayServer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class KorvelDisplayPreferences;
class KorvelModel;
class SessionPresence;

class KorvelRails final : public QObject {
    Q_OBJECT
public:
    // Answers of other parts of the shell; each answers false until set.
    struct Answers {
        std::function<bool()> onboardingHoldsRail;
        std::function<bool()> accessibilityPanelPresented;
        std::function<bool()> settingsWindowVisible;
        std::function<bool()> hasModalWindow;
        // The file-drag detector: is a file drag under way?
        std::function<bool(std::optional<PointerEventType> type, bool buttonPressed, bool suppressed)> fileDrag;
        // Escape in the file tray: answers true when a file selection was cleared.
        std::function<bool()> clearFileSelection;
    };
    using PanelFactory = std::function<std::unique_ptr<RailPanel>()>;

    static constexpr double presenceIdleLimit = 60;

    KorvelRails(KorvelModel& model, KorvelDisplayPreferences& displays, DisplayServer& server,
                PanelFactory makePanel, KorvelRailController::Environment environment, Answers answers = {},
                QObject* parent = nullptr);
    ~KorvelRails() override;

    const std::map<QString, std::unique_ptr<KorvelRailController>>& rails() const { return m_rails; }
    KorvelRailController* rail(const QString& key) const;
    const std::map<QString, DisplayScreen>& screens() const { return m_screens; }
    const std::optional<QString>& lastInteractionID() const { return m_lastInteractionID; }
    void setLastInteractionID(std::optional<QString> key) { m_lastInteractionID = std::move(key); }
    const std::optional<QString>& activityRailID() const { return m_activityRailID; }

    // Subscribes to screen changes, pointer events, module, display-preference and activity
    // changes, installs the reminder gate, and refreshes the displays revealing every rail once.
    void start();
    // Re-reads the displays and reconciles the rails.
    void refreshDisplays(bool revealOnLaunch);
    // Creates, moves and closes rails to match the enabled, connected displays.
    void reconcileRails(bool revealOnLaunch);
    // The pointer pass; only the global monitor and panel events pass a type. A press the
    // global monitor reports where a rail's panel takes the pointer is in that rail: it keeps
    // the rail's clipboard session.
    void updatePointer(std::optional<PointerEventType> eventType = std::nullopt,
                       std::optional<QString> eventRailID = std::nullopt);
    // A pointer or key event in a rail's panel; answers true when it was consumed (Escape).
    bool panelEvent(const QString& railID, PointerEventType type, int key);
    bool hasGlobalInteraction() const;
    // Where the pointer can move unseen: every display but the edge strips the hidden rails'
    // zones reach; nowhere while a rail is revealed or being interacted with, a file is
    // dragged or a menu is open.
    QRegion pointerQuietRegion(bool isFileDrag) const;

    std::optional<QString> pointerDisplayID() const;
    // The rail for something that belongs to the display the user works on.
    std::optional<QString> targetID(const std::optional<QString>& pointerID,
                                    const std::optional<QString>& preferredID) const;
    // The rail a menu action acts on: the one of the display the tray menu was opened on
    // while that is set, else the user's display; remembers it as the last interaction.
    KorvelRailController* targetRail();
    void setMenuTargetID(std::optional<QString> key) { m_menuTargetID = std::move(key); }
    // Assigns the activity peek to one rail, sticky while the peek lasts.
    void routeActivity(const std::optional<QString>& dragRailID);
    // The activity model's peek or notice changed: the peek goes to the user's display.
    void activityChanged();
    bool canPresentReminderPeek() const;
    bool userIsPresent(const KorvelRailController& rail) const;

    void menuBeganTracking();
    void menuEndedTracking();
    int trackingMenus() const { return m_trackingMenus; }
    void setPresenceSuspended(bool value) { m_presenceSuspended = value; }
    void setScreenLocked(bool value) { m_screenLocked = value; }
    bool presenceSuspended() const { return m_presenceSuspended; }
    bool screenLocked() const { return m_screenLocked; }
    // Follows sleep, the session's activity and the screen lock; a wake or the session
    // becoming active again runs wake().
    void followPresence(SessionPresence& presence);
    // After a wake: refresh the displays, resume every rail's presentation, run the pass.
    void wake();
    // Closes every rail (termination).
    void closeAll();

    // Menu actions; each answers false when there is no rail (the caller opens settings).
    bool showKorvel();
    bool togglePin();
    bool showModule(const QString& moduleID);

signals:
    // Sleep, the session's activity or the screen lock changed; `cleared` when the flag that
    // changed has just gone (a wake, the session active again, the screen unlocked).
    void presenceChanged(bool cleared);
    // Escape, a click in a rail or the close of a rail in a clipboard session: a paste in
    // flight is over.
    void pasteInterrupted();
    // A left mouse-down in a rail, after pasteInterrupted: the frontmost application becomes
    // the paste destination.
    void leftMouseDownInRail();

private:
    void closeRail(const QString& key);
    void createRail(const QString& key, const DisplayScreen& screen, bool revealOnLaunch);
    bool isButtonPressed() const;

    KorvelModel& m_model;
    KorvelDisplayPreferences& m_displays;
    DisplayServer& m_server;
    PanelFactory m_makePanel;
    KorvelRailController::Environment m_environment;
    Answers m_answers;
    std::map<QString, std::unique_ptr<KorvelRailController>> m_rails;
    std::vector<QPointer<KorvelRailController>> m_closing; // closed, deleted on a later turn
    std::map<QString, DisplayScreen> m_screens;
    std::optional<QString> m_lastInteractionID;
    std::optional<QString> m_activityRailID;
    std::optional<QString> m_menuTargetID;
    int m_trackingMenus = 0;
    bool m_isUpdatingPointer = false;
    bool m_isRefreshing = false;
    bool m_presenceSuspended = false;
    bool m_sleeping = false;
    bool m_sessionInactive = false;
    bool m_screenLocked = false;
};

} // namespace korvel
