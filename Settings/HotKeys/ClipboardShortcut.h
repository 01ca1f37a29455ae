#pragma once
// One stored key combination of a global hot key. Key codes and modifier bits keep the
// stored form shared with other installations: key codes of the Apple keyboard layout
// (9 is V) and the modifier bits below; one table maps the key codes to X keysyms.

#include "Core/Json.h"
#include "Platform/DesktopInput/GlobalHotKeys.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace korvel {

struct ClipboardShortcut {
    static constexpr std::uint32_t kCommand = 0x100; // Super on this keyboard
    static constexpr std::uint32_t kShift = 0x200;
    static constexpr std::uint32_t kOption = 0x800; // Alt
    static constexpr std::uint32_t kControl = 0x1000;

    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    QString key; // the key's character, upper-cased

    friend bool operator==(const ClipboardShortcut&, const ClipboardShortcut&) = default;

    // A combination from a key press: `baseKeysym` is what the key types without modifiers.
    // None without Ctrl, Alt or Super, or for a key that types no character.
    static std::optional<ClipboardShortcut> fromKeyEvent(std::uint32_t baseKeysym, Qt::KeyboardModifiers modifiers);

    // "Ctrl+Alt+V": Ctrl, Alt, Shift and Super in that order, then the key.
    QString label() const;
    // The X keysym of `keyCode`; 0 for a key code outside the table.
    std::uint32_t keysym() const;
    HotKeyModifiers hotKeyModifiers() const;
};

// The stored form: an object with "keyCode", "modifiers" and "key", or null for no shortcut.
Json storedShortcut(const std::optional<ClipboardShortcut>& shortcut);
// The stored value read back: an outer none when it is unreadable.
std::optional<std::optional<ClipboardShortcut>> decodeStoredShortcut(const Json& stored);

// The key-code table both ways; 0 and none outside it.
std::uint32_t keysymForKeyCode(std::uint32_t keyCode);
std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym);

} // namespace korvel
