// The capture's two hot paths: the real-time callback's copy into a ring, and the drain that
// writes two 48 kHz tracks to disk.

#include "Meetings/Capture/MeetingAudioTrackWriter.h"
#include "bench/BenchAllocations.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <vector>

using namespace korvel;
using bench::allocations;

namespace {

constexpr double kRate = 48000;
constexpr int kFramesPer10ms = 480;

// One 10 ms stereo buffer per call, interleaved (arg 1) or planar (arg 0). The consumer side
// only frees the slot, so the figure is the producer's cost alone.
void callbackCopy(benchmark::State& state)
{
    const bool interleaved = state.range(0) != 0;
    MeetingAudioRing ring(MeetingAudioStreamFormat::float32(kRate, 2, interleaved));
    std::vector<float> samples(kFramesPer10ms * 2, 0.25f);
    const std::uint32_t plane = kFramesPer10ms * sizeof(float);
    const MeetingAudioBuffer one{2, 2 * plane, samples.data()};
    const MeetingAudioBuffer planes[] = {{1, plane, samples.data()}, {1, plane, samples.data() + kFramesPer10ms}};
    const MeetingAudioBufferList buffers = interleaved ? MeetingAudioBufferList(&one, 1) : MeetingAudioBufferList(planes);
    HostTime hostTime = 1'000'000'000;
    int index = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        ring.consume(buffers, hostTime);
        ring.release(ring.slot(index++));
        hostTime += 10'000'000;
    }
    state.counters["allocations"] = double(allocations.load() - before);
    state.counters["failure"] = ring.failure();
    state.counters["dropped"] = double(ring.droppedFrames());
}
BENCHMARK(callbackCopy)->Arg(1)->Arg(0)->ArgName("interleaved");

// Two tracks fed 10 ms buffers and drained every 20 ms, as the capture does; the rate counter
// "realtime" is seconds of audio written per second of work (both tracks).
void drainAndWriteTwoTracks(benchmark::State& state)
{
    QTemporaryDir dir;
    MeetingAudioTrackWriter microphone(dir.filePath(QStringLiteral("microphone.caf")),
                                       MeetingAudioStreamFormat::float32(kRate, 1));
    MeetingAudioTrackWriter system(dir.filePath(QStringLiteral("system.caf")),
                                   MeetingAudioStreamFormat::float32(kRate, 2));
    const HostTime origin = 1'000'000'000;
    auto timeline = std::make_shared<MeetingAudioTimeline>(origin);
    for (MeetingAudioTrackWriter* writer : {&microphone, &system}) {
        writer->setOrigin(origin);
        writer->setTimeline(timeline);
    }
    std::vector<float> mono(kFramesPer10ms, 0.1f);
    std::vector<float> stereo(kFramesPer10ms * 2, 0.2f);
    const MeetingAudioBuffer monoBuffer{1, std::uint32_t(mono.size() * sizeof(float)), mono.data()};
    const MeetingAudioBuffer stereoBuffer{2, std::uint32_t(stereo.size() * sizeof(float)), stereo.data()};

    std::int64_t buffers = 0;
    for (auto _ : state) {
        // One second of audio per iteration.
        for (int tick = 0; tick < 50; ++tick) {
            for (int i = 0; i < 2; ++i) {
                const HostTime hostTime = origin + HostTime(buffers) * 10'000'000;
                microphone.ring()->consume(MeetingAudioBufferList(&monoBuffer, 1), hostTime);
                system.ring()->consume(MeetingAudioBufferList(&stereoBuffer, 1), hostTime);
                ++buffers;
            }
            microphone.drain();
            system.drain();
        }
    }
    state.counters["realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    microphone.close();
    system.close();
}
BENCHMARK(drainAndWriteTwoTracks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
