/*
 * Turns callback times into printable timing lines. record() files each interval in one list, or
 * in both when something moved, and report() works on copies of those lists, so it can be called
 * while recording goes on.
 */
#include "Rendering/Presentation/AnimationProfile.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace korvel {

namespace {

struct IntervalStatistics {
    std::size_t count = 0;
    double rate = 0;   // callbacks per second
    double median = 0; // seconds
    double p95 = 0;
    double max = 0;
};

// Needs at least one interval, since n - 1 would wrap at zero; report() checks this before each
// call. Sorting touches only the by-value copy. With 30 intervals the p95 index is floor(28.5) =
// 28, the second largest.
IntervalStatistics statistics(std::vector<double> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    const std::size_t n = intervals.size();
    const double sum = std::accumulate(intervals.begin(), intervals.end(), 0.0);
    const auto p95Index = std::min(n - 1, std::size_t(std::floor(0.95 * double(n))));
    return {n, double(n) / sum, intervals[n / 2], intervals[p95Index], intervals.back()};
}

template <typename... Args>
QByteArray format(const char* pattern, Args... args)
{
    char line[256];
    const int length = std::snprintf(line, sizeof line, pattern, args...);
    // snprintf returns the length the whole text needed, or a negative number on failure, so the
    // clamp keeps the copy within what the buffer holds.
    return QByteArray(line, std::clamp(length, 0, int(sizeof line) - 1));
}

} // namespace

bool animationProfilingRequested()
{
    return QCoreApplication::arguments().contains(QLatin1String(profileAnimationArgument));
}

void AnimationProfile::record(double now, bool moving)
{
    if (m_lastCallback) {
        const double interval = now - *m_lastCallback;
        m_callbackIntervals.push_back(interval);
        if (moving)
            m_movingIntervals.push_back(interval);
    }
    m_lastCallback = now;
}

QByteArray AnimationProfile::report(int screenRate, double requestedRate) const
{
    if (m_callbackIntervals.empty())
        return {};
    const auto all = statistics(m_callbackIntervals);
    QByteArray text = format(
        "Korvel animation: screen=%d Hz requested=%.0f Hz callbacks=%.1f Hz intervals=%d "
        "median=%.2f ms p95=%.2f ms max=%.2f ms\n",
        screenRate, requestedRate, all.rate, int(all.count), all.median * 1000, all.p95 * 1000,
        all.max * 1000);
    if (!m_movingIntervals.empty()) {
        const auto moving = statistics(m_movingIntervals);
        text += format("Korvel visible motion: callbacks=%.1f Hz p95=%.2f ms intervals=%d\n",
                       moving.rate, moving.p95 * 1000, int(moving.count));
    }
    return text;
}

void AnimationProfile::reset()
{
    m_callbackIntervals.clear();
    m_movingIntervals.clear();
    // The next record() then only sets a starting time, which keeps the gap across the reset out
    // of the intervals.
    m_lastCallback.reset();
}

} // namespace korvel
