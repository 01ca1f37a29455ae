#pragma once
// Decides when a meeting recording should end by itself: the call ended, the scheduled
// time is over, or the meeting fell silent. A plain value fed one sample per pass of the
// store's observation loop; it never stops anything itself.

#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"

#include <optional>
#include <vector>

namespace korvel {

// One observation of the running recording.
struct MeetingAutoStopSample {
    ReferenceDate now;
    double elapsed = 0; // the recording's elapsed seconds; every cutoff is on this axis
    bool isPaused = false;
    float microphoneLevel = 0; // root mean square, 0 to 1
    float systemLevel = 0;
    std::optional<MeetingDetectedCall> call;
    bool callHoldsMicrophone = false; // the call's application holds the microphone now
    std::optional<ReferenceDate> scheduledEnd;
};

// The tuning of one auto-stop monitor; the meeting store passes these values.
struct MeetingAutoStopTiming {
    double countdown = 15;           // from the start of a countdown to its deadline
    double silence = 180;            // quiet time after which the silence trigger holds
    double scheduledGrace = 300;     // time after the scheduled end before that trigger can hold
    double scheduledSilence = 60;    // quiet time enough for the scheduled end after the grace
    double padding = 2;              // added to a trigger's point to give the cutoff
    float silenceThreshold = 0.008f; // a level at least this is sound
};

class MeetingAutoStopMonitor {
public:
    using Timing = MeetingAutoStopTiming;

    explicit MeetingAutoStopMonitor(Timing timing = {}) : m_timing(timing) {}

    // Takes the next sample; returns the countdown that fires with it, if one does. With
    // `isEnabled` false it keeps tracking but holds no countdown.
    std::optional<MeetingAutoStopCountdown> update(const MeetingAutoStopSample& sample, bool isEnabled);
    // The user keeps recording: drops the countdown and disarms every trigger that holds.
    // Does nothing without a countdown.
    void keepRecording();

    const std::optional<MeetingAutoStopCountdown>& countdown() const { return m_countdown; }
    const Timing& timing() const { return m_timing; }

private:
    struct Trigger {
        MeetingStopReason reason;
        std::optional<double> point;
    };
    std::vector<Trigger> triggers(const MeetingAutoStopSample& sample) const;
    double quietTime(const MeetingAutoStopSample& sample) const;

    Timing m_timing;
    std::optional<MeetingAutoStopCountdown> m_countdown;
    std::optional<QString> m_callName;     // the last call seen in this recording
    std::optional<double> m_callLastHeld;  // elapsed when its application last held the microphone
    std::optional<double> m_quietSince;    // elapsed where the current quiet stretch began
    bool m_silenceArmed = true;
    bool m_scheduledEnabled = true;
    bool m_wasPaused = false;
    std::optional<MeetingAutoStopSample> m_lastSample;
    double m_previousElapsed = 0;
};

} // namespace korvel
