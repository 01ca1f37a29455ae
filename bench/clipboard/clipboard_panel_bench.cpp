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
#include "bench/BenchPump.h"
#include "bench/BenchResident.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

using namespace korvel;

namespace {

constexpr int kRuns = 5;


double resident()
{
    malloc_trim(0);
    return bench::residentMegabytes(QCoreApplication::applicationPid());
}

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
        const double offered = resident();
        clipboard.offer({{kPlainTextMimeType, text}});
        if (!bench::pumpUntil([&] { return store.isIdle() && store.count() == 1; }, 120000))
            return 1;
        capturePeak = bench::peakResidentMegabytes(QCoreApplication::applicationPid()) - offered;
    }
    clipboard.offer({{QStringLiteral("org.nspasteboard.ConcealedType"), "1"}, {kPlainTextMimeType, "secret"}});
    bench::pumpUntil([] { return false; }, 200);
    const double before = resident();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.rootContext()->setContextProperty(QStringLiteral("historyStore"), &store);
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Korvel.Modules.Clipboard\n"
                      "Window { width: 360; height: 640; visible: true\n"
                      "  ClipboardModuleView { width: 360; store: historyStore } }",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(component.errorString()));
        return 1;
    }
    bool drawn = false;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
    if (!bench::pumpUntil([&] { return drawn; }, 120000)) {
        std::fprintf(stderr, "The panel did not draw.\n");
        return 1;
    }
    const double firstDraw = double(timer.nsecsElapsed()) / 1e6;
    bench::pumpUntil([] { return false; }, 300);
    std::printf("%.1f %.1f %.1f %.1f\n", before, firstDraw, resident(), capturePeak);
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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
    const struct {
        const char* name;
        qsizetype size;
    } cases[] = {{"1,000 bytes", 1000}, {"50,000,000 bytes", 50'000'000}};
    std::vector<double> before[2], firstDraw[2], open[2], capturePeak[2];
    // The cases take turns, so that a change of the machine's load falls on both.
    for (int run = 0; run < kRuns; ++run) {
        for (int index = 0; index < 2; ++index) {
            QProcess opening;
            opening.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            opening.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--opening"), QString::number(cases[index].size)});
            if (!opening.waitForFinished(600000) || opening.exitCode() != 0) {
                std::fprintf(stderr, "The opening with %s failed.\n", cases[index].name);
                return 1;
            }
            const QList<QByteArray> figures = opening.readAllStandardOutput().trimmed().split(' ');
            before[index].push_back(figures.value(0).toDouble());
            firstDraw[index].push_back(figures.value(1).toDouble());
            open[index].push_back(figures.value(2).toDouble());
            capturePeak[index].push_back(figures.value(3).toDouble());
        }
    }
    for (int index = 0; index < 2; ++index)
        std::printf("newest entry %s: capture peak %.1f MB above the text offered; resident %.1f MB before "
                    "the panel, %.1f MB with it open; first draw %.1f ms (largest %.1f ms)\n",
                    cases[index].name, median(capturePeak[index]), median(before[index]), median(open[index]),
                    median(firstDraw[index]), *std::max_element(firstDraw[index].begin(), firstDraw[index].end()));
    std::printf("panel open with the 50,000,000-byte entry against the 1,000-byte one: %+.1f MB\n",
                median(open[1]) - median(open[0]));
    return 0;
}
