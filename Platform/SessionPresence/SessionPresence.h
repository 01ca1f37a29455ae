#pragma once
// Whether the user is at this computer, as the session manager and the screen saver tell it:
// sleep and wake, the session becoming active or inactive, and the screen locking.

#include <functional>

namespace korvel {

class SessionPresence {
public:
    struct Handlers {
        // True just before the system sleeps, false after it woke.
        std::function<void(bool goingToSleep)> sleep;
        // The user's session became the active (foreground) one, or stopped being it.
        std::function<void(bool active)> sessionActive;
        // The screen was locked or unlocked (by the session manager or the screen saver).
        std::function<void(bool locked)> screenLocked;
    };

    virtual ~SessionPresence() = default;
    // Delivers changes on the main thread from now on; a source that cannot be reached simply
    // reports nothing.
    virtual void watch(Handlers handlers) = 0;
};

// For systems without a session manager: reports nothing.
class NoSessionPresence final : public SessionPresence {
public:
    void watch(Handlers) override {}
};

} // namespace korvel
