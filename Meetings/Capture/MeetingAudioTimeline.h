#pragma once
// The recording's clock: the host time at which it began and every pause. Maps host time
// to media time (seconds since the start with paused stretches removed) and splits a
// ring slot into the runs of samples that lie outside the pauses. Used on the capture
// worker's queue only.

#include "Platform/HostClock/HostClock.h"

#include <optional>
#include <vector>

namespace korvel {

class MeetingAudioTimeline {
public:
    struct Pause {
        HostTime start = 0;
        std::optional<HostTime> end; // none while the pause lasts
    };

    struct Slice {
        int start = 0;        // index of the first sample inside the slot
        int count = 0;
        double mediaTime = 0; // media time of the first sample
        friend bool operator==(const Slice&, const Slice&) = default;
    };

    explicit MeetingAudioTimeline(HostTime origin) : m_origin(origin) {}

    HostTime origin() const { return m_origin; }
    const std::vector<Pause>& pauses() const { return m_pauses; }
    std::optional<HostTime> lastResumeAt() const { return m_lastResumeAt; }
    bool isPaused() const { return !m_pauses.empty() && !m_pauses.back().end; }

    void pause(HostTime at);
    void resume(HostTime at);
    // Also set when the microphone restarts, and when the capture ran again after standing still.
    void setLastResumeAt(HostTime at) { m_lastResumeAt = at; }

    double activeSeconds(HostTime at) const;
    // More than 5 s of recording time passed since the microphone's last slot (or the start
    // or last resume, whichever is later); never while paused.
    bool microphoneStalled(HostTime lastHostTime, HostTime now) const;
    std::vector<Slice> slices(HostTime hostTime, int count, double sampleRate) const;

private:
    HostTime m_origin;
    std::vector<Pause> m_pauses;
    std::optional<HostTime> m_lastResumeAt;
};

} // namespace korvel
