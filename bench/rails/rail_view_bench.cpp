// The CPU side of one composition frame of the rail view with eight modules and an open
// panel: the geometry, the shell, the clips as the masks' path data, and every item's pull
// offset. At 120 Hz a frame has 8.3 ms; the target is under 2 ms.

#include "App/Rail/KorvelViewRules.h"

#include <benchmark/benchmark.h>

namespace korvel {
namespace {

void compositionFrame(benchmark::State& state)
{
    const QStringList modules{"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"};
    const double height = railview::railHeight(modules.size());
    DockFrame frame;
    frame.reveal = 1;
    frame.expansion = 0.9;
    frame.sourceY = -130;
    frame.pull = 20;
    frame.pullY = 330;
    int step = 0;
    for (auto _ : state) {
        frame.expansion = 0.9 + 0.001 * (step++ % 100);
        const railview::Composition composition = railview::composition(frame, height, -182);
        const QString rail = railview::svgPathData(composition.railClip);
        const QString panel = railview::svgPathData(composition.panelClip);
        double offsets = 0;
        for (const QString& id : modules)
            offsets += railview::pullOffset(frame, height, railview::sourceOffset(modules, id));
        benchmark::DoNotOptimize(rail.size() + panel.size() + offsets);
    }
}
BENCHMARK(compositionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvel
