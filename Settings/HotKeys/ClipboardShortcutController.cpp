/*
 * Keeps one global hot key grabbed in step with its state. The constructor loads the combination,
 * and the first call to registerShortcut() makes the grab. Changes of activity and the end of a
 * recording also go through registerShortcut(), which drops the old grab before trying a new one.
 * Key events come back through handleKey(), which turns held-key repeats into one call of the
 * action.
 */
#include "Settings/HotKeys/ClipboardShortcutController.h"

#include "Core/UserDefaults.h"
#include "Platform/DesktopInput/GlobalHotKeys.h"

namespace korvel {

ClipboardShortcutController::ClipboardShortcutController(UserDefaults& defaults, KorvelShortcutPurpose purpose,
                                                         GlobalHotKeys& hotKeys, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_purpose(purpose), m_hotKeys(hotKeys)
{
    const auto stored = defaults.value(shortcutDefaultsKey(purpose));
    if (!stored) {
        // The built-in combination applies when nothing was ever stored. A stored null is a value,
        // so a cleared shortcut stays cleared at the next start.
        m_shortcut = defaultShortcut(purpose);
    } else if (const auto decoded = decodeStoredShortcut(*stored)) {
        // The decoded value may itself be none, which is how a stored null reads back.
        m_shortcut = *decoded;
    } // an unreadable value gives no shortcut until a new one is saved
}

ClipboardShortcutController::~ClipboardShortcutController() { unregister(); }

void ClipboardShortcutController::setActive(bool active)
{
    if (active == m_isActive)
        return;
    m_isActive = active;
    registerShortcut();
}

void ClipboardShortcutController::unregister()
{
    if (m_isGrabbed)
        m_hotKeys.release(hotKeyID(m_purpose));
    m_isGrabbed = false;
    // After the release no key-up may arrive. A flag left set would make handleKey() take the next
    // press for a repeat and drop it.
    m_keyIsDown = false;
}

void ClipboardShortcutController::registerShortcut()
{
    unregister();
    setErrorMessage({});
    // With nothing to grab, or during recording, the method ends with no grab and an empty
    // message. A setActive() call while recording therefore can't take the key back.
    if (!m_shortcut || m_isRecording)
        return;
    switch (m_hotKeys.grab(hotKeyID(m_purpose), m_shortcut->keysym(), m_shortcut->hotKeyModifiers(),
                           [this](bool pressed) { handleKey(pressed); })) {
    case HotKeyGrab::unavailable:
        setErrorMessage(tr("Couldn’t register the shortcut. Choose another combination."));
        return;
    case HotKeyGrab::alreadyInUse:
        setErrorMessage(tr("That shortcut is already in use. Choose another combination."));
        return;
    case HotKeyGrab::grabbed:
        // Set before the activity check below, because unregister() releases only a key marked as
        // grabbed.
        m_isGrabbed = true;
        break;
    }
    // An inactive key still reports a conflict, but holds no grab.
    if (!m_isActive)
        unregister();
}

void ClipboardShortcutController::handleKey(bool pressed)
{
    if (!pressed) {
        m_keyIsDown = false;
        return;
    }
    if (m_keyIsDown)
        return; // the key repeats while held
    m_keyIsDown = true;
    if (m_onInvoke)
        m_onInvoke();
}

void ClipboardShortcutController::beginRecording()
{
    setRecording(true);
    setErrorMessage({});
    unregister();
}

void ClipboardShortcutController::finishRecording(const std::optional<ClipboardShortcut>& shortcut, bool save)
{
    // Recording must end first, since registerShortcut() returns early while it lasts.
    setRecording(false);
    if (save) {
        if (m_shortcut != shortcut) {
            m_shortcut = shortcut;
            // Listeners already read the new combination here, but the defaults still hold the old
            // one until the next step.
            emit shortcutChanged();
        }
        // Written even when the combination is unchanged, so saving the built-in one stores it
        // explicitly and an unreadable value is replaced.
        m_defaults.setValue(shortcutDefaultsKey(m_purpose), storedShortcut(shortcut));
    }
    registerShortcut();
}

void ClipboardShortcutController::cancelRecording()
{
    setRecording(false);
    registerShortcut();
}

void ClipboardShortcutController::clearShortcut() { finishRecording(std::nullopt, true); }

bool ClipboardShortcutController::capture(quint32 nativeKeycode, int modifiers)
{
    const auto shortcut = ClipboardShortcut::fromKeyEvent(m_hotKeys.baseKeysym(nativeKeycode),
                                                          Qt::KeyboardModifiers(modifiers));
    if (!shortcut)
        return false;
    finishRecording(shortcut, true);
    return true;
}

void ClipboardShortcutController::setErrorMessage(const QString& message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void ClipboardShortcutController::setRecording(bool recording)
{
    if (recording == m_isRecording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

} // namespace korvel

#include "moc_ClipboardShortcutController.cpp"
