/*
 * Drives the rail's state and its panel window from pointer positions, clipboard commands and
 * panel callbacks. updatePointer() sorts each position into zones, decides whether the window
 * takes the mouse, and arms an entry or a leave delay; entryFired() and leaveFired() judge the
 * situation again before they reveal or dismiss. State signals are gathered into one queued
 * onStateChange, while direct commands also notify at once. After close(), m_isClosed turns later
 * commands, pointer updates and timer callbacks into no-ops.
 */
#include "App/Rail/KorvelRailController.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/RailZones.h"
#include "Modules/ModuleID.h"
#include "App/Rail/Activity/DockActivity.h"

#include <QMetaObject>

#include <algorithm>

namespace korvel {

// Flush with the display's right edge and centred vertically: a display at x 1920, 1920 wide, puts
// the panel's right edge at 3840, where right() would give 3839.
QRect KorvelRailController::panelFrame(const QRect& display)
{
    // x + width, not QRect::right(), which is one short.
    return {display.x() + display.width() - panelWidth, display.y() + display.height() / 2 - panelHeight / 2,
            panelWidth, panelHeight};
}

KorvelRailController::KorvelRailController(std::unique_ptr<KorvelRailState> state, const QRect& screen,
                                           std::unique_ptr<RailPanel> panel, Environment environment,
                                           QObject* parent)
    : QObject(parent),
      m_state(std::move(state)),
      m_panel(std::move(panel)),
      m_environment(std::move(environment)),
      m_presentation(std::make_unique<DockPresentation>(m_environment.presentation))
{
    // Clicks fall through from the start, until updatePointer() finds the pointer in a zone.
    m_panel->setIgnoresMouseEvents(true);
    m_panel->setCallbacks({
        [this] {
            // Lost keys end the clipboard session; left set, the flag would keep updatePointer()
            // from ever arming the leave delay.
            m_clipboardKeyboardSession = false;
            notifyStateChange();
        },
        [this](bool exposed) {
            if (m_isClosed)
                return;
            if (exposed)
                resumePresentation();
            notifyStateChange();
        },
        [this](PointerEventType type, int key) { return !m_isClosed && onPanelEvent && onPanelEvent(type, key); },
        [this](QPointF end) { fileTrayDragEnded(end); },
    });
    m_panel->hostRootView(m_state->model(), *m_state, *m_presentation);
    position(screen);
    for (auto signal : {&KorvelRailState::isRevealedChanged, &KorvelRailState::isPinnedChanged,
                        &KorvelRailState::selectedIDChanged, &KorvelRailState::isDropTargetChanged,
                        &KorvelRailState::isPinPullActiveChanged, &KorvelRailState::isFileDragApproachingChanged,
                        &KorvelRailState::activityPeekIDChanged, &KorvelRailState::clipboardFocusRequestChanged})
        connect(m_state.get(), signal, this, &KorvelRailController::scheduleStateChange);
    // A panel that closes hands keyboard focus back.
    for (auto signal : {&KorvelRailState::isRevealedChanged, &KorvelRailState::selectedIDChanged})
        connect(m_state.get(), signal, this, [this] {
            // Runs for either signal, so it can come twice for one dismissal; the panel forgets
            // the previous window on the first call and does not activate it again.
            if (!m_state->isRevealed() || !m_state->selectedID())
                m_panel->resignKey();
        });
}

KorvelRailController::~KorvelRailController()
{
    close();
}

double KorvelRailController::uptime() const
{
    return toSeconds(m_environment.clock->uptime());
}

void KorvelRailController::notifyStateChange()
{
    if (!m_isClosed && onStateChange)
        onStateChange();
}

void KorvelRailController::scheduleStateChange()
{
    // State changes reach the shell once per event-loop turn, after the change is complete.
    if (m_isClosed || m_stateChangeQueued)
        return;
    // A reveal and a selection in the same turn emit two signals but queue one call.
    m_stateChangeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before notifying, so a change made inside onStateChange queues a call of its
            // own.
            m_stateChangeQueued = false;
            notifyStateChange();
        },
        Qt::QueuedConnection);
}

// The flag must fall with the task: a cancelled task never clears it, and updatePointer() arms no
// new entry while it is set.
void KorvelRailController::cancelEntry()
{
    m_entryTask.cancel();
    m_entryPending = false;
}

void KorvelRailController::cancelLeave()
{
    m_leaveTask.cancel();
    m_leavePending = false;
}

void KorvelRailController::cancelStartup()
{
    m_startupRevealTask.cancel();
    m_startupPending = false;
}

