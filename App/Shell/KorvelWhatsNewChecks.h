#pragma once
// Opens the what's-new window once, at a quiet moment, for a user who updated: a 5 s check
// runs while the gate is eligible, Korvel ran before, the version is unseen and the user is
// present; each check opens the window only when nothing else is going on.

#include "Updates/WhatsNew/KorvelWhatsNewGate.h"
#include "Core/Clock.h"

#include <functional>
#include <memory>

namespace korvel {

class KorvelWhatsNewChecks {
public:
    static constexpr Duration kCheckInterval = std::chrono::seconds(5);

    // What a check looks at, and the window it opens; by default nothing is going on and no
    // window can open.
    class Surroundings {
    public:
        virtual ~Surroundings() = default;
        virtual bool presenceSuspended() const { return false; }
        virtual bool screenLocked() const { return false; }
        // A rail under the pointer, the user present, nothing else going on.
        virtual bool canPresentReminderPeek() const { return true; }
        virtual bool isPeeking() const { return false; }
        // The recorder or the meeting store would lose something by an interruption.
        virtual bool storesAreBusy() const { return false; }
        virtual bool meetingSearchIsVisible() const { return false; }
        virtual bool whatsNewIsVisible() const { return false; }
        // A visible Korvel window that is not a rail panel (settings, the welcome guide).
        virtual bool otherWindowIsVisible() const { return false; }
        // Shows the window, creating it once; true when it is visible afterwards.
        virtual bool showWhatsNew() { return false; }
    };

    // Without a gate nothing is checked; `scheduler` times the checks on this thread;
    // `surroundings` outlive the checks.
    KorvelWhatsNewChecks(std::unique_ptr<KorvelWhatsNewGate> gate, Surroundings& surroundings, Scheduler& scheduler);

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
    Surroundings& m_surroundings;
    Scheduler& m_scheduler;
    TimerHandle m_timer;
};

} // namespace korvel
