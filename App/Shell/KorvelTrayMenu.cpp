/*
 * Joins the tray item to the rest of the shell. inputs() gathers modules, hot key labels,
 * recording state and updater readiness into one snapshot, which the status item fetches through a
 * callback. A chosen entry comes back to perform(), which calls the rails, the recording, the
 * support links or the updater, or emits a signal. Changed module ids or hot key labels rebuild
 * the menu. The rails may be absent, so they are tested before each use.
 */
#include "App/Shell/KorvelTrayMenu.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/KorvelRails.h"
#include "App/Shell/KorvelHotKeys.h"
#include "App/Shell/KorvelStatusItem.h"
#include "App/Shell/KorvelSupportLinkOpener.h"
#include "App/Shell/KorvelUpdates.h"
#include "Meetings/Store/MeetingStore.h"
#include "Updates/KorvelUpdateController.h"

namespace korvel {

namespace {

// The order is kept, so comparing two lists shows a reordering as well as an added or removed
// module. A changed title or symbol alone does not show.
QStringList moduleIDs(const KorvelModel& model)
{
    QStringList ids;
    for (const KorvelModule& module : model.modules())
        ids << module.id;
    return ids;
}

} // namespace

KorvelTrayMenu::KorvelTrayMenu(KorvelModel& model, KorvelHotKeys& hotKeys, KorvelUpdates& updates,
                               LinkOpener& links, ClipboardWriter& clipboard, QObject* parent)
    : QObject(parent), m_model(model), m_hotKeys(hotKeys), m_updates(updates),
      m_supportLinks(std::make_unique<KorvelSupportLinkOpener>(links, clipboard)), m_moduleIDs(moduleIDs(model))
{
    // The menu follows the enabled modules in the user's order, and nothing else of the model.
    connect(&m_model, &KorvelModel::changed, this, &KorvelTrayMenu::modulesMaybeChanged, Qt::QueuedConnection);
    // Opening the menu refreshes only the recording and update entries, so new labels need a whole
    // rebuild.
    connect(&m_hotKeys, &KorvelHotKeys::menuLabelsChanged, this, [this] {
        if (m_statusItem)
            m_statusItem->rebuildMenu();
    });
}

// Defined here because the owned types are only forward-declared in the header, and unique_ptr
// needs them complete to delete them.
KorvelTrayMenu::~KorvelTrayMenu() = default;

void KorvelTrayMenu::setRails(KorvelRails* rails)
{
    m_rails = rails;
}

void KorvelTrayMenu::show()
{
    // A second call keeps the item that is already there, with its connections.
    if (m_statusItem)
        return;
    // The status item calls this back while it is being constructed, so inputs() must already work
    // here.
    m_statusItem = std::make_unique<KorvelStatusItem>([this] { return inputs(); });
    connect(m_statusItem.get(), &KorvelStatusItem::triggered, this, &KorvelTrayMenu::perform);
    // The menu acts on the rail of the display under the pointer while it is open.
    connect(m_statusItem.get(), &KorvelStatusItem::aboutToShow, this, [this] {
        if (m_rails) {
            // The target is set before tracking begins, so the rails already know which display
            // the menu belongs to.
            m_rails->setMenuTargetID(m_rails->pointerDisplayID());
            m_rails->menuBeganTracking();
        }
    });
    connect(m_statusItem.get(), &KorvelStatusItem::closed, this, [this] {
        if (m_rails) {
            // The closed signal comes one event-loop turn after the menu hid, so a chosen entry
            // has already acted on this target when it is cleared.
            m_rails->setMenuTargetID(std::nullopt);
            m_rails->menuEndedTracking();
        }
    });
    m_statusItem->show();
}

void KorvelTrayMenu::hide()
{
    // Deleting the item also drops its connections. A later show() builds a new one from the
    // inputs of that moment.
    m_statusItem.reset();
}

void KorvelTrayMenu::modulesMaybeChanged()
{
    // Runs from a queued connection, after the code that changed the model has returned. Going
    // from "a, b" to "b, a" rebuilds the menu, while several queued calls for one change stop at
    // the comparison after the first.
    QStringList ids = moduleIDs(m_model);
    if (ids == m_moduleIDs)
        return;
    m_moduleIDs = std::move(ids);
    if (m_statusItem)
        m_statusItem->rebuildMenu();
    if (m_rails)
        m_rails->updatePointer();
}

StatusMenuInputs KorvelTrayMenu::inputs() const
{
    StatusMenuInputs inputs;
    for (const KorvelModule& module : m_model.modules())
        inputs.modules << StatusMenuModule{module.id, module.title, module.symbol};
    inputs.meetingSearchShortcut = m_hotKeys.menuLabel(KorvelShortcutPurpose::meetingSearch);
    inputs.markMomentShortcut = m_hotKeys.menuLabel(KorvelShortcutPurpose::markMoment);
    const MeetingRecordingControl& recording = m_model.meetings().recording();
    inputs.isRecording = recording.isRecording();
    inputs.isPaused = recording.isPaused();
    inputs.isStopping = recording.isStopping();
    // Uses ifMade() so that merely reading the inputs never creates the update controller. Until
    // one exists, the check entry is disabled.
    inputs.canCheckForUpdates = m_updates.ifMade() && m_updates.ifMade()->canCheckForUpdates();
    return inputs;
}

void KorvelTrayMenu::perform(StatusMenuAction action, const QString& moduleID)
{
    switch (action) {
    case StatusMenuAction::showKorvel:
        return showKorvel();
    case StatusMenuAction::togglePin:
        return togglePin();
    case StatusMenuAction::showModule:
        return showModule(moduleID);
    case StatusMenuAction::markMoment:
        return m_model.meetings().recording().markMoment();
    case StatusMenuAction::showSettings:
        emit settingsRequested();
        return;
    case StatusMenuAction::quit:
        emit quitRequested();
        return;
    case StatusMenuAction::showOnboarding:
        emit onboardingRequested();
        return;
    case StatusMenuAction::openGuides:
        return m_supportLinks->openGuides();
    case StatusMenuAction::sendFeedback:
        return m_supportLinks->sendFeedback();
    case StatusMenuAction::checkForUpdates:
        // Unlike inputs(), this makes the controller if there is none yet.
        return m_updates.controller().updater().checkForUpdates();
    case StatusMenuAction::showMeetingSearch:
        emit meetingSearchRequested();
        return;
    case StatusMenuAction::none:
        return; // their windows and links come with their own features
    }
}

void KorvelTrayMenu::showKorvel()
{
    // The rails are held by a guarded pointer, so deleted rails count as none. A false result from
    // them also leads to settings, and the next two methods follow the same pattern.
    if (!m_rails || !m_rails->showKorvel())
        emit settingsRequested();
}

void KorvelTrayMenu::togglePin()
{
    if (!m_rails || !m_rails->togglePin())
        emit settingsRequested();
}

void KorvelTrayMenu::showModule(const QString& moduleID)
{
    if (!m_rails || !m_rails->showModule(moduleID))
        emit settingsRequested();
}

} // namespace korvel

#include "moc_KorvelTrayMenu.cpp"
