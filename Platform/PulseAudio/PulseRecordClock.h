#pragma once
// The host times of a record stream's frames, from the stream's own count of them: frame p
// sounded p / rate after frame 0, whenever it is read. Frame 0 is tied to the host clock
// once, from the first fragment's arrival, or earlier where a report of the server's shows
// that the frames reached this process late. The server's timing reports (which frame it had
// written at which host time) then do two things. Where one says the server wrote less
// than the time that passed, it dropped audio: the frames from the report's on sound that
// much later, in one step. And once the first reports have shown how the count and the
// reports usually stand, a slow change of that (a device clock running fast or slow) moves
// the count along with it. Audio the server held while the client did not read keeps its
// time. A server that dropped audio may go on dropping until the client has read some of
// what it held, so the first reports after such a gap are judged more finely: the least
// lateness among them is the rest of the loss (a report can come late, never early). Used on
// the stream's loop thread only: no lock, no allocation.

#include "Platform/HostClock/HostClock.h"

#include <cstdint>
#include <limits>

namespace korvel {

class PulseRecordClock {
public:
    // A report this much later than the count is audio the server dropped; a sink's lead
    // beyond it is not trusted.
    static constexpr double kLossSeconds = 0.2;
    // Reports judged after a gap, and what the least of them must show to be the rest of the
    // loss: above what one report is late by on a loaded machine (under 2 ms), well below the
    // rest a server drops while the client catches up (tens of milliseconds).
    static constexpr int kReportsAfterGap = 3;
    static constexpr double kLossAfterGapSeconds = 0.004;
    // Weights of one report in the standing of the reports against the count and in its rate
    // of change (a critically damped tracker: a steady drift is followed without lag).
    static constexpr double kSmoothing = 1.0 / 16.0;
    static constexpr double kRateSmoothing = kSmoothing * kSmoothing / (2 - kSmoothing);
    // Reports that set that standing before the count follows its changes.
    static constexpr int kSettlingReports = 16;
    // Reports closer together than this leave the rate alone (their difference is all noise).
    static constexpr double kRateSpanSeconds = 0.5;

    explicit PulseRecordClock(double sampleRate) : m_sampleRate(sampleRate) {}

    bool anchored() const { return m_anchored; }
    // Before the anchor: the server had written `frames` frames by host time `writtenBy`, so
    // the anchor places none of them later.
    void bound(std::int64_t frames, HostTime writtenBy);
    // Ties frame `frame` to host time `captured` (the latest it can have been captured), or
    // earlier as a bound says, once; a report that came before is then judged.
    void anchor(std::int64_t frame, HostTime captured);
    // The host time at which frame `frame` sounded (after any gap before it was passed).
    HostTime timeOf(std::int64_t frame) const;
    // The server reports that it had written `frames` frames when host time was `at`, and
    // that the last of them sounds `ahead` later (a monitor's sink plays what it wrote ahead).
    // Before the anchor, the latest report waits for it: a gap is judged against the reports'
    // usual standing, which the first of them sets.
    void report(std::int64_t frames, HostTime at, HostTime ahead = 0);
    // A gap was passed and the reports that tell the rest of its loss are still awaited.
    bool judgingAfterGap() const { return m_judging > 0; }
    // Frames from `frame` on that come before a reported gap; the largest count when none does.
    std::int64_t framesBeforeGap(std::int64_t frame) const;
    // At frame `frame`: passes a reported gap that begins there or before, after which every
    // frame sounded that much later. False when there is none to pass.
    bool passGap(std::int64_t frame);

private:
    double ticksAt(std::int64_t frame) const;
    void placeGap(std::int64_t frames, double ticks);
    // The standing expected at host ticks `at`; 0 before any report.
    double usualAt(double at) const;

    double m_sampleRate;
    bool m_anchored = false;
    double m_origin = 0;      // host ticks of frame 0, gaps passed included
    double m_usual = 0;       // smoothed report less the count at m_reportedAt, in ticks
    double m_rate = 0;        // its change per tick
    double m_reportedAt = 0;  // host ticks of the last report smoothed
    double m_settled = 0;     // m_usual once the first reports set it
    int m_reports = 0;        // reports smoothed so far, up to kSettlingReports
    std::int64_t m_gapAt = 0; // the frame at which the last reported gap ends
    double m_gap = 0;         // its length in ticks while it is still to pass; 0 for none
    int m_judging = 0;        // reports still to judge after the gap passed last
    double m_rest = 0;        // the least lateness among those judged, in ticks
    std::int64_t m_restAt = 0; // the frame the first of them had reached
    struct Report {
        std::int64_t frames = 0;
        HostTime at = 0;
        HostTime ahead = 0;
    };
    Report m_waiting;             // the latest report before the anchor; none when frames is 0
    double m_bound = 0;           // the latest host ticks of frame 0 a bound allows; 0 for none
};

} // namespace korvel
