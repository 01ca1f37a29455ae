/*
 * Starts a private dbus-daemon, asks the launcher on it for the accessibility bus's address, and
 * copies the objects on that bus into plain trees. The constructor fills the session address first
 * and the accessibility address last, so ready() holds only once each step before it has worked.
 * application() opens a connection of its own for each call and walks down from the registry's
 * root. While reading, a failed call becomes an empty value or an empty list, so a tree can lack
 * parts without an error.
 */
#include "tests/Platform/AccessibilityBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

namespace korvel::test {

namespace {

constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";

struct ObjectReference {
    QString service;
    QString path;
};

// Blocks for up to 10 seconds. A failure comes back as a message of another type than
// ReplyMessage, so callers check the type before they use the arguments.
QDBusMessage call(const QDBusConnection& bus, const ObjectReference& object, const char* interface, const char* method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, QString::fromLatin1(interface),
                                                          QString::fromLatin1(method));
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, 10000);
}

// Get wraps its value in a D-Bus variant, which is unwrapped here. On failure the result is an
// invalid QVariant, which toString() turns into an empty string.
QVariant property(const QDBusConnection& bus, const ObjectReference& object, const char* interface, const char* name)
{
    const QDBusMessage reply = call(bus, object, "org.freedesktop.DBus.Properties", "Get",
                                    {QString::fromLatin1(interface), QString::fromLatin1(name)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QList<ObjectReference> children(const QDBusConnection& bus, const ObjectReference& object)
{
    const QDBusMessage reply = call(bus, object, kAccessible, "GetChildren");
    QList<ObjectReference> out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    // Being const makes beginStructure() and endStructure() resolve to QDBusArgument's reading
    // overloads; the non-const ones are for writing.
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        ObjectReference child;
        QDBusObjectPath path;
        list.beginStructure();
        // Each child names its own service, since the registry's children live in other processes
        // than the registry.
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        out << child;
    }
    list.endArray();
    return out;
}

// Depth first, with up to three blocking calls per object. The application is at depth 0; an
// object at depth 40 is still read but its children are not, which ends the recursion even if
// objects refer back to each other.
AccessibleNode read(const QDBusConnection& bus, const ObjectReference& object, int depth)
{
    AccessibleNode node;
    const QDBusMessage role = call(bus, object, kAccessible, "GetRoleName");
    if (role.type() == QDBusMessage::ReplyMessage && !role.arguments().isEmpty())
        node.role = role.arguments().constFirst().toString();
    node.name = property(bus, object, kAccessible, "Name").toString();
    if (depth < 40)
        for (const ObjectReference& child : children(bus, object))
            node.children << read(bus, child, depth + 1);
    return node;
}

} // namespace

bool AccessibleNode::holds(const QString& wantedRole, const QString& wantedName) const
{
    // Both must match on the same object: a frame "A" around a button "B" does not hold a frame
    // "B".
    if (role == wantedRole && name == wantedName)
        return true;
    for (const AccessibleNode& child : children)
        if (child.holds(wantedRole, wantedName))
            return true;
    return false;
}

AccessibilityBus::AccessibilityBus(const QProcessEnvironment& environment)
{
    m_daemon.setProcessEnvironment(environment);
    // Without --nofork the daemon would leave the process that m_daemon controls. The address goes
    // to descriptor 1, standard output, where readLine() below picks it up.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(30000) || !m_daemon.waitForReadyRead(30000)) {
        m_error = QStringLiteral("dbus-daemon started no session bus");
        return;
    }
    m_sessionAddress = QString::fromUtf8(m_daemon.readLine().trimmed());
    // Qt keeps connections by name for the whole process, so a random name keeps this one apart
    // from others.
    const QDBusConnection session =
        QDBusConnection::connectToBus(m_sessionAddress, QUuid::createUuid().toString(QUuid::WithoutBraces));
    // What a screen reader does as it starts: the bus starts at-spi2-core's launcher for it.
    const ObjectReference launcher{QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")};
    const QDBusMessage enabled = call(session, launcher, "org.freedesktop.DBus.Properties", "Set",
                                      {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
                                       QVariant::fromValue(QDBusVariant(true))});
    const QDBusMessage address = call(session, launcher, "org.a11y.Bus", "GetAddress");
    QDBusConnection::disconnectFromBus(session.name());
    if (enabled.type() != QDBusMessage::ReplyMessage || address.type() != QDBusMessage::ReplyMessage
        || address.arguments().isEmpty()) {
        m_error = QStringLiteral("the accessibility bus does not start: ") + address.errorMessage();
        return;
    }
    m_accessibilityAddress = address.arguments().constFirst().toString();
}

AccessibilityBus::~AccessibilityBus()
{
    // The launcher and its bus end with the session bus they serve.
    m_daemon.terminate();
    // Waiting again after kill() keeps the QProcess from being destroyed while its process still
    // runs.
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

std::optional<AccessibleNode> AccessibilityBus::application(const QString& name) const
{
    const QString connection = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::optional<AccessibleNode> found;
    {
        // The inner scope drops this reference before disconnectFromBus(), which closes a
        // connection only when no QDBusConnection object refers to it.
        const QDBusConnection bus = QDBusConnection::connectToBus(m_accessibilityAddress, connection);
        const ObjectReference registry{QStringLiteral("org.a11y.atspi.Registry"), QString::fromLatin1(kRootPath)};
        for (const ObjectReference& application : children(bus, registry)) {
            // Only the name is read until one matches, and the first match wins; the costly walk
            // is done for that application alone.
            if (property(bus, application, kAccessible, "Name").toString() == name) {
                found = read(bus, application, 0);
                break;
            }
        }
    }
    QDBusConnection::disconnectFromBus(connection);
    return found;
}

} // namespace korvel::test
