// How soon a cancelled transcription of a long file ends: the time from the cancellation to
// the end of MeetingAnalyzer::transcribe, once its decoders are well under way (ten seconds of
// the file handed to them). Needs flite and sox. Pin it as the row says:
// `taskset -c 2,3 build-tests/bench/analysis/transcription_cancel_bench`.

#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "bench/BenchMain.h"
#include "bench/BenchSpeechTracks.h"
#include "tests/Meetings/Analysis/CountingSpeechFramework.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

using namespace korvel;
using namespace korvel::bench;

namespace {

struct NoModel final : LanguageModelClient {
    Json chat(const LanguageModelChat&, const CancellationToken&) override { return {}; }
    std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return {}; }
    std::optional<int> contextSize() override { return {}; }
    LanguageModelState state() override { return LanguageModelState::notEnabled; }
    LanguageModelState freshState() override { return LanguageModelState::notEnabled; }
};

void BM_CancellingALongTranscription(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<Turn> turns;
    const QString once = makeTrack(dir, QStringLiteral("turns"), {QStringLiteral("slt"), QStringLiteral("rms")}, 6, turns);
    const QString track = once.isEmpty() ? QString() : repeatedTrack(dir, once, QStringLiteral("long"), 240);
    if (track.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }
    double endedMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto speech = std::make_shared<test::CountingSpeechFramework>();
        MeetingAnalyzer analyzer(speech, std::make_shared<NoModel>());
        CancellationSource source;
        auto transcription = analyzer.transcribe(track, QStringLiteral("en_US"), {}, source.token());
        while (speech->secondsGiven() < 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        state.ResumeTiming();
        const auto cancelled = std::chrono::steady_clock::now();
        source.cancel();
        transcription.wait();
        endedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - cancelled).count();
    }
    state.counters["cancel_to_end_ms"] = endedMs / double(state.iterations());
    state.counters["file_s"] = durationOf(track);
}
BENCHMARK(BM_CancellingALongTranscription)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv); }
