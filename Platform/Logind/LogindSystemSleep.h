#pragma once
// SystemSleep through systemd-logind on D-Bus: its PrepareForSleep signal, taken only from
// the owner of "org.freedesktop.login1", and a "delay" inhibitor lock for sleep and shutdown.

#include "Platform/SystemSleep/SystemSleep.h"

namespace korvel {

class LogindSystemSleep final : public SystemSleep {
public:
    // `session` talks to a logind on the session bus instead of the system bus (tests run a
    // stand-in there).
    explicit LogindSystemSleep(bool session = false) : m_session(session) {}

    // The handler runs on a thread of the watch's own; destroying the handle waits for it.
    std::unique_ptr<SystemSleepHandle> watchSleep(std::function<void(bool goingToSleep)> handler) override;
    std::unique_ptr<SystemSleepHandle> delaySleepAndShutdown(const QString& why) override;

private:
    bool m_session;
};

} // namespace korvel