void KorvelRailController::start(bool revealOnLaunch)
{
    if (m_isClosed)
        return;
    m_panel->orderFront();
    if (m_state->isPinned() || revealOnLaunch)
        m_state->reveal(false);
    if (m_state->isRevealed() && !m_state->isPinned()) {
        // Blocks the leave delay while the pointer is still elsewhere. When the hold ends nothing
        // is hidden here; the next updatePointer() outside the rail starts the ordinary delay.
        m_startupPending = true;
        m_startupRevealTask = m_environment.scheduler->after(seconds(startupHold), [this] {
            m_startupPending = false;
            notifyStateChange();
        });
    }
}

void KorvelRailController::position(const QRect& screen)
{
    // Stored even when the frame turns out unchanged, since updatePointer() passes the screen to
    // railZones().
    m_screen = screen;
    const QRect frame = panelFrame(screen);
    if (m_panel->frame() == frame)
        return;
    m_panel->setFrame(frame);
    m_presentation->attach(m_panel->window());
}

void KorvelRailController::show(const std::optional<QString>& moduleID)
{
    if (m_isClosed)
        return;
    cancelLeave();
    // The pointer is probably not at the rail when this is called, so the hide is put off until
    // this deadline; reaching the revealed strip or panel zeroes it.
    m_menuRevealDeadline = uptime() + menuHold;
    m_state->reveal(false);
    if (moduleID) {
        if (m_state->selectedID() == *moduleID)
            m_state->withCurve(RailCurve::Kind::module, [this] { m_state->collapseWidget(); });
        m_state->select(*moduleID);
    }
    m_panel->orderFront();
    notifyStateChange();
}

void KorvelRailController::togglePin()
{
    if (m_isClosed)
        return;
    // Chosen before the toggle, so it names the action about to happen: a pinned rail gives unpin.
    if (m_environment.haptic)
        m_environment.haptic(m_state->isPinned() ? HapticAction::unpin : HapticAction::pin);
    m_state->setPinned(!m_state->isPinned());
    if (m_state->isPinned())
        m_state->reveal(false);
    else
        m_state->withCurve(RailCurve::Kind::rail, [this] { m_state->dismiss(); });
    notifyStateChange();
}

void KorvelRailController::beginClipboardInteraction()
{
    if (m_isClosed)
        return;
    m_clipboardKeyboardSession = true;
    cancelLeave();
    cancelStartup();
    m_state->reveal(false);
    m_state->model().activity().acknowledgeNotice(QString(ModuleID::clipboard));
    if (m_state->selectedID() != ModuleID::clipboard)
        m_state->select(QString(ModuleID::clipboard));
    m_panel->setIgnoresMouseEvents(false);
    // Must follow the reveal and the selection: isRevealedChanged with no module selected makes
    // the constructor's handler call resignKey(), which would give the keys straight back.
    m_panel->makeKey();
    m_panel->orderFront();
    m_state->requestClipboardFocus();
}

void KorvelRailController::finishClipboardInteraction()
{
    if (m_isClosed)
        return;
    m_clipboardKeyboardSession = false;
    // If the panel has the keys, this runs the resignedKey callback before returning, so
    // onStateChange may be called here, ahead of the collapse or dismissal, and again below.
    m_panel->resignKey();
    if (m_state->isPinned())
        m_state->withCurve(RailCurve::Kind::module, [this] { m_state->collapseWidget(); });
    else
        m_state->withCurve(RailCurve::Kind::rail, [this] { m_state->dismiss(); });
    notifyStateChange();
}

void KorvelRailController::resumePresentation()
{
    if (m_isClosed)
        return;
    cancelEntry();
    cancelLeave();
    m_presentation->attach(m_panel->window());
}

void KorvelRailController::close()
{
    if (m_isClosed)
        return;
    // Set first, so that anything called back during the teardown returns early.
    m_isClosed = true;
    cancelEntry();
    cancelLeave();
    cancelStartup();
    disconnect(m_state.get(), nullptr, this, nullptr);
    onStateChange = nullptr;
    onPanelEvent = nullptr;
    // Replaced by a function, not cleared, because it is called without a null test.
    externalInteraction = [] { return false; };
    m_panel->setCallbacks({});
    m_panel->close();
}

void KorvelRailController::fileTrayDragEnded(QPointF end)
{
    if (m_isClosed)
        return;
    // Must come before updatePointer(), which returns early while the button counts as held.
    m_mouseDownInPanel = false;
    m_state->setDropTarget(false);
    updatePointer(end, false);
    notifyStateChange();
}

