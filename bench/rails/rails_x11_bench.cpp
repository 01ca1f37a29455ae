// The rails on a real X server (run inside scripts/with-test-services.sh, which starts Xvfb):
// - edge contact to reveal start: xdotool puts the pointer on the right edge, the clock runs
//   until the rail is revealed (the 65 ms reveal delay included; target under 100 ms);
// - a running Korvel past the welcome guide while the pointer sweeps the right part of the
//   screen and its edge at 100 Hz for 60 s, so the rail reveals and hides again and again:
//   processor share of one core and resident memory at the end;
// - a running Korvel: the pointer put on the right edge to the first changed pixel of the
//   rail on screen, read back from the X server (target under 100 ms; the clock includes
//   xdotool's own run, a few milliseconds). Run it on a composited desktop to count the
//   compositor's frame too.

#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "bench/BenchCounters.h"
#include "bench/BenchCpu.h"
#include "bench/BenchKorvel.h"
#include "bench/BenchMain.h"
#include "bench/BenchResident.h"
#include "tests/App/Model/ModelFixture.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

namespace korvel {
namespace {

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return condition();
}

void pointerTo(int x, int y)
{
    QProcess::execute(QStringLiteral("xdotool"), {"mousemove", QString::number(x), QString::number(y)});
}

void edgeToReveal(benchmark::State& state)
{
    const auto server = X11DisplayServer::open();
    if (!server || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        state.SkipWithError("needs an X server and xdotool");
        return;
    }
    const QRect screen = server->screens().first().frame;
    test::ModelFixture fixture;
    KorvelDisplayPreferences displays(fixture.defaults);
    KorvelRails rails(*fixture.model, displays, *server, [&server] { return std::make_unique<KorvelPanel>(*server); },
                      {});
    pointerTo(screen.center().x(), screen.center().y());
    rails.start();
    KorvelRailController& rail = *rails.rails().begin()->second;
    std::vector<double> delays;
    for (auto _ : state) {
        pointerTo(screen.center().x(), screen.center().y() + int(delays.size() % 7));
        waitFor([&] { return !rail.state().isRevealed(); }, 5000);
        QElapsedTimer timer;
        timer.start();
        pointerTo(screen.x() + screen.width() - 3, screen.center().y());
        waitFor([&] { return rail.state().isRevealed(); }, 2000);
        delays.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench::reportMedianAndMax(state, std::move(delays));
}
BENCHMARK(edgeToReveal)->Iterations(20)->Unit(benchmark::kMillisecond);

// The pixels of `area` of the screen, as the X server holds them.
QImage screenPixels(QScreen& screen, const QRect& area)
{
    return screen.grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void edgeToFirstRailPixels(benchmark::State& state)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        state.SkipWithError("needs an X server and xdotool");
        return;
    }
    bench::KorvelProcess korvel;
    if (!korvel.start({.pastGuide = true})) {
        state.SkipWithError("Korvel did not start");
        return;
    }
    const QRect frame = screen->geometry();
    // The glyph column of the rail, where a revealed rail draws and a hidden one does not.
    const QRect rail(frame.right() - 60, frame.center().y() - 120, 50, 240);
    QThread::sleep(4);
    std::vector<double> delays;
    for (auto _ : state) {
        pointerTo(frame.center().x(), frame.center().y() + int(delays.size() % 7));
        QThread::msleep(1500); // hidden again, its animation over
        const QImage hidden = screenPixels(*screen, rail);
        QElapsedTimer timer;
        timer.start();
        pointerTo(frame.right(), frame.center().y());
        while (screenPixels(*screen, rail) == hidden && timer.elapsed() < 3000)
            QThread::usleep(500);
        delays.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench::reportMedianAndMax(state, std::move(delays));
}
BENCHMARK(edgeToFirstRailPixels)->Iterations(20)->Unit(benchmark::kMillisecond);

void runningKorvelWithMovingPointer(benchmark::State& state)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        state.SkipWithError("needs xdotool");
        return;
    }
    bench::KorvelProcess running;
    if (!running.start({.pastGuide = true})) {
        state.SkipWithError("Korvel did not start");
        return;
    }
    const QProcess& korvel = running.process;
    QThread::sleep(3);
    // 6,000 moves 10 ms apart, in one xdotool run, sweeping across the screen and its right edge.
    QStringList moves;
    for (int i = 0; i < 6000; ++i)
        moves << "mousemove" << QString::number(1000 + (i * 7) % 920) << QString::number(200 + (i * 3) % 600)
              << "sleep" << "0.01";
    for (auto _ : state) {
        const std::string id = std::to_string(korvel.processId());
        const double before = bench::cpuSeconds(id);
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("xdotool"), moves);
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        state.counters["cpu_percent"] = 100.0 * (bench::cpuSeconds(id) - before) / elapsed;
        state.counters["seconds"] = elapsed;
        state.counters["rss_mb"] = bench::residentMegabytes(korvel.processId());
    }
}
BENCHMARK(runningKorvelWithMovingPointer)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
