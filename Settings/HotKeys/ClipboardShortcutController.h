#pragma once
// One global hot key: keeps its combination in the user defaults, grabs it while active,
// runs `onInvoke` once per press, and records a new combination for the settings row.

#include "Settings/HotKeys/KorvelShortcutPurpose.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class GlobalHotKeys;
class UserDefaults;

class ClipboardShortcutController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasShortcut READ hasShortcut NOTIFY shortcutChanged)
    Q_PROPERTY(QString label READ label NOTIFY shortcutChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
public:
    // Loads the combination; grabs nothing yet.
    ClipboardShortcutController(UserDefaults& defaults, KorvelShortcutPurpose purpose, GlobalHotKeys& hotKeys,
                                QObject* parent = nullptr);
    ~ClipboardShortcutController() override;

    KorvelShortcutPurpose purpose() const { return m_purpose; }
    const std::optional<ClipboardShortcut>& shortcut() const { return m_shortcut; }
    bool hasShortcut() const { return m_shortcut.has_value(); }
    QString label() const { return m_shortcut ? m_shortcut->label() : QString(); }
    QString errorMessage() const { return m_errorMessage; }
    bool isRecording() const { return m_isRecording; }

    void setOnInvoke(std::function<void()> action) { m_onInvoke = std::move(action); }
    bool isActive() const { return m_isActive; }
    // A change grabs or releases the key again.
    void setActive(bool active);

    // Grabs the key again from the current state.
    Q_INVOKABLE void registerShortcut();
    Q_INVOKABLE void unregister();
    // Releases the key while a new combination is typed.
    Q_INVOKABLE void beginRecording();
    // Leaves recording; with `save`, stores `shortcut` (none clears it); then grabs again.
    void finishRecording(const std::optional<ClipboardShortcut>& shortcut, bool save);
    // Leaves recording and keeps the old combination.
    Q_INVOKABLE void cancelRecording();
    // Leaves recording with no combination stored.
    Q_INVOKABLE void clearShortcut();
    // Saves the combination a key press makes while recording; false (still recording) when
    // it makes none.
    Q_INVOKABLE bool capture(quint32 nativeKeycode, int modifiers);

signals:
    void shortcutChanged();
    void errorMessageChanged();
    void isRecordingChanged();

private:
    void setErrorMessage(const QString& message);
    void setRecording(bool recording);
    void handleKey(bool pressed);

    UserDefaults& m_defaults;
    KorvelShortcutPurpose m_purpose;
    GlobalHotKeys& m_hotKeys;
    std::optional<ClipboardShortcut> m_shortcut;
    QString m_errorMessage;
    bool m_isRecording = false;
    bool m_isActive = true;
    bool m_isGrabbed = false;
    bool m_keyIsDown = false;
    std::function<void()> m_onInvoke;
};

} // namespace korvel
