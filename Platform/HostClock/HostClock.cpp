/*
 * Reads the monotonic clock as nanosecond ticks and converts between ticks and seconds, keeping 0
 * free as the mark for a missing time stamp.
 */
#include "Platform/HostClock/HostClock.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace korvel {

HostTime hostTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const HostTime ticks = HostTime(now.tv_sec) * 1'000'000'000u + HostTime(now.tv_nsec);
    return ticks == 0 ? 1 : ticks;
}

SystemHostClock& SystemHostClock::shared()
{
    static SystemHostClock clock;
    return clock;
}

double secondsForHostTime(HostTime ticks)
{
    return double(ticks) / kHostTicksPerSecond;
}

HostTime hostTimeForSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    const double ticks = std::round(seconds * kHostTicksPerSecond);
    // As a double the largest tick count rounds up to 2^64, which HostTime cannot hold, so >= has
    // to catch that value before the cast.
    if (ticks >= double(std::numeric_limits<HostTime>::max()))
        return std::numeric_limits<HostTime>::max();
    return HostTime(ticks);
}

} // namespace korvel
