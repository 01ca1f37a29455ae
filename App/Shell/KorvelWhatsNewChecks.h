#pragma once
// Opens the what's-new window once, at a quiet moment, for a user who updated: a 5 s check
// runs while the gate is eligible, Korvel ran before, the version is unseen and the user is
// present; each check opens the window only when nothing else is going on.

#include "App/Shell/KorvelWhatsNewGate.h"
#include "Core/Clock.h"

#include <functional>
#include <memory>

namespace korvel {

class KorvelWhatsNewChecks {
public:
    static constexpr Duration kCheckInterval = std::chrono::seconds(5);

    struct Hooks {
        std::function<bool()> presenceSuspended = [] { return false; };
        std::function<bool()> screenLocked = [] { return false; };
        // A rail under the pointer, the user present, nothing else going on.
        std::function<bool()> canPresentReminderPeek = [] { return true; };
        std::function<bool()> isPeeking = [] { return false; };
        // The recorder or the meeting store would lose something by an interruption.
        std::function<bool()> storesAreBusy = [] { return false; };
        std::function<bool()> meetingSearchIsVisible = [] { return false; };
        std::function<bool()> whatsNewIsVisible = [] { return false; };
        // A visible Korvel window that is not a rail panel (settings, the welcome guide).
        std::function<bool()> otherWindowIsVisible = [] { return false; };
        // Shows the window, creating it once; true when it is visible afterwards.
        std::function<bool()> show = [] { return false; };
    };

    // Without a gate nothing is checked; `scheduler` times the checks on this thread.
    KorvelWhatsNewChecks(std::unique_ptr<KorvelWhatsNewGate> gate, Hooks hooks, Scheduler& scheduler);

    // Stops the checks, then starts them again when they may open the window at all.
    void schedule();
    // One check: opens the window when every condition holds.
    void update();
    // Opens the window regardless of the conditions (the settings' action) and, once it is
    // visible, marks the version seen.
    void show();
    // Stops the checks for good (termination).
    void stop() { m_timer.cancel(); }

    bool isChecking() const { return m_timer.isActive(); }
    KorvelWhatsNewGate* gate() const { return m_gate.get(); }

private:
    bool mayEverOpen() const;

    std::unique_ptr<KorvelWhatsNewGate> m_gate;
    Hooks m_hooks;
    Scheduler& m_scheduler;
    TimerHandle m_timer;
};

} // namespace korvel
