#include "Platform/SystemSleep/SystemSleep.h"

namespace korvel {

std::unique_ptr<SystemSleepHandle> NoSystemSleep::watchSleep(std::function<void(bool)>)
{
    return nullptr;
}

std::unique_ptr<SystemSleepHandle> NoSystemSleep::delaySleepAndShutdown(const QString&)
{
    return nullptr;
}

} // namespace korvel
