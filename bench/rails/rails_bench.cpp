// Cost of one pointer pass: three displays with a rail each, the pointer moving along the
// middle display's edge so every rail evaluates its zones. The pass runs for every pointer
// event anywhere on the desktop; it should stay under 20 µs.

#include "tests/App/Rail/RailFakes.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace korvel {
namespace {

void pointerPass(benchmark::State& state)
{
    int argc = 3;
    char name[] = "rails_bench", platform[] = "-platform", offscreen[] = "offscreen";
    char* argv[] = {name, platform, offscreen};
    QGuiApplication application(argc, argv);

    test::RailsFixture f;
    f.server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true), test::screen("B", QRect(1512, 0, 1920, 1080)),
                          test::screen("C", QRect(3432, 0, 2560, 1440))};
    f.rails->refreshDisplays(false);
    for (const char* key : {"B", "C"})
        f.displays.setEnabled(true, QString::fromLatin1(key));
    f.rails->reconcileRails(false);
    f.rail("B").show(QStringLiteral("media"));
    double y = 200;
    for (auto _ : state) {
        y = y > 900 ? 200 : y + 1;
        f.moveTo(QPointF(3420, y));
    }
    state.counters["rails"] = double(f.rails->rails().size());
}
BENCHMARK(pointerPass);

} // namespace
} // namespace korvel
