/*
 * Turns requests to reveal, select, pin, drop on or dismiss a rail into changes of its observable
 * fields. Revealed, selected, peek and drag state go through assign(), which stays silent when
 * nothing differs, and animated changes run inside withCurve() so that listeners can read the
 * curve as the signal arrives. Selecting a module also acknowledges its notice and refreshes
 * reminders or the calendar. A preferences subscription closes a panel whose module was switched
 * off and ends drag state once the file tray is off.
 */
#include "App/Rail/KorvelRailState.h"

#include "App/Model/KorvelModel.h"
#include "Modules/ModuleID.h"
#include "App/Model/PreferencesSubscription.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/Reminders/RemindersStore.h"
#include "App/Rail/Activity/DockActivity.h"

#include <algorithm>

namespace korvel {

namespace {

// Assigns a published field and announces it when the value changes.
template <typename T>
void assign(KorvelRailState* owner, T& field, T value, void (KorvelRailState::*changed)())
{
    if (field == value)
        return;
    // The field is stored before the signal goes out, so a directly connected slot already reads
    // the new value.
    field = std::move(value);
    emit(owner->*changed)();
}

// The rail's module list depends only on which modules are on and in which order.
bool sameModuleSet(const KorvelPreferences::Values& a, const KorvelPreferences::Values& b)
{
    return a.orderedIDs == b.orderedIDs && a.enabledIDs == b.enabledIDs;
}

} // namespace

KorvelRailState::KorvelRailState(QString id, KorvelModel& model, bool isPinned, PinChange onPinChange,
                                 const Clock& clock, QObject* parent)
    : QObject(parent),
      m_id(std::move(id)),
      m_model(model),
      m_clock(clock),
      m_isPinned(isPinned),
      m_onPinChange(std::move(onPinChange))
{
    // The subscription is the last member declared, so it is destroyed before the other fields its
    // callback reads.
    m_preferencesSubscription = std::make_unique<PreferencesSubscription>(
        model.preferences(), sameModuleSet, [this](const KorvelPreferences::Values&) { preferencesChanged(); });
}

// Defined here because the header only forward-declares PreferencesSubscription, and unique_ptr
// needs the complete type to delete it.
KorvelRailState::~KorvelRailState() = default;

void KorvelRailState::setPinned(bool pinned)
{
    if (m_isPinned == pinned)
        return;
    m_isPinned = pinned;
    emit isPinnedChanged();
    // Runs after the signal and only for a real change; the pin state given to the constructor is
    // not reported back.
    if (m_onPinChange)
        m_onPinChange(pinned);
}

std::optional<KorvelModule> KorvelRailState::selected() const
{
    if (!m_selectedID)
        return std::nullopt;
    for (KorvelModule& module : m_model.modules()) {
        if (module.id == *m_selectedID)
            return std::move(module);
    }
    return std::nullopt;
}

void KorvelRailState::requestClipboardFocus()
{
    // A counter rather than a flag: every request changes the value, so a repeated one still
    // notifies.
    ++m_clipboardFocusRequest;
    emit clipboardFocusRequestChanged();
}

void KorvelRailState::setDropTarget(bool value)
{
    assign(this, m_isDropTarget, std::move(value), &KorvelRailState::isDropTargetChanged);
}

void KorvelRailState::setActivityPeekID(std::optional<QString> moduleID)
{
    assign(this, m_activityPeekID, std::move(moduleID), &KorvelRailState::activityPeekIDChanged);
}

// Restores the curve that was set before, not `none`, so a nested call returns to the outer curve.
// With `none` set, a `rail` change is announced as rail, then the change's own signals, then none
// again.
void KorvelRailState::withCurve(RailCurve::Kind curve, const std::function<void()>& change)
{
    const RailCurve::Kind previous = m_transitionCurve;
    assign(this, m_transitionCurve, curve, &KorvelRailState::transitionCurveChanged);
    change();
    assign(this, m_transitionCurve, previous, &KorvelRailState::transitionCurveChanged);
}

void KorvelRailState::reveal(bool haptic)
{
    if (m_isRevealed)
        return;
    // Opening the rail lifts the hover suppression that an unpinning pull leaves behind; a call on
    // an open rail returns earlier and keeps it.
    m_suppressesHoverReveal = false;
    if (haptic)
        playHaptic(HapticAction::reveal);
    CalendarStore& calendar = m_model.calendar();
    if (!calendar.isConnected())
        calendar.refreshAuthorizationAndEvents(m_clock.now());
    withCurve(RailCurve::Kind::rail, [this] { setRevealed(true); });
}

// The id is taken by value, so a caller may pass selectedID() or activityPeekID() even though both
// can be reset while this runs.
void KorvelRailState::select(QString moduleID)
{
    if (!isShown(moduleID))
        return;
    m_model.activity().acknowledgeNotice(moduleID);
    if (m_activityPeekID == moduleID)
        setActivityPeekID(std::nullopt);
    if (moduleID == ModuleID::reminders)
        m_model.reminders().refreshAuthorizationAndReminders();
    else if (moduleID == ModuleID::calendar)
        m_model.calendar().refreshAuthorizationAndEvents(m_clock.now());
    // The rail is revealed first, so the panel never opens on a hidden rail. Selecting "notes"
    // twice opens its panel and then closes it, with the rail left revealed both times.
    withCurve(RailCurve::Kind::module, [this, &moduleID] {
        setRevealed(true);
        if (m_selectedID == moduleID)
            setSelectedID(std::nullopt);
        else
            setSelectedID(moduleID);
    });
}

void KorvelRailState::open(QString moduleID)
{
    // The redirect applies only while the agenda is not the open panel; when it is, select() gets
    // the calendar id and closes it.
    if (moduleID == ModuleID::calendar && m_selectedID != ModuleID::calendar) {
        if (const std::optional<QString> destination = m_model.meetingRecordingDestination(m_selectedID)) {
            select(*destination);
            return;
        }
    }
    select(moduleID);
}

void KorvelRailState::collapseWidget()
{
    setSelectedID(std::nullopt);
}

// Sets no curve itself, so callers wrap it in withCurve() to animate it, as finishPinPull() does.
// Unpinning also reaches onPinChange.
void KorvelRailState::dismiss()
{
    setSelectedID(std::nullopt);
    setRevealed(false);
    setPinned(false);
}

// After true the caller must end with finishPinPull(), the only place that clears the flag; until
// then further pulls are refused.
bool KorvelRailState::beginPinPull()
{
    if (!m_isRevealed || m_isPinPullActive || m_isDropTarget || m_isFileDragApproaching)
        return false;
    setPinPullActive(true);
    return true;
}

// nullopt equals neither true nor false, so a cancelled pull skips both branches and only clears
// the active flag.
void KorvelRailState::finishPinPull(std::optional<bool> pin)
{
    if (pin == true) {
        playHaptic(HapticAction::pin);
        setPinned(true);
    } else if (pin == false) {
        playHaptic(HapticAction::unpin);
        // Set before the rail hides, so listeners to that change already see hover reveals
        // suppressed.
        m_suppressesHoverReveal = true;
        withCurve(RailCurve::Kind::rail, [this] { dismiss(); });
    }
    setPinPullActive(false);
}

bool KorvelRailState::receiveDrop(const QMimeData& providers)
{
    if (!filesEnabled())
        return false;
    const bool accepted = m_model.tray().accept(providers);
    // The drop is over whether or not the tray accepted it, so both flags are cleared in either
    // case.
    clearDropFlags();
    return accepted;
}

void KorvelRailState::setFileDragApproaching(bool approaching)
{
    assignFileDragApproaching(approaching && filesEnabled());
}

bool KorvelRailState::isShown(const QString& moduleID) const
{
    const std::vector<KorvelModule> shown = m_model.modules();
    return std::any_of(shown.begin(), shown.end(), [&](const KorvelModule& module) { return module.id == moduleID; });
}

bool KorvelRailState::filesEnabled() const
{
    return m_model.preferences().values().enabledIDs.contains(QString(ModuleID::files));
}

void KorvelRailState::playHaptic(HapticAction action)
{
    if (m_playHaptic)
        m_playHaptic(action);
}

void KorvelRailState::setRevealed(bool value)
{
    assign(this, m_isRevealed, std::move(value), &KorvelRailState::isRevealedChanged);
}

void KorvelRailState::setSelectedID(std::optional<QString> value)
{
    assign(this, m_selectedID, std::move(value), &KorvelRailState::selectedIDChanged);
}

void KorvelRailState::setPinPullActive(bool value)
{
    assign(this, m_isPinPullActive, std::move(value), &KorvelRailState::isPinPullActiveChanged);
}

void KorvelRailState::assignFileDragApproaching(bool value)
{
    assign(this, m_isFileDragApproaching, std::move(value), &KorvelRailState::isFileDragApproachingChanged);
}

void KorvelRailState::clearDropFlags()
{
    setDropTarget(false);
    assignFileDragApproaching(false);
}

void KorvelRailState::preferencesChanged()
{
    emit modulesChanged();
    if (!filesEnabled())
        clearDropFlags();
    // Without this the id would keep naming a module that selected() no longer finds. Only the
    // panel closes; the rail stays as it was.
    if (m_selectedID && !isShown(*m_selectedID))
        withCurve(RailCurve::Kind::module, [this] { setSelectedID(std::nullopt); });
}

} // namespace korvel

#include "moc_KorvelRailState.cpp"
