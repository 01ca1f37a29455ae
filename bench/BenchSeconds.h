#pragma once
// How long a bench that measures over a stretch of time runs.

#include <QtGlobal>

namespace korvel::bench {

// The seconds the environment variable `name` gives when set, else `fallback`.
inline double secondsFromEnvironment(const char* name, double fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name).toDouble() : fallback;
}

} // namespace korvel::bench
