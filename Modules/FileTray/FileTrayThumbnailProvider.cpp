/*
 * Turns a QML image id into a request to the thumbnail cache and brings the answer back across
 * threads. fileTrayThumbnailSource() writes scale and path into the URL, and
 * fileTrayThumbnailRequest() checks and reads them again. Each ThumbnailResponse posts its request
 * to the main thread, where the cache lives, and a relay object there signals the image back.
 */
#include "Modules/FileTray/FileTrayThumbnailProvider.h"

#include "Core/MainThread.h"
#include "Modules/FileTray/FileTrayThumbnailCache.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace korvel {

namespace {

// Carries one answer from the main thread to the response, which QML may delete at any time:
// the queued connection goes with it.
class ThumbnailRelay : public QObject {
    Q_OBJECT
signals:
    void ready(const QImage& image);
};

class ThumbnailResponse final : public QQuickImageResponse {
    Q_OBJECT
public:
    ThumbnailResponse(QPointer<FileTrayThumbnailCache> cache, const std::optional<FileTrayThumbnailRequest>& request)
    {
        if (!request) {
            m_error = QStringLiteral("Not a file tray thumbnail.");
            // Queued because QML connects to finished() only after it has been given the response;
            // a signal from the constructor would be lost.
            QMetaObject::invokeMethod(this, &QQuickImageResponse::finished, Qt::QueuedConnection);
            return;
        }
        auto* relay = new ThumbnailRelay;
        // The relay is given to the main thread before the work is posted, since setParent() needs
        // parent and child on the same thread. It starts without a parent because only such
        // objects can move.
        relay->moveToThread(QCoreApplication::instance()->thread());
        connect(relay, &ThumbnailRelay::ready, this, &ThumbnailResponse::finishWith, Qt::QueuedConnection);
        // Captures copies and not `this`, as the response may be deleted before this runs.
        postToMainThread([cache = std::move(cache), relay, request = *request] {
            if (!cache) {
                delete relay;
                return;
            }
            relay->setParent(cache); // gone with the cache if no answer ever comes
            // The relay is also the context, so the cache drops the answer if the relay is gone.
            cache->thumbnail(request.path, request.scale, relay, [relay](const FileTrayThumbnail& thumbnail) {
                emit relay->ready(thumbnail.image);
                // The queued signal carries its own copy of the image, so the relay can go.
                // deleteLater() waits until this callback has returned.
                relay->deleteLater();
            });
        });
    }

    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    void finishWith(const QImage& image)
    {
        // Stored before finished(), because QML then asks textureFactory() for it.
        m_image = image;
        emit finished();
    }

    QImage m_image;
    QString m_error;
};

} // namespace

QUrl fileTrayThumbnailSource(const QString& path, double scale)
{
    // Every character of the path but the unreserved ones is escaped, "/" included, so the
    // id holds one segment after the scale.
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QString::fromLatin1(kFileTrayThumbnailProviderID));
    url.setPath(QLatin1Char('/') + shortestDecimal(scale) + QLatin1Char('/') +
                    QString::fromLatin1(QUrl::toPercentEncoding(path)),
                QUrl::StrictMode);
    return url;
}

std::optional<FileTrayThumbnailRequest> fileTrayThumbnailRequest(const QString& id)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    // Rejects an id with no slash (-1) and one with nothing before it (0).
    if (slash <= 0)
        return std::nullopt;
    bool ok = false;
    const double scale = id.left(slash).toDouble(&ok);
    // Written as !(scale > 0) so that NaN fails too. The limit of 16 keeps pictures to 36 * 16 =
    // 576 pixels a side and rules out infinity.
    if (!ok || !(scale > 0) || scale > 16)
        return std::nullopt;
    // Decoded only after the split, since the decoded path has slashes of its own.
    const QString path = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return FileTrayThumbnailRequest{path, scale};
}

FileTrayThumbnailProvider::FileTrayThumbnailProvider(FileTrayThumbnailCache& cache) : m_cache(&cache) {}

QQuickImageResponse* FileTrayThumbnailProvider::requestImageResponse(const QString& id, const QSize&)
{
    return new ThumbnailResponse(m_cache, fileTrayThumbnailRequest(id));
}

} // namespace korvel

#include "FileTrayThumbnailProvider.moc"
