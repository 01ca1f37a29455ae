// Capturing a copied 3840 × 2160 screenshot: decode, PNG encoding, thumbnail and hash on the
// store's worker, then the insert into the history database and the new row in the panel's
// model; `capture_ms` is the time the clipboard's change signal holds the main thread
// (target about 100 ms for the main thread).

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "TestDoubles/FakeClipboard.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace korvel {
namespace {

int argc = 1;
char name[] = "clipboard_bench";
char* argv[] = {name};

void screenshotCapture(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    QImage image(3840, 2160, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 3840, 2160);
        gradient.setColorAt(0, QColor(30, 40, 60));
        gradient.setColorAt(1, QColor(220, 200, 160));
        painter.fillRect(image.rect(), gradient);
        painter.setPen(Qt::white);
        for (int y = 40; y < 2160; y += 24)
            painter.drawText(40, y, QStringLiteral("A line of text in a screenshot, row %1").arg(y));
    }
    ManualClock clock{ReferenceDate{700000000}};
    ManualScheduler scheduler{clock};
    FakeClipboard clipboard;
    ClipboardHistoryStore store(clipboard, clipboard, {clock, scheduler, folder.path()});
    int round = 0;
    double captureMilliseconds = 0; // the main thread's share before the image work moves away
    for (auto _ : state) {
        state.PauseTiming();
        // A different pixel each round makes a new entry rather than a touch of the old one.
        image.setPixel(0, 0, qRgb(round % 256, round / 256 % 256, 7));
        ++round;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        clock.advance(seconds(1));
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        clipboard.offer({{QStringLiteral("image/png"), png}});
        captureMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        while (store.isCapturing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["capture_ms"] = captureMilliseconds / std::max(round, 1);
    if (store.count() != round)
        state.SkipWithError("a capture was lost");
}
BENCHMARK(screenshotCapture)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
} // namespace korvel
