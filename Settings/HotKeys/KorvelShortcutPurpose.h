#pragma once
// The three global hot keys: where each is stored, its built-in combination and its id.

#include "Settings/HotKeys/ClipboardShortcut.h"

#include <QString>

#include <array>

namespace korvel {

enum class KorvelShortcutPurpose { clipboard, meetingSearch, markMoment };

inline constexpr std::array kShortcutPurposes{KorvelShortcutPurpose::clipboard, KorvelShortcutPurpose::meetingSearch,
                                              KorvelShortcutPurpose::markMoment};

// "korvel.clipboard.shortcut", "korvel.meeting-search.shortcut", "korvel.mark-moment.shortcut".
QString shortcutDefaultsKey(KorvelShortcutPurpose purpose);
// Ctrl+Alt with V, M and B.
ClipboardShortcut defaultShortcut(KorvelShortcutPurpose purpose);
// The purpose's position plus one.
int hotKeyID(KorvelShortcutPurpose purpose);

} // namespace korvel
