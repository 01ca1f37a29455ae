#pragma once
// Hot keys in memory for tests: combinations marked as taken refuse a grab, and `press`
// and `release` play key events to the grab that holds a combination.

#include "Platform/DesktopInput/GlobalHotKeys.h"

#include <map>
#include <set>
#include <utility>

namespace korvel {

class FakeGlobalHotKeys final : public GlobalHotKeys {
public:
    HotKeyGrab grab(int id, std::uint32_t keysym, HotKeyModifiers modifiers,
                    std::function<void(bool pressed)> handler) override;
    void release(int id) override { m_grabs.erase(id); }
    std::uint32_t baseKeysym(std::uint32_t nativeKeycode) const override { return nativeKeycode; }

    // Another client holds this combination.
    void take(std::uint32_t keysym, HotKeyModifiers modifiers) { m_taken.insert({keysym, int(modifiers)}); }
    bool unavailable = false;

    bool isGrabbed(int id) const { return m_grabs.count(id) != 0; }
    int grabCount() const { return int(m_grabs.size()); }
    // Plays a press or a release of the combination; false when no grab holds it.
    bool press(std::uint32_t keysym, HotKeyModifiers modifiers) { return deliver(keysym, modifiers, true); }
    bool releaseKey(std::uint32_t keysym, HotKeyModifiers modifiers) { return deliver(keysym, modifiers, false); }

private:
    struct Grab {
        std::uint32_t keysym;
        int modifiers;
        std::function<void(bool)> handler;
    };
    bool deliver(std::uint32_t keysym, HotKeyModifiers modifiers, bool pressed);
    std::map<int, Grab> m_grabs;
    std::set<std::pair<std::uint32_t, int>> m_taken;
};

} // namespace korvel
