/*
 * Answers Email portal calls on a session bus connection of its own and keeps their arguments for
 * a test to read. The constructor connects, exports the object and claims the name; an incoming
 * call then appends to the list that the outer class hands out by reference. Qt delivers calls
 * through the event loop of the object's thread, so a test must pump events before it reads.
 */
#include "tests/Platform/Email/FakeEmailPortal.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

namespace korvel::test {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kConnection = QStringLiteral("korvel-fake-email-portal");
} // namespace

class FakeEmailPortalService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Email")
public:
    FakeEmailPortalService() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
    {
        // The object goes first, so a caller that sees the name finds the object in place; if
        // exporting fails, the name isn't requested.
        registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) && m_bus.registerService(kService);
    }
    ~FakeEmailPortalService() override
    {
        m_bus.unregisterService(kService);
        m_bus.unregisterObject(kPath);
        // Qt keeps a named connection until it is disconnected by name, and would hand the old one
        // to the next instance.
        QDBusConnection::disconnectFromBus(kConnection);
    }

    bool registered = false;
    QList<FakeEmailPortal::Request> requests;

public slots:
    QDBusObjectPath ComposeEmail(const QString& parentWindow, const QVariantMap& options)
    {
        QStringList keys = options.keys();
        keys.sort();
        requests.append(FakeEmailPortal::Request{parentWindow, keys, options.value(QStringLiteral("subject")).toString(),
                                options.value(QStringLiteral("body")).toString()});
        // The size is taken after the append, so the first handle ends in korvel1.
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/korvel%1").arg(requests.size()));
    }

private:
    QDBusConnection m_bus;
};

FakeEmailPortal::FakeEmailPortal() : m_service(std::make_unique<FakeEmailPortalService>()) {}

FakeEmailPortal::~FakeEmailPortal() = default;

bool FakeEmailPortal::isRegistered() const { return m_service->registered; }

const QList<FakeEmailPortal::Request>& FakeEmailPortal::requests() const { return m_service->requests; }

} // namespace korvel::test

#include "FakeEmailPortal.moc"
