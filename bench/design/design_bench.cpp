// One animation frame of the calendar glyph's morph: the outline, its progress trim and the
// trimmed page details, rebuilt every frame on up to eight glyphs. Target: under 20 µs.

#include "Rendering/Design/Glyphs/DockCalendarPaths.h"

#include <benchmark/benchmark.h>

namespace korvel {
namespace {

void calendarFrame(benchmark::State& state)
{
    const QRectF frame(0, 0, 40, 40);
    double morph = 0;
    for (auto _ : state) {
        morph = morph >= 1 ? 0 : morph + 0.01;
        const QPainterPath outline = dockCalendarOutline(frame, morph);
        const QPainterPath progress = trimmedPath(outline, 0, 0.6);
        const QPainterPath details = trimmedPath(dockCalendarDetails(frame), 0, morph);
        benchmark::DoNotOptimize(progress.elementCount() + details.elementCount());
    }
}
BENCHMARK(calendarFrame);

} // namespace
} // namespace korvel
