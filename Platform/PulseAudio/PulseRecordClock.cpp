#include "Platform/PulseAudio/PulseRecordClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

void PulseRecordClock::bound(std::int64_t frames, HostTime writtenBy)
{
    if (m_anchored || frames <= 0)
        return;
    const double origin = double(writtenBy) - double(frames) * kHostTicksPerSecond / m_sampleRate;
    m_bound = m_bound == 0 ? origin : std::min(m_bound, origin);
}

void PulseRecordClock::anchor(std::int64_t frame, HostTime captured)
{
    if (m_anchored)
        return;
    m_anchored = true;
    m_origin = double(captured) - double(frame) * kHostTicksPerSecond / m_sampleRate;
    if (m_bound != 0)
        m_origin = std::min(m_origin, m_bound);
    if (const Report waiting = std::exchange(m_waiting, {}); waiting.frames > 0)
        report(waiting.frames, waiting.at, waiting.ahead);
}

// The count's time for a frame, before following the reports.
double PulseRecordClock::ticksAt(std::int64_t frame) const
{
    return m_origin + double(frame) * kHostTicksPerSecond / m_sampleRate;
}

double PulseRecordClock::usualAt(double at) const
{
    return m_reports == 0 ? 0 : m_usual + m_rate * (at - m_reportedAt);
}

HostTime PulseRecordClock::timeOf(std::int64_t frame) const
{
    const double following = m_reports >= kSettlingReports ? m_usual - m_settled : 0;
    const double ticks = std::round(ticksAt(frame) + following);
    return ticks < 1 ? 1 : HostTime(ticks);
}

void PulseRecordClock::report(std::int64_t frames, HostTime at, HostTime ahead)
{
    // A gap not yet passed is judged first: the report's difference would count it twice;
    // a report from before the last gap is out of date.
    if (!m_anchored && frames > 0)
        m_waiting = {frames, at, ahead};
    if (!m_anchored || frames <= 0 || m_gap != 0 || frames < m_gapAt)
        return;
    const double loss = kLossSeconds * kHostTicksPerSecond;
    const double usual = usualAt(double(at));
    // A loss is judged from when the server wrote, so that a sink playing far ahead is never
    // taken for one. Its length, and the rest of a loss just passed, are judged from when the
    // last frame sounds, which the sink's lead tells to within its blocks.
    const double written = double(at) - double(timeOf(frames));
    const bool trusted = double(ahead) <= loss;
    const double sounds = double(at) + (trusted ? double(ahead) : 0) - ticksAt(frames);
    if (written > loss) {
        placeGap(frames, sounds - usual);
        return;
    }
    if (m_judging > 0) {
        // Not smoothed: the rest of a loss is in each of them.
        if (trusted && (m_rest == 0 || sounds - usual < m_rest)) {
            m_restAt = m_rest == 0 ? frames : m_restAt;
            m_rest = std::max(sounds - usual, 1.0);
        }
        if (--m_judging == 0 && m_rest > kLossAfterGapSeconds * kHostTicksPerSecond)
            placeGap(m_restAt, m_rest);
        return;
    }
    if (!trusted)
        return;
    if (m_reports == 0) {
        m_usual = sounds;
    } else {
        const double residual = std::clamp(sounds - usual, -loss, loss);
        const double span = double(at) - m_reportedAt;
        // The first reports are averaged evenly, so that the standing the count follows from
        // rests on all of them.
        m_usual = usual + residual * std::max(kSmoothing, 1.0 / (m_reports + 1));
        if (span >= kRateSpanSeconds * kHostTicksPerSecond)
            m_rate += residual * kRateSmoothing / span;
    }
    m_reportedAt = double(at);
    if (m_reports < kSettlingReports && ++m_reports == kSettlingReports)
        m_settled = m_usual;
}

// Somewhere before `frames`, which the server had reached; taken as right there, so audio it
// held stays where it was captured.
void PulseRecordClock::placeGap(std::int64_t frames, double ticks)
{
    m_judging = 0;
    m_gapAt = frames;
    m_gap = std::max(ticks, 1.0);
}

std::int64_t PulseRecordClock::framesBeforeGap(std::int64_t frame) const
{
    if (m_gap == 0 || m_gapAt <= frame)
        return std::numeric_limits<std::int64_t>::max();
    return m_gapAt - frame;
}

bool PulseRecordClock::passGap(std::int64_t frame)
{
    if (m_gap == 0 || frame < m_gapAt)
        return false;
    m_origin += m_gap;
    m_gap = 0;
    m_judging = kReportsAfterGap;
    m_rest = 0;
    return true;
}

} // namespace korvel
