// The file tray's common actions at its largest realistic size, 500 entries (what a user keeps
// in transit over weeks without clearing; the size the start-up figure uses): opening the store
// until its rows show, dropping 20 files by reference (one of them 2 GB) and a 32 MB image that
// is copied in, removing 10 entries one by one, and clearing the tray. Reports the longest
// stretch the main thread spent away from its event loop during each action and until its
// result had shown. Uses only what the store offered before its file work moved to a worker,
// so the same program measures both.

#include "Core/Json.h"
#include "Core/ReferenceDate.h"
#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "Platform/FileBookmark.h"
#include "bench/BenchMain.h"
#include "bench/BenchStall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace korvel;

namespace {

constexpr int kEntries = 500;
constexpr int kDropped = 20;
constexpr qint64 kLargeFile = 2'000'000'000; // sparse: only its size matters to the tray
constexpr qsizetype kLargeImage = 32 * 1024 * 1024;

QString writeEmptyFile(const QString& path, qint64 size = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

// A home whose tray holds 500 saved entries, and the files a drop brings.
struct Home {
    QTemporaryDir folder;
    QByteArray document;
    QList<QUrl> dropped;

    Home()
    {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        Json entries = Json::array();
        for (int i = 0; i < kEntries; ++i) {
            const QString path =
                writeEmptyFile(folder.filePath(QStringLiteral("files/document number %1.pdf").arg(i)));
            TrayFile entry{QUuid::createUuid(), makeFileBookmark(path), path, QFileInfo(path).fileName(),
                           ReferenceDate{760000000.0 + i}};
            entries.push_back(toJson(entry));
        }
        document = serializeJson(entries);
        for (int i = 0; i < kDropped; ++i) {
            const QString name = i == 0 ? QStringLiteral("dropped/film.mkv") : QStringLiteral("dropped/note %1.txt").arg(i);
            dropped.append(QUrl::fromLocalFile(writeEmptyFile(folder.filePath(name), i == 0 ? kLargeFile : 0)));
        }
    }
    // The saved tray as it was before a round.
    void reset() const
    {
        const QString data = folder.filePath(QStringLiteral("data/Korvel"));
        QDir(data + QStringLiteral("/TrayImports")).removeRecursively();
        QDir().mkpath(data);
        QFile out(data + QStringLiteral("/file-tray.json"));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(document);
    }
};

void fileTrayActionsOnFiveHundredEntries(benchmark::State& state)
{
    Home home;
    QMimeData files;
    files.setUrls(home.dropped);
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray(kLargeImage, '\x7f'));
    double open = 0;
    double drop = 0;
    double remove = 0;
    double clear = 0;
    for (auto _ : state) {
        home.reset();
        std::unique_ptr<FileTrayDocumentStore> store;
        bench::StallMeter opening;
        opening.measure([&] { store = std::make_unique<FileTrayDocumentStore>(); },
                        [&] { return store->rows()->count() == kEntries; }, 200);
        open = std::max(open, opening.longestMs());
        if (store->fileCount() != kEntries) {
            state.SkipWithError("the tray did not load");
            return;
        }

        bench::StallMeter dropping;
        dropping.measure([&] { store->accept(files); },
                         [&] { return store->rows()->count() == kEntries + kDropped; }, 100);
        dropping.measure([&] { store->accept(image); },
                         [&] { return store->rows()->count() == kEntries + kDropped + 1; }, 100);
        drop = std::max(drop, dropping.longestMs());

        bench::StallMeter removing;
        for (int i = 0; i < 10; ++i) {
            const int before = store->fileCount();
            removing.measure([&] { store->remove(store->files().constFirst()); },
                             [&] { return store->rows()->count() == before - 1; }, 100);
        }
        remove = std::max(remove, removing.longestMs());

        bench::StallMeter clearing;
        clearing.measure([&] { store->clear(); }, [&] { return store->rows()->count() == 0; }, 200);
        clear = std::max(clear, clearing.longestMs());
        if (!store->persistenceError().isEmpty())
            state.SkipWithError(qPrintable(store->persistenceError()));
        // Closing finishes what was asked for.
        store.reset();
    }
    state.counters["open_stall_ms"] = open;
    state.counters["drop_stall_ms"] = drop;
    state.counters["remove_stall_ms"] = remove;
    state.counters["clear_stall_ms"] = clear;
}
BENCHMARK(fileTrayActionsOnFiveHundredEntries)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
