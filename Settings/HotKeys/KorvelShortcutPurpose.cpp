/*
 * Maps each purpose to its storage key, built-in combination and grab id, with no state of its
 * own.
 */
#include "Settings/HotKeys/KorvelShortcutPurpose.h"

namespace korvel {

QString shortcutDefaultsKey(KorvelShortcutPurpose purpose)
{
    switch (purpose) {
    case KorvelShortcutPurpose::clipboard:
        return QStringLiteral("korvel.clipboard.shortcut");
    case KorvelShortcutPurpose::meetingSearch:
        return QStringLiteral("korvel.meeting-search.shortcut");
    case KorvelShortcutPurpose::markMoment:
        return QStringLiteral("korvel.mark-moment.shortcut");
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

ClipboardShortcut defaultShortcut(KorvelShortcutPurpose purpose)
{
    // The stored bits 0x1000 and 0x800 combine to 0x1800.
    constexpr std::uint32_t controlOption = ClipboardShortcut::kControl | ClipboardShortcut::kOption;
    switch (purpose) {
    case KorvelShortcutPurpose::clipboard:
        return {9, controlOption, QStringLiteral("V")};
    case KorvelShortcutPurpose::meetingSearch:
        return {46, controlOption, QStringLiteral("M")};
    case KorvelShortcutPurpose::markMoment:
        return {11, controlOption, QStringLiteral("B")};
    }
    return {};
}

// Gives 1 for clipboard, 2 for meetingSearch and 3 for markMoment. Reordering the enumerators
// changes these ids but not the storage keys.
int hotKeyID(KorvelShortcutPurpose purpose) { return int(purpose) + 1; }

} // namespace korvel
