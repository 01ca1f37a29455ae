/*
 * Turns a series of samples into at most one pending countdown. update() first brings the tracked
 * call and quiet stretch up to date, then asks triggers() which stop reasons hold, and starts,
 * continues, drops or fires the countdown accordingly. keepRecording() evaluates the last sample
 * again to disarm the reasons that still hold, so that they do not start a new countdown at once.
 */
#include "Meetings/CallDetection/MeetingAutoStopMonitor.h"

#include <algorithm>

namespace korvel {

double MeetingAutoStopMonitor::quietTime(const MeetingAutoStopSample& sample) const
{
    return m_quietSince ? sample.elapsed - *m_quietSince : 0;
}

std::vector<MeetingAutoStopMonitor::Trigger> MeetingAutoStopMonitor::triggers(const MeetingAutoStopSample& sample) const
{
    std::vector<Trigger> list;
    const double quiet = quietTime(sample);
    // Also true when no call was ever seen, which is why the call trigger asks for a remembered
    // name as well.
    const bool callGone = !sample.call && !sample.callHoldsMicrophone;
    if (m_callName && callGone)
        list.push_back({MeetingStopReason::callEnded(*m_callName), m_callLastHeld});
    if (m_scheduledEnabled && sample.scheduledEnd
        && sample.now >= sample.scheduledEnd->addingSeconds(m_timing.scheduledGrace)) {
        const bool quietEnough = quiet >= m_timing.scheduledSilence;
        // With the default timing an end at 15:00 counts from 15:05, given 60 s of quiet or no
        // call. Only quiet supplies a point to cut at; otherwise the whole recording is kept.
        if (quietEnough || callGone)
            list.push_back({MeetingStopReason::scheduledEnd(), quietEnough ? m_quietSince : std::nullopt});
    }
    if (m_silenceArmed && !sample.isPaused && quiet >= m_timing.silence)
        list.push_back({MeetingStopReason::silence(), m_quietSince});
    return list;
}

std::optional<MeetingAutoStopCountdown> MeetingAutoStopMonitor::update(const MeetingAutoStopSample& sample,
                                                                       bool isEnabled)
{
    m_lastSample = sample;
    if (sample.call)
        m_callName = sample.call->appName;
    if (sample.callHoldsMicrophone)
        m_callLastHeld = sample.elapsed;
    if (sample.isPaused) {
        // Paused time does not count as quiet; the stretch starts anew after resuming.
        m_quietSince.reset();
        m_wasPaused = true;
    } else {
        if (m_wasPaused) {
            m_wasPaused = false;
            m_quietSince.reset();
        }
        if (std::max(sample.microphoneLevel, sample.systemLevel) >= m_timing.silenceThreshold) {
            m_quietSince.reset();
            m_silenceArmed = true;
        } else if (!m_quietSince) {
            // A quiet stretch is dated from the sample before the first quiet one.
            m_quietSince = m_previousElapsed;
        }
    }
    m_previousElapsed = sample.elapsed;

    const std::vector<Trigger> holding = triggers(sample);
    if (!isEnabled || holding.empty()) {
        m_countdown.reset();
        return std::nullopt;
    }
    // The countdown goes on while its own reason holds, even if a reason earlier in the list joins
    // it. If its reason ends and another holds, a new countdown starts with a full deadline.
    if (m_countdown && std::any_of(holding.begin(), holding.end(), [&](const Trigger& trigger) {
            return trigger.reason == m_countdown->reason;
        })) {
        if (sample.now >= m_countdown->deadline) {
            auto fired = std::move(m_countdown);
            m_countdown.reset();
            return fired;
        }
        return std::nullopt;
    }
    // The list's order is the priority: call ended, scheduled end, silence. For a call that last
    // held the microphone at 600 s, the defaults give a deadline 15 s from now and a cutoff of 602
    // s.
    const Trigger& first = holding.front();
    m_countdown = MeetingAutoStopCountdown{
        first.reason, sample.now, sample.now.addingSeconds(m_timing.countdown),
        first.point ? std::optional<double>(*first.point + m_timing.padding) : std::nullopt};
    return std::nullopt;
}

void MeetingAutoStopMonitor::keepRecording()
{
    if (!m_countdown)
        return;
    m_countdown.reset();
    if (!m_lastSample)
        return;
    for (const Trigger& trigger : triggers(*m_lastSample)) {
        switch (trigger.reason.kind) {
        case MeetingStopReason::Kind::callEnded:
            // A later sample that carries a call sets the name again and so arms this trigger
            // anew.
            m_callName.reset();
            m_callLastHeld.reset();
            break;
        case MeetingStopReason::Kind::scheduledEnd:
            // Stays off for the rest of this monitor's life.
            m_scheduledEnabled = false;
            break;
        case MeetingStopReason::Kind::silence:
            // The next sample with sound arms it again.
            m_silenceArmed = false;
            m_quietSince.reset();
            break;
        }
    }
}

} // namespace korvel
