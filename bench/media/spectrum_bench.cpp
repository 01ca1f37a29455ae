// The spectrum's two hot paths: one analysis block (window, FFT, bands and dynamics), and
// the tap callback's copy into the sample blocks, which must not allocate.
#include "Modules/Media/MediaSpectrumDynamics.h"
#include "Modules/Media/SpectrumAnalysis.h"
#include "Modules/Media/SpectrumSlots.h"
#include "bench/BenchAllocations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace korvel;
using bench::allocations;

std::vector<float> sine(double frequency, std::size_t frames, int channels)
{
    std::vector<float> samples(frames * std::size_t(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * std::numbers::pi * frequency * double(i / std::size_t(channels)) / 48000));
    return samples;
}

void analysisBlock(benchmark::State& state)
{
    SpectrumAnalysis analysis(48000);
    MediaSpectrumDynamics dynamics;
    const auto block = sine(1000, SpectrumAnalysis::kBlockSize, 1);
    const long before = allocations.load();
    for (auto _ : state) {
        const MediaSpectrumFrame frame = dynamics.update(analysis.analyze(block.data()), 2048.0f / 48000.0f);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(analysisBlock)->Unit(benchmark::kMicrosecond);

// One 1,024-frame stereo fragment per call, with the analysis side giving every full block back.
void captureCallback(benchmark::State& state)
{
    SpectrumSlots blocks;
    const auto fragment = sine(1000, 1024, 2);
    const SystemAudioBuffer buffer{fragment.data(), fragment.size() * 4, 2};
    const long before = allocations.load();
    for (auto _ : state) {
        blocks.consume(std::span(&buffer, 1), true);
        while (const std::optional<int> slot = blocks.takeFull())
            blocks.release(*slot);
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(captureCallback)->Unit(benchmark::kNanosecond);

} // namespace
