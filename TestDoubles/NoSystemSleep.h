#pragma once
// A session manager that never reports sleep and never delays it.

#include "Platform/SystemSleep/SystemSleep.h"

namespace korvel {

class NoSystemSleep final : public SystemSleep {
public:
    std::unique_ptr<SystemSleepHandle> watchSleep(std::function<void(bool)>) override { return nullptr; }
    std::unique_ptr<SystemSleepHandle> delaySleepAndShutdown(const QString&) override { return nullptr; }
};

} // namespace korvel
