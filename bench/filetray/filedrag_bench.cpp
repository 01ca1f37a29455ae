// The file drag detector runs for every pointer event the rail routes: its `update` must stay
// well under a microsecond while no button is held and during a drag whose selection owner
// does not change. The X11 pasteboard answers from cached values, so the fake stands in for it.

#include "TestDoubles/FakeDragPasteboard.h"
#include "App/Rail/FileDrag/FileDragDetector.h"

#include <benchmark/benchmark.h>

namespace korvel {
namespace {

void pointerMovesWithoutButtons(benchmark::State& state)
{
    FakeDragPasteboard pasteboard;
    FileDragDetector detector(pasteboard);
    for (auto _ : state)
        benchmark::DoNotOptimize(detector.update(PointerEventType::mouseMoved, 0, false));
}
BENCHMARK(pointerMovesWithoutButtons);

void draggedEventsDuringAFileDrag(benchmark::State& state)
{
    FakeDragPasteboard pasteboard;
    FileDragDetector detector(pasteboard);
    detector.update(PointerEventType::leftMouseDown, 1, false);
    pasteboard.beginDrag(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(detector.update(PointerEventType::leftMouseDragged, 1, false));
}
BENCHMARK(draggedEventsDuringAFileDrag);

} // namespace
} // namespace korvel
