// The file tray's two costs a user waits for: the thumbnail of a large photo (6000 × 4000
// JPEG at 36 points × 2, decoded off the main thread; target under 150 ms) and opening a tray
// of 500 entries at start until its rows are there (under 50 ms).

#include "Core/Json.h"
#include "Core/ReferenceDate.h"
#include "Core/Uuid.h"
#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "Modules/FileTray/FileTrayThumbnailCache.h"
#include "Platform/FileBookmark.h"
#include "Platform/Thumbnailer/Thumbnailer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace korvel {
namespace {

int argc = 1;
char name[] = "filetray_bench";
char* argv[] = {name};

void largePhotoThumbnail(benchmark::State& state)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toUtf8());
    const QString photo = folder.filePath(QStringLiteral("photo.jpeg"));
    {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(image.rect(), gradient);
        painter.end();
        image.save(photo, "JPEG", 90);
    }
    FileTrayThumbnailCache cache(nullptr);
    double scale = 2;
    for (auto _ : state) {
        // A scale a hair apart is a new key: every round decodes again at 72 pixels.
        scale = std::nextafter(scale, 3.0);
        bool done = false;
        cache.thumbnail(photo, scale, &cache, [&](const FileTrayThumbnail& thumbnail) {
            done = true;
            benchmark::DoNotOptimize(thumbnail.image.constBits());
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}
BENCHMARK(largePhotoThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

void loadFiveHundredEntries(benchmark::State& state)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    QDir().mkpath(folder.filePath(QStringLiteral("Korvel")));
    Json document = Json::array();
    for (int i = 0; i < 500; ++i) {
        const QString path = folder.filePath(QStringLiteral("files/document number %1.pdf").arg(i));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        TrayFile entry{QUuid::createUuid(), makeFileBookmark(path), path, QFileInfo(path).fileName(),
                       ReferenceDate{760000000.0 + i}};
        document.push_back(toJson(entry));
    }
    QFile out(folder.filePath(QStringLiteral("Korvel/file-tray.json")));
    out.open(QIODevice::WriteOnly);
    out.write(serializeJson(document));
    out.close();
    for (auto _ : state) {
        // Read on the store's worker: until the rows are there.
        FileTrayDocumentStore store;
        while (store.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (store.fileCount() != 500)
            state.SkipWithError("the tray did not load");
    }
}
BENCHMARK(loadFiveHundredEntries)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel
