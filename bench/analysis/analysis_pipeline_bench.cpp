// The whole meeting analysis without a language model on a 30-minute two-track meeting of
// flite speech taking turns: the user on the microphone, two other voices on the system track,
// each track silent while the other side speaks.
// Reports how many times faster than real time, and the seconds of each stage. Needs flite
// and sox. Pin it to two cores: `taskset -c 2,3 build/bench/analysis/analysis_pipeline_bench`.
// KORVEL_BENCH_MEETING_MINUTES=10 analyses a meeting of that length instead.

#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Platform/ProcessMemory.h"
#include "bench/BenchMain.h"
#include "bench/BenchSpeechTracks.h"
#include "tests/Meetings/Analysis/LocalAnalysisParts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>

using namespace korvel;
using namespace korvel::bench;

namespace {

// 30 minutes, or KORVEL_BENCH_MEETING_MINUTES (shorter runs to repeat).
double meetingSeconds()
{
    bool ok = false;
    const double minutes = qEnvironmentVariable("KORVEL_BENCH_MEETING_MINUTES").toDouble(&ok);
    return ok && minutes > 0 ? minutes * 60 : 30 * 60;
}

const char* phaseName(MeetingAnalysisProgress::Phase phase)
{
    switch (phase) {
    case MeetingAnalysisProgress::Phase::transcribing:
        return "transcribing_s";
    case MeetingAnalysisProgress::Phase::detectingSpeakers:
        return "speakers_s";
    case MeetingAnalysisProgress::Phase::summarizing:
        return "notes_s";
    default:
        return "downloads_s";
    }
}

void BM_ThirtyMinuteMeetingWithoutLanguageModel(benchmark::State& state)
{
    // The allocator as Korvel sets it at start.
    setAllocatorToReturnMemory();
    QTemporaryDir dir;
    const auto [microphone, system] = turnTakingMeeting(dir, QStringLiteral("meeting"), meetingSeconds());
    if (microphone.isEmpty() || system.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }
    MeetingLocalAnalysisSteps steps = test::localStepsWithoutLanguageModel(dir);
    const MeetingAnalysisInput input = test::planningMeeting(microphone, system);

    std::map<std::string, double> stages;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::optional<MeetingAnalysisProgress::Phase> phase;
        double phaseStart = 0;
        const auto result = MeetingAnalysisPipeline::analyze(
            steps, input,
            [&](const MeetingAnalysisProgress& progress) {
                if (phase == progress.phase)
                    return;
                const double now = double(timer.nsecsElapsed()) / 1e9;
                if (phase)
                    stages[phaseName(*phase)] += now - phaseStart;
                phase = progress.phase;
                phaseStart = now;
            },
            {});
        if (phase)
            stages[phaseName(*phase)] += double(timer.nsecsElapsed()) / 1e9 - phaseStart;
        benchmark::DoNotOptimize(result);
    }
    const double seconds = std::max(durationOf(microphone), durationOf(system));
    state.counters["meeting_s"] = seconds;
    state.counters["x_real_time"] = benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    for (const auto& [name, value] : stages)
        state.counters[name] = value / double(state.iterations());
}
BENCHMARK(BM_ThirtyMinuteMeetingWithoutLanguageModel)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The language model client waits on Qt's event loop.
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
