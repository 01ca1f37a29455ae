#pragma once
// A stand-in freedesktop thumbnail service on its own connection to the test session bus.

#include <QDBusConnection>
#include <QDBusContext>
#include <QImage>
#include <QObject>
#include <QStringList>

namespace korvel::test {

class FakeThumbnailerService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.thumbnails.Thumbnailer1")
public:
    enum class Behaviour {
        Draw,       // writes the thumbnail into the cache, then Ready and Finished
        Fail,       // Error and Finished
        Silent,     // answers Queue and then says nothing
        NeverReply, // never answers Queue
    };

    explicit FakeThumbnailerService(Behaviour behaviour);
    ~FakeThumbnailerService() override;
    bool isRegistered() const { return m_registered; }
    // Ready for `handle` sent by a connection that does not own the service's name.
    static void sendReadyFromStranger(uint handle, const QStringList& uris);

    int queued = 0;
    int dequeued = 0;
    QString lastFlavor;
    QImage drawn{128, 64, QImage::Format_RGB32};

public slots:
    uint Queue(const QStringList& uris, const QStringList& mimeTypes, const QString& flavor, const QString& scheduler,
               uint handleToUnqueue);
    void Dequeue(uint handle);

signals:
    void Started(uint handle);
    void Ready(uint handle, const QStringList& uris);
    void Error(uint handle, const QStringList& failedUris, int errorCode, const QString& message);
    void Finished(uint handle);

private:
    Behaviour m_behaviour;
    QDBusConnection m_bus;
    bool m_registered = false;
    uint m_lastHandle = 0;
};

} // namespace korvel::test
