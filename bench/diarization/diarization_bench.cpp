// The signal-processing speaker engine on a one-hour track of two flite voices taking
// turns (how many times faster than real time), and its diarization error rate on short
// tracks of one to four voices. Needs flite and sox. Pin it: `taskset -c 2 build/bench/diarization/diarization_bench`.

#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Platform/AudioFile/AudioFile.h"
#include "bench/BenchSpeechTracks.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

using namespace korvel;
using namespace korvel::bench;

namespace {

// Frame-level (10 ms) diarization error: missed speech, false alarm and confusion over the
// reference speech, with the best one-to-one mapping of found speakers to voices.
double errorRate(const std::vector<Turn>& turns, const QList<MeetingSpeakerSpan>& spans, int voices)
{
    // The extra second lets speech found just after the last turn count as false alarm; spans
    // beyond it are cut off.
    const double end = turns.back().end + 1;
    const int frames = int(end * 100);
    std::vector<int> reference(size_t(frames), -1), found(size_t(frames), -1);
    for (const Turn& t : turns)
        for (int f = int(t.start * 100); f < std::min(frames, int(t.end * 100)); ++f)
            reference[size_t(f)] = t.voice;
    std::map<QString, int> ids;
    for (const MeetingSpeakerSpan& s : spans) {
        // Speakers are numbered 0, 1, 2 in order of first appearance; a known ID keeps its number.
        const int id = ids.try_emplace(s.speakerID, int(ids.size())).first->second;
        for (int f = int(s.start * 100); f < std::min(frames, int(s.end * 100)); ++f)
            found[size_t(f)] = id;
    }
    // Every found speaker needs a slot. With two voices and three speakers, one speaker maps to 2,
    // which no reference frame holds, so its frames over speech count as confusion.
    const int labels = std::max(voices, int(ids.size()));
    std::vector<int> mapping(static_cast<size_t>(labels));
    // The mapping must start sorted, because next_permutation stops when it wraps round to that
    // order. Three labels take six passes.
    std::iota(mapping.begin(), mapping.end(), 0);
    double best = 1e9;
    double speech = 0;
    for (int r : reference)
        speech += r >= 0;
    do {
        double errors = 0;
        for (int f = 0; f < frames; ++f) {
            const int r = reference[size_t(f)], h = found[size_t(f)];
            if (r >= 0 && h < 0)
                ++errors;
            else if (r < 0 && h >= 0)
                ++errors;
            else if (r >= 0 && mapping[size_t(h)] != r)
                ++errors;
        }
        best = std::min(best, errors);
    } while (std::next_permutation(mapping.begin(), mapping.end()));
    // With 600 speech frames and 30 missed, 12 false and 18 confused, the result is 60 / 600 =
    // 0.1. False alarms can push it above 1.
    return best / speech;
}

// The benchmarks take voices from the front, so DenseRange below must not exceed the length of
// this list.
const QStringList kVoices{QStringLiteral("slt"), QStringLiteral("awb"), QStringLiteral("kal"), QStringLiteral("rms")};

void BM_DspEngineOneHourTwoVoices(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<Turn> turns;
    const QString minute = makeTrack(dir, QStringLiteral("minute"), kVoices.mid(0, 2), 12, turns);
    const QString hour = minute.isEmpty() ? QString() : repeatedTrack(dir, minute, QStringLiteral("hour"), 3600);
    if (hour.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }
    // Read from the finished file, so the speed rests on the track's real length rather than the
    // 3600 asked for.
    const double seconds = durationOf(hour);
    DspDiarizationEngine engine;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.process(hour, std::nullopt, {}, {}));
    state.counters["audio_s"] = seconds;
    // The rate divides by elapsed time: 3600 s of audio processed in 30 s gives 120.
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time also covers work the engine may do on other threads, which the main thread's CPU
// time would miss.
BENCHMARK(BM_DspEngineOneHourTwoVoices)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_DspEngineErrorRate(benchmark::State& state)
{
    const int voices = int(state.range(0));
    QTemporaryDir dir;
    std::vector<Turn> turns;
    // One and two voices both ask for 8, three for 12 and four for 16.
    const QString track = makeTrack(dir, QStringLiteral("voices"), kVoices.mid(0, voices), 4 * std::max(voices, 2), turns);
    if (track.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }
    MeetingSpeakerDiarizer diarizer(DspDiarizationEngine::kind(), dir.filePath(QStringLiteral("models")));
    QList<MeetingSpeakerSpan> spans;
    for (auto _ : state)
        spans = diarizer.process(track, std::nullopt, [](double) {});
    state.counters["DER_percent"] = 100 * errorRate(turns, spans, voices);
    // The map serves as a set, so a speaker with many spans counts once.
    std::map<QString, int> found;
    for (const auto& s : spans)
        found[s.speakerID] = 1;
    state.counters["speakers_found"] = double(found.size());
}
BENCHMARK(BM_DspEngineErrorRate)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
