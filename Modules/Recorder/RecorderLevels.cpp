/*
 * Maps meter readings to display levels and durations to clock text, as pure functions.
 */
#include "Modules/Recorder/RecorderLevels.h"

#include <algorithm>
#include <cmath>

namespace korvel {

double recorderMeterLevel(float average, float peak)
{
    // Average -40 and peak -20 give x = -32, v = 0.36 and a level of about 0.51.
    const float x = std::max(average, peak - 12.0f);
    float v = std::min((x + 50.0f) / 50.0f, 1.0f);
    // The negated test also turns NaN into 0.
    if (!(v >= 0.0f))
        v = 0.0f;
    return std::max(static_cast<double>(std::pow(v, 0.65f)), kRecorderRestingLevel);
}

QString recorderDurationText(double seconds)
{
    const double whole = std::isfinite(seconds) ? std::max(0.0, std::floor(seconds)) : 0.0;
    const auto total = static_cast<long long>(whole);
    return QString::asprintf("%02lld:%02lld", total / 60, total % 60);
}

} // namespace korvel
