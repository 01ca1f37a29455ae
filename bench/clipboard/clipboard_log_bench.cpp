// The clipboard history's write-ahead log ("history.sqlite3-wal") after large copies: the store
// takes in texts of 50,000,000 bytes from the fake clipboard, one after the other, each
// different, in a history folder under $KORVEL_BENCH_DIR (default: the current folder, which
// should be on a real disk). The log's size is read once each text is stored, and 20 s after
// the last, with the store still open.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "TestDoubles/FakeClipboard.h"
#include "bench/BenchPump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace korvel;

namespace {

constexpr int kTexts = 3;
constexpr qsizetype kTextBytes = 50'000'000;
constexpr int kWaitMs = 20'000;

double megabytes(qint64 bytes) { return double(bytes) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication application(argc, argv);
    QTemporaryDir home(qEnvironmentVariable("KORVEL_BENCH_DIR", QDir::currentPath())
                       + QStringLiteral("/clipboard-log-XXXXXX"));
    FakeClipboard clipboard;
    ClipboardHistoryStore store(clipboard, clipboard, {SystemClock::shared(), QtScheduler::shared(), home.path()});
    if (!bench::pumpUntil([&] { return store.isIdle(); }, 120000))
        return 1;
    const QString log = home.path() + QStringLiteral("/ClipboardHistory/history.sqlite3-wal");
    qint64 largest = 0;
    for (int index = 0; index < kTexts; ++index) {
        const QByteArray line = "copy " + QByteArray::number(index) + ": a line of words, as a log file holds them\n";
        clipboard.offer({{kPlainTextMimeType, line.repeated(kTextBytes / line.size() + 1).left(kTextBytes)}});
        if (!bench::pumpUntil([&] { return store.isIdle() && store.count() == index + 1; }, 600000)) {
            std::fprintf(stderr, "Text %d was not stored: %s\n", index + 1, qUtf8Printable(store.errorMessage()));
            return 1;
        }
        const qint64 size = QFileInfo(log).size();
        largest = std::max(largest, size);
        std::printf("log once text %d of %lld bytes is stored: %.1f MB\n", index + 1, qint64(kTextBytes),
                    megabytes(size));
    }
    bench::pumpUntil([] { return false; }, kWaitMs);
    std::printf("log %d s after the last: %.1f MB; largest once a text was stored: %.1f MB\n", kWaitMs / 1000,
                megabytes(QFileInfo(log).size()), megabytes(largest));
    return 0;
}
