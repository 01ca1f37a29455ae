// The clipboard panel opening on a history whose newest entry is a text of 50,000,000 bytes,
// beside the same opening with a text of 1,000 bytes. Each opening runs in a process of its
// own (this program started again with the case's size), so that what one left behind does
// not count in the other. A run: the store captures the text from the fake clipboard and
// shows its page, the clipboard lets the text go (a concealed copy replaces it); then the
// resident memory, the time from making the panel in a window to its first frame with the
// rows, and the resident memory with the panel open. Medians of five runs of each.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "TestDoubles/FakeClipboard.h"
#include "bench/BenchOpenings.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

using namespace korvel;

namespace {

constexpr int kRuns = 5;

// One opening with a text of `size` bytes; prints "resident-before first-draw-ms resident-open
// capture-peak", the last the capture's peak above the resident set with the text offered.
int measureOpening(qsizetype size)
{
    double capturePeak = 0;
    QTemporaryDir home;
    FakeClipboard clipboard;
    ClipboardHistoryStore store(clipboard, clipboard,
                                {SystemClock::shared(), QtScheduler::shared(), home.path()});
    if (!bench::pumpUntil([&] { return store.isIdle(); }, 120000))
        return 1;
    const QByteArray line = "a line of copied words, as a log or a data file holds them\n";
    {
        // The clipboard's copy is the one a capture starts from: the peak is read above it.
        const QByteArray text = line.repeated(size / line.size() + 1).left(size);
        const double offered = bench::trimmedResidentMegabytes();
        clipboard.offer({{kPlainTextMimeType, text}});
        if (!bench::pumpUntil([&] { return store.isIdle() && store.count() == 1; }, 120000))
            return 1;
        capturePeak = bench::peakResidentMegabytes(QCoreApplication::applicationPid()) - offered;
    }
    clipboard.offer({{QStringLiteral("org.nspasteboard.ConcealedType"), "1"}, {kPlainTextMimeType, "secret"}});
    bench::pumpUntil([] { return false; }, 200);
    const double before = bench::trimmedResidentMegabytes();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("historyStore"), &store);
    QElapsedTimer timer;
    timer.start();
    double firstDraw = 0;
    const std::unique_ptr<QQuickWindow> window =
        bench::drawnWindow(engine,
                           "import QtQuick\nimport Korvel.Modules.Clipboard\n"
                           "Window { width: 360; height: 640; visible: true\n"
                           "  ClipboardModuleView { width: 360; store: historyStore } }",
                           timer, firstDraw);
    if (!window)
        return 1;
    bench::pumpUntil([] { return false; }, 300);
    std::printf("%.1f %.1f %.1f %.1f\n", before, firstDraw, bench::trimmedResidentMegabytes(), capturePeak);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && qstrcmp(argv[1], "--opening") == 0) {
        QGuiApplication application(argc, argv);
        return measureOpening(QByteArray(argv[2]).toLongLong());
    }
    QCoreApplication application(argc, argv);
    const char* const names[] = {"1,000 bytes", "50,000,000 bytes"};
    const auto figures = bench::runOpenings({QStringLiteral("1000"), QStringLiteral("50000000")}, kRuns);
    if (figures.empty())
        return 1;
    // Per case: resident before, first draw, resident open, capture peak.
    for (int index = 0; index < 2; ++index) {
        const std::vector<std::vector<double>>& f = figures[index];
        std::printf("newest entry %s: capture peak %.1f MB above the text offered; resident %.1f MB before "
                    "the panel, %.1f MB with it open; first draw %.1f ms (largest %.1f ms)\n",
                    names[index], bench::median(f[3]), bench::median(f[0]), bench::median(f[2]),
                    bench::median(f[1]), bench::largest(f[1]));
    }
    std::printf("panel open with the 50,000,000-byte entry against the 1,000-byte one: %+.1f MB\n",
                bench::median(figures[1][2]) - bench::median(figures[0][2]));
    return 0;
}
