// One frame of the welcome page's rail picture: the frame's quantities and a paint of the
// whole 640 × 214 picture with eight modules into an image, at 1× and at 2× scale. The
// painter keeps the still desktop and the tinted icons between frames, as the view's does.
// Target: under 1 ms per frame.

#include "App/Model/KorvelCatalog.h"
#include "Onboarding/KorvelOnboardingRailScene.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace korvel {
namespace {

void railPictureFrame(benchmark::State& state)
{
    const qreal ratio = qreal(state.range(0));
    std::vector<rail_scene::Icon> icons;
    for (const KorvelModule& module : korvelCatalog())
        icons.push_back({module.id, module.symbol, module.accent});
    QImage image(int(640 * ratio), int(214 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    rail_scene::Painter painter(QColor(230, 183, 149));
    double time = 0;
    for (auto _ : state) {
        time = std::fmod(time + 1.0 / 30, rail_scene::loopSeconds);
        const rail_scene::Frame frame = rail_scene::frame(640, 214, time, int(icons.size()));
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, QSizeF(640, 214), frame, icons);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(railPictureFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return korvel::bench::runBenchmarks<QGuiApplication>(argc, argv);
}
