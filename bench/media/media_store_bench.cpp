// The media store's main-thread cost of one snapshot with a large cover (the decode and the
// palette run on the store's worker), and one palette extraction.
#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemMediaStore.h"
#include "Rendering/Media/MediaArtworkPalette.h"
#include "TestDoubles/FakeMediaConnection.h"
#include "bench/BenchMain.h"
#include "tests/support/NoSpectrumCapture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace {

using namespace korvel;

// A JPEG of noise of about 2 MB, the size of a large cover.
QByteArray largeCover(quint32 seed)
{
    QImage image(2000, 2000, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = random.generate() | 0xff000000;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 70);
    return bytes;
}

void applySnapshotWithCover(benchmark::State& state)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    auto* connection = new FakeMediaConnection;
    SystemMediaStore store(std::unique_ptr<MediaHelperConnection>(connection),
                           std::make_unique<MediaSpectrumStore>([] { return std::make_unique<test::NoSpectrumCapture>(); }), clock,
                           scheduler);
    MediaSnapshot snapshots[2];
    for (int i = 0; i < 2; ++i) {
        snapshots[i].title = QStringLiteral("Track");
        snapshots[i].playing = true;
        snapshots[i].duration = 200;
        snapshots[i].playbackRate = 1;
        snapshots[i].artwork = QString::fromLatin1(largeCover(quint32(i + 1)).toBase64());
    }
    state.counters["cover MB"] = double(snapshots[0].artwork.size()) * 3 / 4 / 1e6;
    int next = 0;
    for (auto _ : state) {
        connection->snapshot(snapshots[next]); // a new cover every time
        next ^= 1;
    }
}
BENCHMARK(applySnapshotWithCover)->Unit(benchmark::kMillisecond);

void paletteOfCover(benchmark::State& state)
{
    const QByteArray cover = largeCover(7);
    for (auto _ : state)
        benchmark::DoNotOptimize(MediaArtworkPalette::extract(cover));
}
BENCHMARK(paletteOfCover)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
