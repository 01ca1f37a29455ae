// The spectrum view in a media-panel-sized window on Xvfb with Mesa's software OpenGL (run
// it inside scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1).
// Frames that stand for music arrive 30 times a second for a while, then silence. Reports
// the frames drawn and the process's CPU share in each phase; once the spectrum has settled
// no frame should be drawn.

#include "bench/BenchCpu.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <unistd.h>

#include <cmath>
#include <memory>

namespace {

using korvel::bench::cpuSeconds;

struct Phase {
    int frames = 0;
    double cpuShare = 0;
};

// Runs the event loop for `seconds`, counting the frames the window draws meanwhile. The loop
// sleeps while nothing happens, so the share is the view's own.
Phase measure(QQuickWindow& window, double seconds)
{
    Phase phase;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { phase.frames += 1; });
    const double cpuBefore = cpuSeconds(std::to_string(getpid()));
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    phase.cpuShare = (cpuSeconds(std::to_string(getpid())) - cpuBefore) / (wall.elapsed() / 1000.0);
    QObject::disconnect(connection);
    return phase;
}

void SpectrumViewFrames(benchmark::State& state)
{
    for (auto _ : state) {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import Korvel.Rendering.Media\nMediaSpectrumView { isActive: true; "
                          "palette: ['#e8553d', '#f2a541', '#7a2e8c', '#c23b6b'] }",
                          QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.create()));
        if (!view) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        QQuickWindow window;
        window.resize(360, 520);
        view->setParentItem(window.contentItem());
        view->setSize(window.size());
        window.show();

        // Music: new levels 30 times a second.
        int tick = 0;
        QTimer frames;
        QObject::connect(&frames, &QTimer::timeout, [&] {
            QList<qreal> bands;
            for (int band = 0; band < 8; ++band)
                bands << 0.5 + 0.4 * std::sin(tick * 0.3 + band);
            view->setProperty("bands", QVariant::fromValue(bands));
            tick += 1;
        });
        frames.start(33);
        const Phase playing = measure(window, 5);
        frames.stop();
        view->setProperty("bands", QVariant::fromValue(QList<qreal>(8, 0.0)));
        const Phase settling = measure(window, 1);
        const Phase silent = measure(window, 5);

        state.counters["frames_per_s_playing"] = playing.frames / 5.0;
        state.counters["cpu_playing"] = playing.cpuShare;
        state.counters["frames_settling_1s"] = settling.frames;
        state.counters["frames_silent_5s"] = silent.frames;
        state.counters["cpu_silent"] = silent.cpuShare;
    }
}
BENCHMARK(SpectrumViewFrames)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
