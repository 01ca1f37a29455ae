#pragma once
// CPU time of a process or one of its threads, as the scheduler counts it (nanoseconds of run
// time, not the timer ticks of /proc/<pid>/stat, which sample short, frequent wake-ups badly).

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace korvel::bench {

// CPU seconds used so far by a process (its ended threads included), or a thread given as
// "<pid>/task/<tid>".
inline double cpuSeconds(const std::string& id)
{
    if (id.find('/') != std::string::npos) {
        std::ifstream schedstat("/proc/" + id + "/schedstat");
        double nanoseconds = 0;
        schedstat >> nanoseconds;
        return nanoseconds / 1e9;
    }
    clockid_t clock;
    timespec used{};
    if (clock_getcpuclockid(pid_t(std::stol(id)), &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
}

} // namespace korvel::bench
