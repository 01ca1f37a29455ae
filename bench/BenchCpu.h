#pragma once
// CPU time of a process or one of its threads, read from /proc.

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace korvel::bench {

// CPU seconds (user and system) used so far by a process, or a thread given as
// "<pid>/task/<tid>".
inline double cpuSeconds(const std::string& id)
{
    std::ifstream stat("/proc/" + id + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15)
            ticks += std::stod(field);
        if (index == 15)
            break;
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

} // namespace korvel::bench
