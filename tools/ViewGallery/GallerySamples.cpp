#include "tools/ViewGallery/GallerySamples.h"

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Platform/Clipboard/FakeClipboard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace korvel::gallery {

QVariant GallerySamples::calendar(int seconds, double progress, bool isPage) const
{
    return QVariant::fromValue(DockGlyphActivity::calendar(
        seconds, progress, isPage ? DockGlyphActivity::Phase::calendar : DockGlyphActivity::Phase::countdown));
}

QVariant GallerySamples::recording(int elapsed, bool isPaused) const
{
    return QVariant::fromValue(DockGlyphActivity::recording(elapsed, isPaused));
}

QVariant GallerySamples::stopCountdown(int seconds) const
{
    return QVariant::fromValue(DockGlyphActivity::stopCountdown(seconds));
}

QVariant GallerySamples::callDetected(const QString& appName) const
{
    return QVariant::fromValue(DockGlyphActivity::callDetected(appName));
}

QVariant GallerySamples::media(bool isPlaying, int elapsed) const
{
    return QVariant::fromValue(DockGlyphActivity::media(isPlaying, elapsed));
}

QVariant GallerySamples::badge(int count) const { return QVariant::fromValue(DockGlyphActivity::badge(count)); }

QVariant GallerySamples::idle() const { return QVariant::fromValue(DockGlyphActivity::idle()); }

namespace {
// What a clipboard sample store needs for its life.
struct ClipboardSample {
    QTemporaryDir folder;
    ManualClock clock{SystemClock::shared().now().addingSeconds(-3 * 3600)};
    ManualScheduler scheduler{clock};
    FakeClipboard clipboard;
};

QByteArray samplePng()
{
    QImage image(640, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(255, 150, 90));
    gradient.setColorAt(1, QColor(70, 90, 200));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(460, 140), 60, 60);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

QObject* GallerySamples::clipboardStore(bool withEntries)
{
    auto* sample = new ClipboardSample;
    auto* store = new ClipboardHistoryStore(sample->clipboard, sample->clipboard,
                                            {sample->clock, sample->scheduler, sample->folder.path()}, this);
    connect(store, &QObject::destroyed, [sample] { delete sample; });
    if (!withEntries)
        return store;
    const QList<QList<ClipboardRepresentation>> copies = {
        {{QStringLiteral("image/png"), samplePng()}},
        {{QStringLiteral("text/uri-list"), "file:///home/sam/Documents/Quarterly%20planning%20notes.odt\r\n"}},
        {{QStringLiteral("text/uri-list"), "https://example.org/articles/clipboard-history\r\n"}},
        {{kPlainTextMimeType, "Meeting moved to Thursday at 10:30.\nRoom 4B, bring the printed agenda and the "
                              "budget sheet.\nLunch afterwards <b>not</b> included.\nCall Ana if delayed.\n"
                              "Fifth line that stays hidden."}},
    };
    for (const auto& copy : copies) {
        sample->clock.advance(seconds(1500));
        sample->clipboard.offer(copy);
        store->pollClipboard();
        while (store->isCapturing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (const ClipboardEntry& entry : store->entries())
        if (entry.kind == ClipboardEntryKind::Link)
            store->toggleFavourite(entry);
    return store;
}

} // namespace korvel::gallery
