/*
 * Plays the watcher's side of the tray protocol on a bus connection of its own: it owns the
 * watcher's name, collects the services that items register and sends clicks back to them.
 * Registrations arrive on the watcher's thread while a test reads them from another, so a mutex
 * guards the list. The watcher is moved to its thread before it is exported, and leaves the bus
 * before that thread ends.
 */
#include "tests/Platform/FakeTrayHost.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QThread>

namespace korvel::test {

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kConnection = QStringLiteral("korvel-fake-tray-host");

class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isStatusNotifierHostRegistered)
public:
    bool isStatusNotifierHostRegistered() const { return true; }
    QStringList items() const
    {
        QMutexLocker lock(&m_mutex);
        // The copy is made before the lock is released, so a registration coming in later doesn't
        // change what the caller holds.
        return m_items;
    }

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        QMutexLocker lock(&m_mutex);
        m_items << service;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

} // namespace

// The watcher answers on a thread of its own: Qt asks it with blocking calls, on the thread
// that makes the tray item, whether a host is there.
struct FakeTrayHost::Parts {
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
    QThread thread;
    StatusNotifierWatcher* watcher = new StatusNotifierWatcher; // deleted on its thread
    bool running = false;
};

FakeTrayHost::FakeTrayHost() : m_parts(std::make_unique<Parts>())
{
    Parts& parts = *m_parts;
    // QThread still carries out deferred deletes once it has emitted finished, so the watcher dies
    // on its own thread as that ends.
    QObject::connect(&parts.thread, &QThread::finished, parts.watcher, &QObject::deleteLater);
    // Qt runs a slot on the thread its object lives on, so this must come before the object is
    // exported.
    parts.watcher->moveToThread(&parts.thread);
    parts.thread.start();
    parts.running = parts.bus.registerObject(kPath, parts.watcher,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
                    && parts.bus.registerService(kService);
}

FakeTrayHost::~FakeTrayHost()
{
    m_parts->bus.unregisterService(kService);
    m_parts->bus.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(kConnection);
    m_parts->thread.quit();
    // Destroying a QThread that is still running aborts the program, so the parts may go only
    // after this returns.
    m_parts->thread.wait();
}

bool FakeTrayHost::running() const
{
    return m_parts->running;
}

QStringList FakeTrayHost::items() const
{
    return m_parts->watcher->items();
}

void FakeTrayHost::leftClick(const QString& service, QPoint at)
{
    QDBusMessage click = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.kde.StatusNotifierItem"),
                                                        QStringLiteral("Activate"));
    click << at.x() << at.y();
    // Sends without waiting for a reply, so the item handles the click some time after this
    // returns.
    m_parts->bus.send(click);
}

} // namespace korvel::test

#include "FakeTrayHost.moc"
