/*
 * Keeps one rail controller for each display that is both connected and enabled in the
 * preferences, and shares the pointer, the activity peek and the user's presence among them.
 * start() must run before anything happens: it installs the server's handlers and does the first
 * refresh. From then on, screen and preference changes end in reconcileRails(), while pointer,
 * panel and state changes end in updatePointer(). Both pass through routeActivity(), which keeps
 * the peek on at most one rail. Commands from outside pick their rail through targetRail().
 */
#include "App/Rail/KorvelRails.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/Activity/DockActivity.h"
#include "App/Rail/RailZones.h"
#include "Core/Log.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Media/MediaStore.h"
#include "Modules/ModuleID.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Platform/SessionPresence/SessionPresence.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"

#include <QPointer>

#include <algorithm>

namespace korvel {

namespace {

// A hook that was not set counts as "no", so the callers need not test it first.
bool answer(const std::function<bool()>& hook)
{
    return hook && hook();
}

} // namespace

// Only stores what it is given; the handlers, the connections and the rails come with start().
KorvelRails::KorvelRails(KorvelModel& model, KorvelDisplayPreferences& displays, DisplayServer& server,
                         PanelFactory makePanel, KorvelRailController::Environment environment, Answers answers,
                         QObject* parent)
    : QObject(parent),
      m_model(model),
      m_displays(displays),
      m_server(server),
      m_makePanel(std::move(makePanel)),
      m_environment(std::move(environment)),
      m_answers(std::move(answers))
{
}

// The callbacks installed by start() capture this object, so they are replaced before the rails
// close; otherwise a late event could reach a half-destroyed object.
KorvelRails::~KorvelRails()
{
    m_model.activity().setCanPresentReminder([] { return false; });
    m_server.setPointerHandler(nullptr);
    m_server.setScreensChangedHandler(nullptr);
    closeAll();
    // What the rails closed goes with them, before the model and the server it refers to.
    for (const QPointer<KorvelRailController>& closing : m_closing)
        delete closing.data();
}

// Null when no rail has this key, which includes a rail that closeRail() has already taken out of
// the map.
KorvelRailController* KorvelRails::rail(const QString& key) const
{
    const auto found = m_rails.find(key);
    return found == m_rails.end() ? nullptr : found->second.get();
}

void KorvelRails::start()
{
    if (const QStringList missing = m_server.missingCapabilities(); !missing.isEmpty())
        qCWarning(lcApp, "The display server offers no %s; the rails open from the menu and the hot keys.",
                  qPrintable(missing.join(QStringLiteral(", "))));
    // The handlers and connections are in place before the first refresh at the end, so changes
    // that refresh causes are not missed.
    m_server.setScreensChangedHandler([this] { refreshDisplays(false); });
    m_server.setPointerHandler([this](PointerEventType type) { updatePointer(type); });
    connect(&m_model, &KorvelModel::changed, this, [this] { updatePointer(); });
    connect(&m_displays, &KorvelDisplayPreferences::statesChanged, this, [this] {
        // updateConnected() can announce new states while refreshDisplays() is still at work. That
        // refresh reconciles by itself afterwards, with its own reveal flag, so the announcement
        // is dropped here.
        if (!m_isRefreshing)
            reconcileRails(false);
    });
    DockActivity& activity = m_model.activity();
    connect(&activity, &DockActivity::peekIDChanged, this, &KorvelRails::activityChanged);
    connect(&activity, &DockActivity::noticeIDChanged, this, &KorvelRails::activityChanged);
    activity.setCanPresentReminder([this] { return canPresentReminderPeek(); });
    refreshDisplays(true);
}

// Reads the displays again, reports them to the preferences and brings the rails in line. Only
// start() passes true for the reveal; later refreshes and preference changes create their rails
// without it.
void KorvelRails::refreshDisplays(bool revealOnLaunch)
{
    std::map<QString, DisplayScreen> screens;
    QList<KorvelDisplayDescriptor> descriptors;
    std::optional<QString> primary;
    for (const DisplayScreen& screen : m_server.screens()) {
        if (screen.key.isEmpty() || screens.contains(screen.key))
            continue; // the first display with a key wins
        screens.emplace(screen.key, screen);
        descriptors.append({screen.key, screen.name, screen.isBuiltIn});
        if (screen.isPrimary && !primary)
            primary = screen.key;
    }
    // Replaced before the preferences are told, since reconciling looks up the frames here and
    // must see the same displays as the preferences.
    m_screens = std::move(screens);
    // Without a primary display the first one listed stands in; with no display at all the
    // preferences receive an empty list and no initial id.
    std::optional<QString> initial = primary;
    if (!initial && !descriptors.isEmpty())
        initial = descriptors.first().id;
    // The first run's seeding is reconciled below, with this refresh's reveal.
    m_isRefreshing = true;
    m_displays.updateConnected(descriptors, initial);
    m_isRefreshing = false;
    reconcileRails(revealOnLaunch);
}

// Closes the rails whose display is gone or disabled, then moves the remaining ones to their
// display's current frame and creates those that are still absent. Running it twice without a
// change creates and closes nothing.
void KorvelRails::reconcileRails(bool revealOnLaunch)
{
    const QSet<QString> enabled = m_displays.enabledIDs();
    // Collected first and closed afterwards, because closeRail() erases from the map this loop
    // walks.
    QStringList gone;
    for (const auto& [key, controller] : m_rails) {
        if (!enabled.contains(key) || !m_screens.contains(key))
            gone.append(key);
    }
    for (const QString& key : gone)
        closeRail(key);
    for (const KorvelDisplayDescriptor& display : m_displays.connected()) {
        const auto screen = m_screens.find(display.id);
        if (!enabled.contains(display.id) || screen == m_screens.end())
            continue;
        if (KorvelRailController* existing = rail(display.id))
            existing->position(screen->second.frame);
        else
            createRail(display.id, screen->second, revealOnLaunch);
    }
    // Called directly although updatePointer() routes too: when the reconciliation starts inside a
    // pointer update, the next call returns at once, and the peek could stay assigned to a closed
    // rail.
    routeActivity(std::nullopt);
    updatePointer();
}

void KorvelRails::closeRail(const QString& key)
{
    const auto found = m_rails.find(key);
    if (found == m_rails.end())
        return;
    // Taken out of the map before it closes, so anything close() triggers no longer finds this
    // rail through rail() or the loops over m_rails.
    std::unique_ptr<KorvelRailController> controller = std::move(found->second);
    m_rails.erase(found);
    if (controller->clipboardKeyboardSession())
        emit pasteInterrupted();
    controller->close();
    // The controller may be the caller of this reconciliation; it goes once the stack unwinds.
    std::erase_if(m_closing, [](const QPointer<KorvelRailController>& closing) { return closing.isNull(); });
    // Remembered by a QPointer, which turns null once the deferred deletion has run. The
    // destructor deletes those still waiting, and the line above drops the finished ones so the
    // list does not grow.
    m_closing.emplace_back(controller.get());
    controller.release()->deleteLater();
}

// Builds the state, then the controller around it, and connects both back to this object. The
// callbacks hold a QPointer instead of a bare this, so a call that arrives after destruction does
// nothing or answers false.
void KorvelRails::createRail(const QString& key, const DisplayScreen& screen, bool revealOnLaunch)
{
    QPointer<KorvelRails> self(this);
    auto state = std::make_unique<KorvelRailState>(
        key, m_model, m_displays.isPinned(key),
        [self, key](bool pinned) {
            if (self)
                self->m_displays.setPinned(pinned, key);
        },
        *m_environment.clock);
    state->setHapticPlayer(m_environment.haptic);
    auto controller = std::make_unique<KorvelRailController>(std::move(state), screen.frame, m_makePanel(),
                                                             m_environment);
    controller->externalInteraction = [self] { return self && self->hasGlobalInteraction(); };
    controller->onStateChange = [self] {
        if (self)
            self->updatePointer();
    };
    controller->onPanelEvent = [self, key](PointerEventType type, int keyCode) {
        return self && self->panelEvent(key, type, keyCode);
    };
    // The reference is taken before the move empties the local pointer. The rail enters the map
    // before it starts, so a state change during start() already finds it in updatePointer().
    KorvelRailController& created = *controller;
    m_rails[key] = std::move(controller);
    created.start(revealOnLaunch);
}

bool KorvelRails::isButtonPressed() const
{
    return m_server.isMouseButtonPressed();
}

// Returns true when the event is used up here. Escape undoes one thing per press: the file
// selection, else the clipboard keyboard session, else the open widget. While a menu is tracked
// Escape is not handled here and goes on as an ordinary event.
bool KorvelRails::panelEvent(const QString& railID, PointerEventType type, int key)
{
    KorvelRailController* target = rail(railID);
    if (type == PointerEventType::keyDown && key == Qt::Key_Escape && target && m_trackingMenus == 0) {
        emit pasteInterrupted();
        if (target->state().selectedID() == ModuleID::files && answer(m_answers.clearFileSelection))
            return true;
        if (target->clipboardKeyboardSession())
            target->finishClipboardInteraction();
        else
            target->state().withCurve(RailCurve::Kind::module, [target] { target->state().collapseWidget(); });
        return true;
    }
    updatePointer(type, target ? std::optional<QString>(railID) : std::nullopt);
    return false;
}

// One pass over all rails for a pointer event, a state change or a model change. Without an event
// it only evaluates the present situation again.
void KorvelRails::updatePointer(std::optional<PointerEventType> eventType, std::optional<QString> eventRailID)
{
    // The setters below can report a state change, which calls back into this method; the flag
    // drops such nested calls. The code between setting and clearing it has no early return, and
    // one added there would block every later update.
    if (m_isUpdatingPointer)
        return;
    m_isUpdatingPointer = true;

    if (eventType && eventRailID
        && (*eventType == PointerEventType::keyDown || *eventType == PointerEventType::leftMouseDown)) {
        m_lastInteractionID = eventRailID;
        if (*eventType == PointerEventType::leftMouseDown) {
            emit pasteInterrupted();
            emit leftMouseDownInRail();
        }
    }

    const bool pressed = isButtonPressed();
    // The display server reports Korvel's own presses too, before or after the panel's event:
    // a press that lands in a rail's panel is that rail's.
    const std::optional<QPointF> pressLocation = eventType && isMouseDown(*eventType) && !eventRailID
                                                     ? std::optional(m_server.pointerLocation())
                                                     : std::nullopt;
    for (const auto& [key, controller] : m_rails) {
        const bool isEventRail = eventRailID == key
                                 || (pressLocation && controller->panel().takesPointerAt(*pressLocation));
        if (!eventType || !isMouseDown(*eventType)) {
            // While a button is still held, the flags stay as the press left them. A press that
            // began in a panel and is dragged out of it therefore still belongs to that rail until
            // the release.
            if (!pressed) {
                controller->setMouseDownInPanel(false);
                controller->state().setDropTarget(false);
            }
            continue;
        }
        controller->setMouseDownInPanel(isEventRail);
        if (*eventType == PointerEventType::leftMouseDown && !isEventRail && controller->clipboardKeyboardSession()) {
            controller->setClipboardKeyboardSession(false); // a click anywhere else ends the session
            controller->panel().resignKey();
        }
    }

    bool suppressed = std::any_of(m_rails.begin(), m_rails.end(), [](const auto& entry) {
        return entry.second->mouseDownInPanel() || entry.second->state().isPinPullActive();
    });
    if (!suppressed)
        suppressed = answer(m_answers.accessibilityPanelPresented);
    // The hook is asked on each pass, even when the result is suppressed, and receives the
    // suppression as an argument. Without a hook there is no file drag.
    const bool isFileDrag = m_answers.fileDrag && m_answers.fileDrag(eventType, pressed, suppressed);

    const QPointF location = m_server.pointerLocation();
    // Each rail gets the new location before the loop below looks for the one that takes the drag,
    // so that search sees the state of this pass.
    for (const auto& [key, controller] : m_rails)
        controller->updatePointer(location, isFileDrag);

    std::optional<QString> dragRailID;
    for (const auto& [key, controller] : m_rails) {
        if (controller->state().isDropTarget() || controller->state().isFileDragApproaching()) {
            dragRailID = key;
            break;
        }
    }
    DockActivity& activity = m_model.activity();
    activity.setDraggingFiles(dragRailID.has_value());
    routeActivity(dragRailID);
    activity.setPeekHovered(std::any_of(m_rails.begin(), m_rails.end(), [](const auto& entry) {
        return entry.second->isPointerOverActivityPeek();
    }));
    // The spectrum is on screen while a shown rail window has the media panel open.
    m_model.media().setSpectrumVisible(std::any_of(m_rails.begin(), m_rails.end(), [](const auto& entry) {
        const KorvelRailState& state = entry.second->state();
        return entry.second->panel().isExposed() && state.isRevealed() && state.selectedID() == ModuleID::media;
    }));
    m_server.setPointerQuietRegion(pointerQuietRegion(isFileDrag));

    m_isUpdatingPointer = false;
}

// The area in which pointer moves make no difference to the rails. It covers the displays except a
// strip at each rail's edge, and a display without a rail is quiet as a whole. An empty region
// means that every move counts.
QRegion KorvelRails::pointerQuietRegion(bool isFileDrag) const
{
    if (isFileDrag || m_trackingMenus > 0)
        return {};
    QRegion quiet;
    for (const auto& [key, screen] : m_screens)
        quiet += screen.frame;
    for (const auto& [key, controller] : m_rails) {
        const KorvelRailState& state = controller->state();
        // One rail that is visible, pulled, dragged over, pressed or under the pointer needs the
        // moves everywhere, so a single match empties the whole region.
        if (state.isRevealed() || state.isPinPullActive() || state.isDropTarget() || state.isFileDragApproaching()
            || controller->mouseDownInPanel() || controller->hasPointerInside())
            return {};
        const auto screen = m_screens.find(key);
        if (screen == m_screens.end())
            continue;
        const QRect display = screen->second.frame;
        const QRect panel = controller->panel().frame();
        // Computed as x plus width because QRect::right() is one pixel less. On a display 1920
        // wide at x 0, without a valid panel frame, right is 1920; a reach of 30 would then cut
        // out the columns 1890 to 1919. The cast drops a fraction of the reach, and the added 2
        // still leaves more than one pixel to spare.
        const int right = panel.isValid() ? panel.x() + panel.width() : display.x() + display.width();
        // A pixel more than the zones reach, so a move onto their border is never dropped.
        const int reach = int(kHiddenRailReach) + 2;
        quiet -= QRect(right - reach, display.y(), reach, display.height());
    }
    return quiet;
}

bool KorvelRails::hasGlobalInteraction() const
{
    return m_trackingMenus > 0 || isButtonPressed() || answer(m_answers.hasModalWindow)
           || answer(m_answers.onboardingHoldsRail);
}

// Empty when the pointer is on none of the known displays. The display found may have no rail;
// targetID() sorts that out.
std::optional<QString> KorvelRails::pointerDisplayID() const
{
    const QPointF location = m_server.pointerLocation();
    for (const auto& [key, screen] : m_screens) {
        if (frameContains(screen.frame, location))
            return key;
    }
    return std::nullopt;
}

// Picks a display that has a rail: the pointer's first, then the preferred one or, if none is
// given, the last one used, then the first in connection order. With the pointer on a display
// without a rail and the last key press in rail B, the result is B. Empty only when no connected
// display has a rail.
std::optional<QString> KorvelRails::targetID(const std::optional<QString>& pointerID,
                                             const std::optional<QString>& preferredID) const
{
    QStringList candidates;
    for (const KorvelDisplayDescriptor& display : m_displays.connected()) {
        if (m_rails.contains(display.id))
            candidates.append(display.id);
    }
    if (pointerID && candidates.contains(*pointerID))
        return pointerID;
    const std::optional<QString> preferred = preferredID ? preferredID : m_lastInteractionID;
    if (preferred && candidates.contains(*preferred))
        return preferred;
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.first();
}

// Also records the choice as the last interaction, so a following command stays with this rail
// when the pointer is over no rail's display. A menu's target goes before the pointer.
KorvelRailController* KorvelRails::targetRail()
{
    const std::optional<QString> key = targetID(m_menuTargetID ? m_menuTargetID : pointerDisplayID(), std::nullopt);
    if (!key)
        return nullptr;
    m_lastInteractionID = key;
    return rail(*key);
}

// Gives the current peek to one rail and takes it from the others; without a peek it clears them
// all and forgets the rail.
void KorvelRails::routeActivity(const std::optional<QString>& dragRailID)
{
    const QString peekID = m_model.activity().peekID();
    if (peekID.isEmpty()) {
        m_activityRailID.reset();
        for (const auto& [key, controller] : m_rails) {
            if (controller->state().activityPeekID())
                controller->state().setActivityPeekID(std::nullopt);
        }
        return;
    }
    // A file drag pulls the peek to its rail. Otherwise the peek stays where it is while that rail
    // exists, so moving the pointer to another display does not make it jump; only a missing rail
    // leads to a new choice.
    if (dragRailID)
        m_activityRailID = dragRailID;
    else if (!(m_activityRailID && m_rails.contains(*m_activityRailID)))
        m_activityRailID = targetID(pointerDisplayID(), std::nullopt);
    for (const auto& [key, controller] : m_rails) {
        const std::optional<QString> desired = key == m_activityRailID ? std::optional(peekID) : std::nullopt;
        if (controller->state().activityPeekID() != desired)
            controller->state().setActivityPeekID(desired);
    }
}

// A new peek or notice chooses its rail afresh from the pointer, unlike routeActivity(), which
// keeps the earlier one.
void KorvelRails::activityChanged()
{
    m_activityRailID = targetID(pointerDisplayID(), std::nullopt);
    routeActivity(std::nullopt);
}

// Answers the activity's question whether a reminder may appear now. The rail is chosen as
// activityChanged() would choose it, so the checks apply to the rail that would show the peek.
bool KorvelRails::canPresentReminderPeek() const
{
    const std::optional<QString> key = targetID(pointerDisplayID(), std::nullopt);
    const KorvelRailController* target = key ? rail(*key) : nullptr;
    if (!target)
        return false;
    if (!userIsPresent(*target))
        return false;
    if (hasGlobalInteraction())
        return false;
    if (m_model.recorder().isRecording())
        return false;
    const MeetingStore& meetings = m_model.meetings();
    if (meetings.recording().isRecording() || meetings.recording().isStarting() || meetings.recording().isStopping())
        return false;
    if (answer(m_answers.settingsWindowVisible))
        return false;
    if (answer(m_answers.accessibilityPanelPresented))
        return false;
    const KorvelRailState& state = target->state();
    // A pinned rail is revealed permanently and does not stand in the way; an open module does,
    // and so does an unpinned rail that is currently out.
    if (state.selectedID() || (state.isRevealed() && !state.isPinned()))
        return false;
    // These are asked of all rails, not just the target, since a drag, a pull or a paste session
    // on another display also occupies the user.
    for (const auto& [railKey, controller] : m_rails) {
        const KorvelRailState& s = controller->state();
        if (s.isDropTarget() || s.isFileDragApproaching() || s.isPinPullActive()
            || controller->clipboardKeyboardSession())
            return false;
    }
    return !target->hasStartupRevealTask() && !target->externalInteraction();
}

bool KorvelRails::userIsPresent(const KorvelRailController& rail) const
{
    if (m_presenceSuspended || m_screenLocked)
        return false;
    if (!rail.panel().isExposed())
        return false;
    if (m_server.isDisplayAsleep(rail.state().id()))
        return false;
    // Where the server cannot tell the idle time, the user counts as present.
    const std::optional<Duration> idle = m_server.inputIdleTime();
    // An idle time equal to the limit already counts as absent.
    return !idle || toSeconds(*idle) < presenceIdleLimit;
}

void KorvelRails::menuBeganTracking()
{
    // Counted rather than flagged, because menus can nest. While the count is above zero,
    // hasGlobalInteraction() is true and no region is quiet.
    ++m_trackingMenus;
    for (const auto& [key, controller] : m_rails)
        controller->cancelLeave();
}

void KorvelRails::menuEndedTracking()
{
    // Held at zero so that an end without a beginning does no lasting harm: at -1, the next menu
    // would bring the count only to 0 and go unnoticed.
    m_trackingMenus = std::max(m_trackingMenus - 1, 0);
    updatePointer();
}

void KorvelRails::followPresence(SessionPresence& presence)
{
    QPointer<KorvelRails> self(this);
    presence.watch({
        [self](bool goingToSleep) {
            if (!self)
                return;
            self->m_sleeping = goingToSleep;
            // Built from both causes, so ending one does not lift the other: waking the machine
            // while the session is inactive leaves presence suspended. It is set before wake(),
            // whose updates may already ask for it.
            self->m_presenceSuspended = self->m_sleeping || self->m_sessionInactive;
            if (!goingToSleep)
                self->wake();
            emit self->presenceChanged(!goingToSleep);
        },
        [self](bool active) {
            if (!self)
                return;
            const bool wasInactive = self->m_sessionInactive;
            self->m_sessionInactive = !active;
            self->m_presenceSuspended = self->m_sleeping || self->m_sessionInactive;
            // Only a real return from inactivity wakes the rails; a repeated report of an active
            // session does not.
            if (active && wasInactive)
                self->wake();
            emit self->presenceChanged(active);
        },
        [self](bool locked) {
            if (!self)
                return;
            // Kept apart from the suspension, and userIsPresent() checks both. Unlocking does not
            // call wake().
            self->m_screenLocked = locked;
            emit self->presenceChanged(!locked);
        },
    });
}

// Displays can change during sleep, so they are read again first; the rails resumed afterwards
// include newly created ones and leave out closed ones.
void KorvelRails::wake()
{
    refreshDisplays(false);
    for (const auto& [key, controller] : m_rails)
        controller->resumePresentation();
    updatePointer();
}

void KorvelRails::closeAll()
{
    // The keys are copied because closeRail() erases from the map.
    QStringList keys;
    for (const auto& [key, controller] : m_rails)
        keys.append(key);
    for (const QString& key : keys)
        closeRail(key);
}

// Like the two commands below, returns false when no display has a rail, so the caller can tell
// that nothing was shown.
bool KorvelRails::showKorvel()
{
    KorvelRailController* target = targetRail();
    if (target)
        target->show(std::nullopt);
    return target != nullptr;
}

bool KorvelRails::togglePin()
{
    KorvelRailController* target = targetRail();
    if (target)
        target->togglePin();
    return target != nullptr;
}

bool KorvelRails::showModule(const QString& moduleID)
{
    KorvelRailController* target = targetRail();
    if (target)
        target->show(moduleID);
    return target != nullptr;
}

} // namespace korvel

#include "moc_KorvelRails.cpp"
