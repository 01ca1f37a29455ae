#pragma once
// The system going to sleep or shutting down, as the session manager announces it.

#include <QString>

#include <functional>
#include <memory>

namespace korvel {

// Ends a watch, or lets the system go on, when it is destroyed.
class SystemSleepHandle {
public:
    virtual ~SystemSleepHandle() = default;
};

class SystemSleep {
public:
    virtual ~SystemSleep();
    // Calls `handler` (on any thread) with true just before the system sleeps and with false
    // after it woke, until the handle goes; null when the session manager cannot be reached.
    virtual std::unique_ptr<SystemSleepHandle> watchSleep(std::function<void(bool goingToSleep)> handler) = 0;
    // Makes the system wait, within its own limit, before sleeping or shutting down until the
    // handle goes; `why` is shown to the user. Null when the session manager refuses.
    virtual std::unique_ptr<SystemSleepHandle> delaySleepAndShutdown(const QString& why) = 0;
};

} // namespace korvel