void KorvelRailController::updatePointer(QPointF p, bool isFileDrag)
{
    if (m_isClosed)
        return;
    m_isFileDrag = isFileDrag;
    // A drag may leave the panel with the button down: the window keeps the mouse and neither
    // delay runs until the release.
    if (m_mouseDownInPanel) {
        cancelEntry();
        cancelLeave();
        m_panel->setIgnoresMouseEvents(false);
        return;
    }
    KorvelRailState& state = *m_state;
    const std::vector<KorvelModule> modules = state.model().modules();
    // Stays empty when nothing is selected or the selected module is not in the list.
    std::optional<double> selectedHeight;
    if (state.selectedID()) {
        for (const KorvelModule& module : modules) {
            if (module.id == *state.selectedID())
                selectedHeight = module.panelHeight;
        }
    }
    const RailZones zones = railZones({p, m_screen, QRectF(m_panel->frame()), int(modules.size()),
                                       state.isRevealed(), state.activityPeekID().has_value(),
                                       state.selectedID().has_value(), selectedHeight, isFileDrag});
    state.setFileDragApproaching(zones.approach);
    if (zones.revealedStrip || zones.panel)
        m_menuRevealDeadline = 0;

    const bool pinPull = state.isPinPullActive();
    // A menu may reach past the panel: over it, the pointer is still in the rail.
    if (zones.inside() || (state.isRevealed() && m_panel->hasPopupAt(p))) {
        m_panel->setIgnoresMouseEvents(false);
        m_hasPointerInside = true;
        m_isPointerOverActivityPeek = zones.collapsedPeek && !isFileDrag;
    } else if (zones.approach) {
        m_panel->setIgnoresMouseEvents(false);
        m_hasPointerInside = true;
        m_isPointerOverActivityPeek = false;
    } else {
        m_hasPointerInside = false;
        m_isPointerOverActivityPeek = false;
        // A pin pull may carry the pointer outside the zones, so the window goes on taking the
        // mouse until it ends.
        m_panel->setIgnoresMouseEvents(!pinPull);
    }
    m_hasPointerOnTab = zones.edgeTab;
    // Hover reveal stays suppressed until the pointer has left both the tab and the peek, so a
    // rail does not reopen under a resting pointer.
    if (!zones.edgeTab && !zones.collapsedPeek && !pinPull)
        state.setSuppressesHoverReveal(false);
    if (pinPull) {
        cancelLeave();
        cancelEntry();
        return;
    }

    if (!m_hasPointerInside) {
        cancelEntry();
        // m_leavePending lets the delay run from the first position outside; further moves do not
        // restart it.
        if (state.isRevealed() && !state.isPinned() && !state.isDropTarget() && !m_clipboardKeyboardSession
            && !m_startupPending && !m_leavePending && !externalInteraction() && !m_panel->hasOpenDialog()) {
            // With the deadline 2 s ahead and a hideDelay of 0.5 s, the wait is 2 s; a past or
            // zeroed deadline gives a negative difference, and hideDelay applies.
            const double delay = std::max(m_menuRevealDeadline - uptime(), hideDelay);
            m_leavePending = true;
            m_leaveTask = m_environment.scheduler->after(seconds(delay), [this] { leaveFired(); });
        }
        return;
    }
    cancelLeave();
    // Neither resting on the peek alone nor dragging a file reveals the rail by hover.
    if ((zones.collapsedPeek && !zones.edgeTab) || isFileDrag) {
        cancelEntry();
        return;
    }
    if (!state.isRevealed() && !state.suppressesHoverReveal() && !m_entryPending) {
        m_entryPending = true;
        m_entryTask = m_environment.scheduler->after(seconds(revealDelay), [this] { entryFired(); });
    }
}

// Pins, dialogs or a returning pointer may have come during the delay. Giving up leaves no task
// pending, so the next updatePointer() outside can arm a new one.
void KorvelRailController::leaveFired()
{
    m_leavePending = false;
    if (m_isClosed)
        return;
    KorvelRailState& state = *m_state;
    if (m_hasPointerInside || state.isPinned() || m_clipboardKeyboardSession || m_startupPending
        || state.isPinPullActive() || externalInteraction() || m_panel->hasOpenDialog())
        return;
    state.withCurve(RailCurve::Kind::rail, [&state] { state.dismiss(); });
    m_panel->setIgnoresMouseEvents(true);
}

// The pointer must still be on the tab itself: one that has moved to another inside zone kept the
// delay running but does not reveal.
void KorvelRailController::entryFired()
{
    m_entryPending = false;
    if (m_isClosed)
        return;
    KorvelRailState& state = *m_state;
    if (m_hasPointerOnTab && !m_mouseDownInPanel && !state.suppressesHoverReveal() && !state.isPinPullActive()
        && !m_isFileDrag)
        state.reveal(true);
}

} // namespace korvel

#include "moc_KorvelRailController.cpp"
