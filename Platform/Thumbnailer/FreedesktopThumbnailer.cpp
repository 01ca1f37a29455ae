/*
 * Asks the desktop's thumbnail service over the session bus for a picture of a file and hands the
 * result to a callback. A request is stored under its own id, queued with the service, and learns
 * the service's handle from the reply; later signals are matched by that handle. Success, failure
 * and the time limit all end in one function, which removes the request first, so its callback
 * runs at most once. The picture itself comes from the thumbnail cache, not over the bus.
 */
#include "Platform/Thumbnailer/FreedesktopThumbnailer.h"

#include "Platform/Thumbnailer/ThumbnailCacheLayout.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QTimer>

#include <map>

namespace korvel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");
const QString kPath = QStringLiteral("/org/freedesktop/thumbnails/Thumbnailer1");
const QString kInterface = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");

} // namespace

// Lives on the main thread. Signals are taken only from the current owner of the service's
// name, which Qt D-Bus checks for connections made with that name.
class FreedesktopThumbnailer::Client : public QObject {
    Q_OBJECT
public:
    explicit Client(std::chrono::milliseconds timeLimit) : m_timeLimit(timeLimit), m_bus(QDBusConnection::sessionBus())
    {
        if (!m_bus.isConnected())
            return;
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("Ready"), this,
                      SLOT(onReady(uint, QStringList)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("Error"), this,
                      SLOT(onError(uint, QStringList, int, QString)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("Finished"), this, SLOT(onFinished(uint)));
    }

    void request(const QString& path, const QString& mimeType, int pixelSize, QObject* context,
                 std::function<void(std::optional<QImage>)> done)
    {
        // Ids are not reused, so an old timer cannot end a newer request.
        const quint64 id = ++m_lastId;
        Request& request = m_requests[id];
        request.path = path;
        request.pixelSize = pixelSize;
        request.context = context;
        request.done = std::move(done);
        if (!m_bus.isConnected()) {
            // Failing through the event loop keeps the callback from running inside this call.
            QTimer::singleShot(0, this, [this, id] { finish(id, false); });
            return;
        }
        // The timer is not cancelled when the request ends earlier; by then the id is gone and
        // finish does nothing.
        QTimer::singleShot(m_timeLimit, this, [this, id] { finish(id, false); });

        const ThumbnailFlavor flavor = flavorsFor(pixelSize).front();
        QDBusMessage queue = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Queue"));
        queue << QStringList{thumbnailUri(path)} << QStringList{mimeType} << QString::fromLatin1(flavor.name)
              << QStringLiteral("default") << 0u;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(queue, int(m_timeLimit.count())), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusPendingReply<uint> reply = *call;
            if (reply.isError()) {
                finish(id, false);
                return;
            }
            const auto found = m_requests.find(id);
            // The request ended before the service gave its handle, so only now can the job be
            // taken off the queue.
            if (found == m_requests.end()) {
                dequeue(reply.value());
                return;
            }
            found->second.handle = reply.value();
        });
    }

private slots:
    void onReady(uint handle, const QStringList& uris)
    {
        for (const auto& [id, request] : m_requests) {
            // An unset handle equals no number, so requests still waiting for their reply are
            // passed over.
            if (request.handle == handle && uris.contains(thumbnailUri(request.path))) {
                // finish erases this entry, so the loop must not go on.
                finish(id, true);
                return;
            }
        }
    }
    void onError(uint handle, const QStringList& failedUris, int, const QString&)
    {
        for (const auto& [id, request] : m_requests) {
            if (request.handle == handle && failedUris.contains(thumbnailUri(request.path))) {
                finish(id, false);
                return;
            }
        }
    }
    void onFinished(uint handle)
    {
        for (const auto& [id, request] : m_requests) {
            // A request that Ready or Error already ended is gone from the map, so one found here
            // is still open and counts as failed.
            if (request.handle == handle) {
                finish(id, false);
                return;
            }
        }
    }

private:
    struct Request {
        QString path;
        int pixelSize = 0;
        std::optional<uint> handle;
        // Turns null when the receiver is destroyed, and the callback is then dropped.
        QPointer<QObject> context;
        std::function<void(std::optional<QImage>)> done;
    };

    void finish(quint64 id, bool ready)
    {
        const auto found = m_requests.find(id);
        if (found == m_requests.end())
            return;
        // Moved out and erased before the callback runs, so the callback may make a new request.
        Request request = std::move(found->second);
        m_requests.erase(found);
        if (!ready && request.handle)
            dequeue(*request.handle);
        if (!request.context)
            return;
        // Even after Ready the result can be absent, when the cache gives no picture.
        request.done(ready ? cachedThumbnail(request.path, request.pixelSize) : std::nullopt);
    }

    void dequeue(uint handle)
    {
        m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Dequeue")) << handle,
                   QDBus::NoBlock);
    }

    std::chrono::milliseconds m_timeLimit;
    QDBusConnection m_bus;
    quint64 m_lastId = 0;
    std::map<quint64, Request> m_requests;
};

FreedesktopThumbnailer::FreedesktopThumbnailer(std::chrono::milliseconds timeLimit)
    : m_client(std::make_unique<Client>(timeLimit))
{
}

// Defined here, where Client is complete, as unique_ptr needs. Requests still open are dropped
// without calling back.
FreedesktopThumbnailer::~FreedesktopThumbnailer() = default;

void FreedesktopThumbnailer::requestThumbnail(const QString& path, const QString& mimeType, int pixelSize,
                                              QObject* context, std::function<void(std::optional<QImage>)> done)
{
    m_client->request(path, mimeType, pixelSize, context, std::move(done));
}

} // namespace korvel

#include "FreedesktopThumbnailer.moc"
