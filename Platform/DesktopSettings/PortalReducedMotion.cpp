#include "Platform/DesktopSettings/PortalReducedMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <functional>

namespace korvel {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal's Read wraps the value in one variant more than ReadOne does; unwrap all.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
// Receives the portal's change signal, whose value type the public header does not know.
class SettingListener : public QObject {
    Q_OBJECT
public:
    SettingListener(std::function<void(const QVariant&)> onValue, QObject* parent)
        : QObject(parent), m_onValue(std::move(onValue))
    {
    }

public slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
    {
        if (group == kGroup && key == kKey)
            m_onValue(value.variant());
    }

private:
    std::function<void(const QVariant&)> m_onValue;
};
} // namespace

PortalReducedMotion::PortalReducedMotion(QString connectionName, QObject* parent)
    : QObject(parent), m_connectionName(std::move(connectionName))
{
}

void PortalReducedMotion::start()
{
    QDBusConnection bus = m_connectionName.isEmpty() ? QDBusConnection::sessionBus()
                                                     : QDBusConnection(m_connectionName);
    if (!bus.isConnected())
        return;
    // Qt D-Bus finds the slot's parameter types by name, and QDBusVariant's name is only
    // known once its type is registered; without this the first connect fails silently.
    qRegisterMetaType<QDBusVariant>();
    // Matching on the service name means only the name's owner is heard.
    auto* listener = new SettingListener([this](const QVariant& value) { apply(value); }, this);
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), listener,
                SLOT(settingChanged(QString,QString,QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    read << kGroup << kKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError())
            apply(reply.value().variant());
        emit settled();
    });
}

void PortalReducedMotion::apply(const QVariant& value)
{
    const QVariant answer = unwrapped(value);
    if (answer.userType() != QMetaType::Bool)
        return;
    const bool reduced = !answer.toBool();
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    emit changed(reduced);
}

} // namespace korvel

#include "PortalReducedMotion.moc"

#include "moc_PortalReducedMotion.cpp"
