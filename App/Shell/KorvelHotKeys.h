#pragma once
// The three global hot keys of the running application: the clipboard, meeting-search and
// mark-moment keys. Each press emits its signal; the mark-moment key is live only while a
// meeting records.

#include "Settings/HotKeys/KorvelShortcutPurpose.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace korvel {

class ClipboardShortcutController;
class GlobalHotKeys;
class MeetingRecordingControl;
class UserDefaults;

class KorvelHotKeys : public QObject {
    Q_OBJECT
public:
    // Loads the combinations from `defaults`; grabs nothing yet.
    KorvelHotKeys(UserDefaults& defaults, GlobalHotKeys& hotKeys, QObject* parent = nullptr);
    ~KorvelHotKeys() override;

    ClipboardShortcutController& controller(KorvelShortcutPurpose purpose) const;
    // The controllers in the order of `kShortcutPurposes`, for the settings window's rows.
    std::array<QObject*, 3> controllers() const;
    // The key's label for the status menu; none unless the key is a single character.
    std::optional<QString> menuLabel(KorvelShortcutPurpose purpose) const;

    // Grabs the keys; the mark-moment key follows whether `meetings` records.
    void bind(MeetingRecordingControl& meetings);
    // Releases every key.
    void unbind();

signals:
    void clipboardPressed();
    void meetingSearchPressed();
    void markMomentPressed();
    // The meeting-search or mark-moment combination changed: the status menu shows them.
    void menuLabelsChanged();

private:
    std::array<std::unique_ptr<ClipboardShortcutController>, 3> m_controllers;
};

} // namespace korvel
