#pragma once
// System-wide key combinations that reach Korvel whichever window has the keyboard.
// Main thread only.

#include <QFlags>

#include <cstdint>
#include <functional>

namespace korvel {

enum class HotKeyModifier : std::uint8_t { control = 1, alt = 2, shift = 4, super = 8 };
Q_DECLARE_FLAGS(HotKeyModifiers, HotKeyModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(HotKeyModifiers)

enum class HotKeyGrab {
    grabbed,
    alreadyInUse, // another client holds the combination, or the key is not on the keyboard
    unavailable,  // there is no display to grab keys on
};

class GlobalHotKeys {
public:
    virtual ~GlobalHotKeys() = default;
    // Takes `keysym` with exactly `modifiers` (whatever the lock keys) for `id`, replacing an
    // earlier grab of that id. `handler` runs for each press (true) and for the key's release
    // after it (false), also when the modifiers were let go first; a held key repeats presses
    // without releases.
    virtual HotKeyGrab grab(int id, std::uint32_t keysym, HotKeyModifiers modifiers,
                            std::function<void(bool pressed)> handler) = 0;
    // Gives the combination of `id` back; nothing when it holds none.
    virtual void release(int id) = 0;
    // The symbol the key with this hardware code types without modifiers in the current
    // layout; 0 when unknown.
    virtual std::uint32_t baseKeysym(std::uint32_t nativeKeycode) const = 0;
};

} // namespace korvel
