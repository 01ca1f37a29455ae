#pragma once
// Windows in memory for tests: a script of which window is active and has the focus, which
// windows exist, whether modifiers are held, and what the paste key reached.

#include "Platform/DesktopInput/DesktopWindows.h"

#include <QList>

#include <map>
#include <set>

namespace korvel {

class FakeDesktopWindows final : public DesktopWindows {
public:
    std::optional<DesktopWindow> activeWindow() const override { return m_active; }
    std::uint64_t focusedWindow() const override { return m_focused; }
    void setActivationHandler(std::function<void(const DesktopWindow&)> handler) override
    {
        m_handler = std::move(handler);
    }
    bool exists(std::uint64_t window) const override { return m_existing.count(window) != 0; }
    bool activate(std::uint64_t window) override;
    bool modifierKeysHeld() const override { return modifiersHeld; }
    bool sendPasteKey(std::uint64_t window, bool withShift) override;

    // A window opens; it exists until `close`.
    void open(const DesktopWindow& window)
    {
        m_existing.insert(window.id);
        m_known[window.id] = window;
    }
    void close(std::uint64_t window) { m_existing.erase(window); }
    // The window manager activates `window` and announces it.
    void activateByUser(const DesktopWindow& window);
    // The window manager names no window active, as it may between two activations.
    void deactivate()
    {
        m_active.reset();
        m_focused = 0;
    }
    // The window manager still names `window` active, as it does a window that has gone while
    // no other took the focus; nothing has the focus.
    void leaveActiveName(const DesktopWindow& window)
    {
        m_active = window;
        m_focused = 0;
    }

    bool modifiersHeld = false;
    bool refusesActivation = false;
    bool activatesOnRequest = true;    // an activation request makes the window active at once
    bool keysUnavailable = false;      // like a display without XTEST
    QList<std::uint64_t> activationRequests;
    struct SentKey {
        std::uint64_t window;
        bool withShift;
    };
    QList<SentKey> sentKeys;

private:
    std::optional<DesktopWindow> m_active;
    std::uint64_t m_focused = 0; // the window made active, unless the script says otherwise
    std::set<std::uint64_t> m_existing;
    std::map<std::uint64_t, DesktopWindow> m_known;
    std::function<void(const DesktopWindow&)> m_handler;
};

} // namespace korvel
