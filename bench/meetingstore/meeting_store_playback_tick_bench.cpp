// One tick of the playback clock on the main thread: the playhead published and the segment
// under it looked up in a two-hour transcript of 2,000 segments, as it happens ten times a
// second while a meeting plays. The playhead walks the whole meeting, so late times, where
// the lookup walks furthest, count as often as early ones.

#include "Meetings/Store/MeetingStoreFeeds.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

constexpr int kSegments = 2000;
constexpr double kMeetingSeconds = 2 * 3600;

QList<MeetingTranscriptSegment> twoHourTranscript()
{
    QList<MeetingTranscriptSegment> transcript;
    const double length = kMeetingSeconds / kSegments;
    for (int i = 0; i < kSegments; ++i) {
        const double start = i * length;
        // A short gap after each segment, as between speakers.
        transcript.append({QStringLiteral("system-%1").arg(i + 1), QStringLiteral("speaker-1"),
                           QStringLiteral("Words of segment %1.").arg(i + 1), start, start + length - 0.4,
                           MeetingAudioTrack::system});
    }
    return transcript;
}

void playbackTick(benchmark::State& state)
{
    const QList<MeetingTranscriptSegment> transcript = twoHourTranscript();
    MeetingPlaybackClock clock;
    MeetingPlaybackFocus focus;
    double time = 0;
    for (auto _ : state) {
        clock.setTime(time);
        focus.setSegmentID(MeetingPlaybackFocus::segmentAt(transcript, time));
        benchmark::DoNotOptimize(focus.segmentID());
        time += 0.1;
        if (time > kMeetingSeconds)
            time = 0;
    }
    state.counters["segments"] = kSegments;
}

} // namespace

BENCHMARK(playbackTick)->Unit(benchmark::kMicrosecond);
