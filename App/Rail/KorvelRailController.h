#pragma once
// One rail on one display: its panel, state and presentation, the hover evaluation with its
// reveal and hide timers, and the requests the shell makes of a rail (start-up reveal,
// showing a module, pinning, the clipboard keyboard session, closing). Main thread only.

#include "App/Rail/KorvelRailState.h"
#include "App/Rail/RailPanel.h"
#include "Core/Clock.h"
#include "Rendering/Presentation/DockPresentation.h"

#include <QObject>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class KorvelRailController final : public QObject {
    Q_OBJECT
public:
    static constexpr int panelWidth = 548;
    static constexpr int panelHeight = 720;
    static constexpr double revealDelay = 0.065;
    static constexpr double hideDelay = 0.55;
    static constexpr double startupHold = 1.4;
    static constexpr double menuHold = 4;

    struct Environment {
        const Clock* clock = &SystemClock::shared();
        Scheduler* scheduler = &QtScheduler::shared();
        KorvelRailState::HapticPlayer haptic;
        DockPresentation::Environment presentation;
    };

    // The panel frame on a display: its right edge on the display's, centred vertically.
    static QRect panelFrame(const QRect& display);

    KorvelRailController(std::unique_ptr<KorvelRailState> state, const QRect& screen, std::unique_ptr<RailPanel> panel,
                         Environment environment, QObject* parent = nullptr);
    ~KorvelRailController() override;

    KorvelRailState& state() const { return *m_state; }
    RailPanel& panel() const { return *m_panel; }
    DockPresentation& presentation() const { return *m_presentation; }
    const QRect& screen() const { return m_screen; }

    // Called after every change that may matter to other rails or to the activity routing.
    std::function<void()> onStateChange;
    // True while something outside the rail must keep it open.
    std::function<bool()> externalInteraction = [] { return false; };
    // Pointer and key events in the panel (the local monitor); answering true consumes one.
    std::function<bool(PointerEventType type, int key)> onPanelEvent;

    bool clipboardKeyboardSession() const { return m_clipboardKeyboardSession; }
    void setClipboardKeyboardSession(bool value) { m_clipboardKeyboardSession = value; }
    bool mouseDownInPanel() const { return m_mouseDownInPanel; }
    void setMouseDownInPanel(bool value) { m_mouseDownInPanel = value; }
    bool isPointerOverActivityPeek() const { return m_isPointerOverActivityPeek; }
    bool hasPointerInside() const { return m_hasPointerInside; }
    bool hasPointerOnTab() const { return m_hasPointerOnTab; }
    bool isFileDrag() const { return m_isFileDrag; }
    // Uptime in seconds before which the rail must not hide; 0 for none.
    double menuRevealDeadline() const { return m_menuRevealDeadline; }
    bool hasEntryTask() const { return m_entryPending; }
    bool hasLeaveTask() const { return m_leavePending; }
    bool hasStartupRevealTask() const { return m_startupPending; }
    bool isClosed() const { return m_isClosed; }

    // Shows the panel; reveals the rail when it is pinned or when asked, and then holds an
    // unpinned rail open for the start-up hold.
    void start(bool revealOnLaunch);
    // Moves the panel to `screen`; nothing moves when the frame is unchanged.
    void position(const QRect& screen);
    // Reveals the rail, opening `moduleID` when given (never toggling it closed).
    void show(const std::optional<QString>& moduleID);
    void togglePin();
    void beginClipboardInteraction();
    void finishClipboardInteraction();
    // Drops pending reveals and hides and re-attaches the presentation.
    void resumePresentation();
    // Tears the rail down once; later calls and late timers do nothing.
    void close();
    // One hover evaluation for the pointer at global point `p`.
    void updatePointer(QPointF p, bool isFileDrag);
    // A drag that began in the file tray ended at global point `end`.
    void fileTrayDragEnded(QPointF end);
    // Every rail's pending hide ends (a menu began tracking).
    void cancelLeave();

private:
    double uptime() const;
    void notifyStateChange();
    void scheduleStateChange();
    void cancelEntry();
    void cancelStartup();
    void leaveFired();
    void entryFired();

    std::unique_ptr<KorvelRailState> m_state;
    std::unique_ptr<RailPanel> m_panel;
    Environment m_environment;
    std::unique_ptr<DockPresentation> m_presentation;
    QRect m_screen;
    bool m_clipboardKeyboardSession = false;
    bool m_mouseDownInPanel = false;
    bool m_isPointerOverActivityPeek = false;
    bool m_hasPointerInside = false;
    bool m_hasPointerOnTab = false;
    bool m_isFileDrag = false;
    double m_menuRevealDeadline = 0;
    // A task exists while its flag is set; the handle is only replaced or cancelled outside
    // its own callback.
    TimerHandle m_entryTask, m_leaveTask, m_startupRevealTask;
    bool m_entryPending = false, m_leavePending = false, m_startupPending = false;
    bool m_stateChangeQueued = false;
    bool m_isClosed = false;
};

} // namespace korvel
