/*
 * Keeps the pauses in the order they were made and derives everything else from them and the
 * origin. activeSeconds() is the base: slices() uses it to give sample runs their media time, and
 * microphoneStalled() to measure silence without counting pauses.
 */
#include "Meetings/Capture/MeetingAudioTimeline.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr double kMicrophoneStallSeconds = 5.0;
}

void MeetingAudioTimeline::pause(HostTime at)
{
    // A second pause while one is open is ignored, so its earlier start stands.
    if (!isPaused())
        m_pauses.push_back(Pause{at, std::nullopt});
}

void MeetingAudioTimeline::resume(HostTime at)
{
    if (!isPaused())
        return;
    m_pauses.back().end = at;
    m_lastResumeAt = at;
}

double MeetingAudioTimeline::activeSeconds(HostTime at) const
{
    if (m_origin >= at)
        return 0;
    HostTime paused = 0;
    for (const Pause& pause : m_pauses) {
        if (pause.start >= at)
            continue;
        // A pause still open, or ending after `at`, counts only up to `at`.
        const HostTime end = pause.end && *pause.end < at ? *pause.end : at;
        if (end > pause.start)
            paused += end - pause.start;
    }
    return std::max(0.0, secondsForHostTime(at - m_origin) - secondsForHostTime(paused));
}

bool MeetingAudioTimeline::microphoneStalled(HostTime lastHostTime, HostTime now) const
{
    if (isPaused())
        return false;
    HostTime base = std::max(m_origin, lastHostTime);
    if (m_lastResumeAt && *m_lastResumeAt > base)
        base = *m_lastResumeAt;
    return activeSeconds(now) - activeSeconds(base) > kMicrophoneStallSeconds;
}

std::vector<MeetingAudioTimeline::Slice> MeetingAudioTimeline::slices(HostTime hostTime, int count,
                                                                      double sampleRate) const
{
    std::vector<Slice> result;
    const auto indexOf = [&](HostTime t) {
        if (t <= hostTime)
            return 0;
        // The small subtraction keeps rounding noise from pushing an exact sample position up to
        // the next index.
        const double index = std::ceil(sampleRate * secondsForHostTime(t - hostTime) - 0.000001);
        return int(std::clamp(index, 0.0, double(count)));
    };
    const auto addSlice = [&](int from, int to) {
        const HostTime first = hostTime + hostTimeForSeconds(double(from) / sampleRate);
        result.push_back(Slice{from, to - from, activeSeconds(first)});
    };
    // Example: 480 samples at 48 kHz with a pause from 2 to 5 ms give slices 0–95 and 240–479,
    // which follow each other directly in media time.
    int cursor = 0;
    for (const Pause& pause : m_pauses) {
        const int pauseStart = indexOf(pause.start);
        const int pauseEnd = pause.end ? indexOf(*pause.end) : count;
        if (cursor < pauseStart)
            addSlice(cursor, pauseStart);
        cursor = std::max(cursor, pauseEnd);
        if (cursor >= count)
            return result;
    }
    if (cursor < count)
        addSlice(cursor, count);
    return result;
}

} // namespace korvel
