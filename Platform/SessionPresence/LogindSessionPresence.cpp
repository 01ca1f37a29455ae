/*
 * Turns D-Bus signals from logind and the screen saver into calls of the three handlers. `watch`
 * subscribes first and then reads the session's present state, because signals carry only changes.
 * Those reads, and re-reads of invalidated properties, go through `sessionPropertiesChanged`, so
 * signalled and fetched values are handled alike. The two lock sources are kept in separate flags
 * and reported as one combined value.
 */
#include "Platform/SessionPresence/LogindSessionPresence.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

#include <unistd.h>

namespace korvel {

namespace {
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

LogindSessionPresence::LogindSessionPresence(bool onSessionBus, QObject* parent)
    : QObject(parent), m_onSessionBus(onSessionBus)
{
}

LogindSessionPresence::~LogindSessionPresence() = default;

void LogindSessionPresence::watch(Handlers handlers)
{
    // Stored before anything else, since the reads at the end of this method already report
    // through them.
    m_handlers = std::move(handlers);
    QDBusConnection logind = m_onSessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    if (logind.isConnected()) {
        logind.connect(kLogind, kLogindPath, kManager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
        QDBusMessage find = QDBusMessage::createMethodCall(kLogind, kLogindPath, kManager,
                                                           QStringLiteral("GetSessionByPID"));
        find << quint32(::getpid());
        // Blocks for at most two seconds. On failure `m_sessionPath` stays empty, which skips the
        // session's signal and both initial reads, while sleep and screen saver signals are still
        // heard.
        const QDBusReply<QDBusObjectPath> session = logind.call(find, QDBus::Block, 2000);
        if (session.isValid()) {
            m_sessionPath = session.value().path();
            logind.connect(kLogind, m_sessionPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    // The screen saver is sought on the session bus whatever `m_onSessionBus` says; that flag only
    // moves logind.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        session.connect(kScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), kScreenSaver,
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    // Read after subscribing, so that a change arriving between the two steps is not lost.
    if (!m_sessionPath.isEmpty()) {
        readSessionProperty(QStringLiteral("Active"));
        readSessionProperty(QStringLiteral("LockedHint"));
    }
}

void LogindSessionPresence::prepareForSleep(bool goingToSleep)
{
    // An unset handler is skipped, because calling an empty std::function throws.
    if (m_handlers.sleep)
        m_handlers.sleep(goingToSleep);
}

void LogindSessionPresence::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                     const QStringList& invalidated)
{
    // The signal is shared by all interfaces of the object and names the one that changed in its
    // first argument.
    if (interface != kSession)
        return;
    const auto active = changed.find(QStringLiteral("Active"));
    if (active != changed.end() && active->typeId() == QMetaType::Bool && m_handlers.sessionActive)
        m_handlers.sessionActive(active->toBool());
    const auto locked = changed.find(QStringLiteral("LockedHint"));
    if (locked != changed.end() && locked->typeId() == QMetaType::Bool) {
        // The screen counts as locked while either source says so: if `LockedHint` turns false
        // while the screen saver is active, the handler still gets true.
        m_locked = locked->toBool();
        if (m_handlers.screenLocked)
            m_handlers.screenLocked(m_locked || m_screenSaverActive);
    }
    // Invalidated properties are listed by name without their new value, so it has to be fetched.
    for (const QString& name : invalidated) {
        if (name == QLatin1String("Active") || name == QLatin1String("LockedHint"))
            readSessionProperty(name);
    }
}

void LogindSessionPresence::screenSaverActiveChanged(bool active)
{
    m_screenSaverActive = active;
    if (m_handlers.screenLocked)
        m_handlers.screenLocked(m_locked || m_screenSaverActive);
}

void LogindSessionPresence::readSessionProperty(const QString& name)
{
    QDBusConnection logind = m_onSessionBus ? QDBusConnection::sessionBus() : QDBusConnection::systemBus();
    QDBusMessage get = QDBusMessage::createMethodCall(kLogind, m_sessionPath, kProperties, QStringLiteral("Get"));
    get << kSession << name;
    const QDBusReply<QDBusVariant> reply = logind.call(get, QDBus::Block, 2000);
    if (!reply.isValid() || reply.value().variant().typeId() != QMetaType::Bool)
        return; // unreadable: nothing is reported
    // The empty invalidated list keeps this call from leading to another read, so the two methods
    // cannot recurse endlessly.
    sessionPropertiesChanged(kSession, {{name, reply.value().variant().toBool()}}, {});
}

} // namespace korvel

#include "moc_LogindSessionPresence.cpp"
