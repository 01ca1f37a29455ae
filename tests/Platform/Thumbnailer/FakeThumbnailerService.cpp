/*
 * Plays the desktop's thumbnail service on the session bus, so that a client can be tested against
 * chosen behaviour. Queue() counts the request and hands out a handle; depending on the behaviour,
 * a timer then draws the thumbnails or reports an error through signals carrying that handle.
 * Files go below XDG_CACHE_HOME, which therefore has to be set before a request is drawn.
 */
#include "tests/Platform/Thumbnailer/FakeThumbnailerService.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace korvel::test {

namespace {

const QString kService = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");
const QString kPath = QStringLiteral("/org/freedesktop/thumbnails/Thumbnailer1");

} // namespace

FakeThumbnailerService::FakeThumbnailerService(Behaviour behaviour)
    : m_behaviour(behaviour),
      m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("korvel-fake-thumbnailer")))
{
    drawn.fill(Qt::darkMagenta);
    // The object is registered before the name, so a client that sees the service appear can
    // already call it. If one step fails, the later ones are not tried.
    m_registered = m_bus.isConnected() && m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots |
                                                                                QDBusConnection::ExportAllSignals) &&
                   m_bus.registerService(kService);
}

FakeThumbnailerService::~FakeThumbnailerService()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("korvel-fake-thumbnailer"));
}

void FakeThumbnailerService::sendReadyFromStranger(uint handle, const QStringList& uris)
{
    // A second connection has its own unique name on the bus, so the signal matches the real one
    // in all but its sender.
    QDBusConnection stranger =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("korvel-thumbnail-stranger"));
    QDBusMessage ready = QDBusMessage::createSignal(kPath, kService, QStringLiteral("Ready"));
    ready << handle << uris;
    stranger.send(ready);
}

uint FakeThumbnailerService::Queue(const QStringList& uris, const QStringList&, const QString& flavor, const QString&,
                                   uint)
{
    ++queued;
    lastFlavor = flavor;
    const uint handle = ++m_lastHandle;
    if (m_behaviour == Behaviour::NeverReply) {
        // Tells QtDBus not to answer by itself; the 0 returned below is never sent.
        setDelayedReply(true);
        return 0;
    }
    if (m_behaviour == Behaviour::Silent)
        return handle;
    // The delay lets the reply with the handle leave before the first signal. With this object as
    // context, the timer is dropped if the service is destroyed.
    QTimer::singleShot(10, this, [this, handle, uris, flavor] {
        emit Started(handle);
        if (m_behaviour == Behaviour::Draw) {
            for (const QString& uri : uris) {
                // The file name is the MD5 of the URI in hex, as the freedesktop thumbnail
                // standard has it, so a client can work out the same path.
                const QString thumbnailPath = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/thumbnails/") +
                                              flavor + QLatin1Char('/') +
                                              QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex() +
                                              QStringLiteral(".png");
                QDir().mkpath(QFileInfo(thumbnailPath).absolutePath());
                QImage thumbnail = drawn;
                thumbnail.setText(QStringLiteral("Thumb::URI"), uri);
                // The original's modification time in whole seconds, by which a reader can tell an
                // outdated thumbnail.
                thumbnail.setText(QStringLiteral("Thumb::MTime"),
                                  QString::number(QFileInfo(QUrl(uri).toLocalFile()).lastModified().toSecsSinceEpoch()));
                thumbnail.save(thumbnailPath, "png");
            }
            // Sent after the files are saved, so they can be read as soon as the signal arrives.
            emit Ready(handle, uris);
        } else {
            emit Error(handle, uris, 2, QStringLiteral("unsupported"));
        }
        emit Finished(handle);
    });
    return handle;
}

// Only counts; a request already queued still sends its signals.
void FakeThumbnailerService::Dequeue(uint) { ++dequeued; }

} // namespace korvel::test
