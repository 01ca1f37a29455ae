/*
 * Owns one shortcut controller per purpose and turns their callbacks into signals. Construction
 * only creates the controllers; bind() sets each callback before registering its key, so a press
 * has somewhere to go from the start. The mark-moment key is also switched on and off as recording
 * starts and stops, and unbind() unregisters all three.
 */
#include "App/Shell/KorvelHotKeys.h"

#include "Core/Log.h"
#include "Meetings/Store/MeetingRecordingControl.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"

namespace korvel {

KorvelHotKeys::KorvelHotKeys(UserDefaults& defaults, GlobalHotKeys& hotKeys, QObject* parent) : QObject(parent)
{
    for (std::size_t i = 0; i < kShortcutPurposes.size(); ++i)
        m_controllers[i] = std::make_unique<ClipboardShortcutController>(defaults, kShortcutPurposes[i], hotKeys);
}

KorvelHotKeys::~KorvelHotKeys() = default;

ClipboardShortcutController& KorvelHotKeys::controller(KorvelShortcutPurpose purpose) const
{
    // Controllers are stored by position in kShortcutPurposes but found by the purpose's numeric
    // value, so the two orders must agree. A value out of range throws from at().
    return *m_controllers.at(std::size_t(purpose));
}

std::array<QObject*, 3> KorvelHotKeys::controllers() const
{
    return {m_controllers[0].get(), m_controllers[1].get(), m_controllers[2].get()};
}

std::optional<QString> KorvelHotKeys::menuLabel(KorvelShortcutPurpose purpose) const
{
    const auto& shortcut = controller(purpose).shortcut();
    if (!shortcut || shortcut->key.size() != 1)
        return std::nullopt;
    return shortcut->label();
}

// Meant to be called once: each call adds its connections again, so a repeat would emit
// menuLabelsChanged twice per change.
void KorvelHotKeys::bind(MeetingRecordingControl& meetings)
{
    ClipboardShortcutController& clipboard = controller(KorvelShortcutPurpose::clipboard);
    ClipboardShortcutController& search = controller(KorvelShortcutPurpose::meetingSearch);
    ClipboardShortcutController& mark = controller(KorvelShortcutPurpose::markMoment);
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qCInfo(lcApp, "On a Wayland session the hot keys work only while an X11 window has the keyboard.");
    clipboard.setOnInvoke([this] { emit clipboardPressed(); });
    clipboard.registerShortcut();
    search.setOnInvoke([this] { emit meetingSearchPressed(); });
    search.registerShortcut();
    mark.setOnInvoke([this] { emit markMomentPressed(); });
    // The active state is set before registering, as the signal connected below reports only later
    // changes.
    mark.setActive(meetings.isRecording());
    mark.registerShortcut();
    // The clipboard key is left out because the status menu shows just these two.
    for (ClipboardShortcutController* menuKey : {&search, &mark})
        connect(menuKey, &ClipboardShortcutController::shortcutChanged, this, &KorvelHotKeys::menuLabelsChanged,
                Qt::QueuedConnection);
    // Queued, so isRecording() is read after the change has finished; with the mark controller as
    // context, the connection ends with it.
    connect(&meetings, &MeetingRecordingControl::activeMeetingIDChanged, &mark,
            [&mark, &meetings] { mark.setActive(meetings.isRecording()); }, Qt::QueuedConnection);
}

void KorvelHotKeys::unbind()
{
    for (auto& controller : m_controllers)
        controller->unregister();
}

} // namespace korvel

#include "moc_KorvelHotKeys.cpp"
