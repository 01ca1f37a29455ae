// Cost of one rail presentation step and of building the rail's shapes for one frame.
// At 120 Hz a frame has 8.3 ms; both should take a tiny part of it.

#include "Core/Clock.h"
#include "Rendering/Presentation/DockGeometry.h"
#include "Rendering/Presentation/DockPresentation.h"
#include "TestDoubles/ManualFrameDriver.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QWindow>

namespace korvel {
namespace {

const QSizeF canvas(548, 720);

// One display-link step: ten springs, the handoff, the published frame. The rail
// keeps switching between two open modules so every step has motion and layers.
void presentationStep(benchmark::State& state)
{
    ManualClock clock;
    ManualFrameDriver driver;
    QWindow window;
    DockPresentation::Environment environment;
    environment.clock = &clock;
    environment.frames = &driver;
    environment.reducesMotion = [] { return false; };
    environment.profiling = false;
    DockPresentation presentation(std::move(environment));
    int frameCount = 0;
    QObject::connect(&presentation, &DockPresentation::frameChanged, [&] { ++frameCount; });
    presentation.attach(&window);
    const DockPanelModule modules[] = {{"clipboard", 400}, {"calendar", 480}};
    int next = 0;
    for (auto _ : state) {
        if (!driver.running() || frameCount % 24 == 0) {
            const DockPanelModule& module = modules[next++ % 2];
            presentation.move(true, module, next % 2 ? -100 : 40, false, QSizeF(68, 92), 384);
        }
        clock.advance(seconds(1.0 / 120));
        driver.fire();
    }
    benchmark::DoNotOptimize(presentation.frame());
}
BENCHMARK(presentationStep);

DockFrame openFrame(double pull)
{
    DockFrame frame;
    frame.reveal = 1;
    frame.expansion = 0.8;
    frame.exchange = -0.05;
    frame.sourceY = -100;
    frame.pull = pull;
    frame.pullY = 330;
    return frame;
}

void railOutlineStraight(benchmark::State& state)
{
    const DockGeometry geometry(openFrame(0), 440, canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry.railPath());
}
BENCHMARK(railOutlineStraight);

void railOutlineBent(benchmark::State& state)
{
    const DockGeometry geometry(openFrame(30), 440, canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry.railPath());
}
BENCHMARK(railOutlineBent);

// Everything a rail draws from one frame while the panel opens and the rail is pulled:
// sizes, card, both outlines with their two unions.
void shellOutlineFrame(benchmark::State& state)
{
    const DockGeometry geometry(openFrame(state.range(0)), 440, canvas);
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry.card());
        benchmark::DoNotOptimize(geometry.railPath());
        benchmark::DoNotOptimize(geometry.shellPath());
    }
}
BENCHMARK(shellOutlineFrame)->Arg(0)->Arg(30);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
