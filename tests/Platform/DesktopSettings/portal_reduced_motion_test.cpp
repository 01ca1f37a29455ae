#include "Platform/DesktopSettings/PortalReducedMotion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>

namespace korvel {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kConnection = QStringLiteral("korvel-fake-portal");

// A stand-in portal Settings interface on its own connection to the test session bus. With
// `announceOppositeFirst`, Read announces the opposite value before it answers, so the reader
// holds something other than the answer until the answer arrives.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortalSettings(bool animations, bool announceOppositeFirst = false)
        : animations(animations), announceOppositeFirst(announceOppositeFirst), m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
    {
        registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
                     && m_bus.registerService(kService);
    }
    ~FakePortalSettings() override
    {
        m_bus.unregisterService(kService);
        m_bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(kConnection);
    }
    // Announces a new value, as the portal does when the desktop setting changes.
    void change(const QString& group, const QString& key, bool value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    bool animations;
    bool announceOppositeFirst;
    bool registered = false;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != QLatin1String("org.gnome.desktop.interface") || key != QLatin1String("enable-animations"))
            return QDBusVariant(QString());
        if (announceOppositeFirst)
            change(group, key, !animations);
        // Read answers a variant inside a variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }

signals:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection m_bus;
};

// The portal announces the opposite just before it answers, so for either value the reader
// ends on the answer only by taking it from the read.
TEST(PortalReducedMotion, ReadsTheDesktopsAnimationSettingAtStart)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs the test session bus";
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations);
        FakePortalSettings portal(animations, true);
        ASSERT_TRUE(portal.registered);
        PortalReducedMotion reader;
        QSignalSpy settled(&reader, &PortalReducedMotion::settled);
        reader.start();
        ASSERT_TRUE(test::pumpUntil([&] { return settled.count() == 1; }));
        EXPECT_EQ(reader.reducesMotion(), !animations);
    }
}

// Run alone (as ctest runs each test), so no earlier D-Bus call has prepared the types.
TEST(PortalReducedMotion, FollowsChangesWhileRunning)
{
    FakePortalSettings portal(true);
    ASSERT_TRUE(portal.registered);
    PortalReducedMotion reader;
    QSignalSpy changes(&reader, &PortalReducedMotion::changed);
    QSignalSpy settled(&reader, &PortalReducedMotion::settled);
    reader.start();
    ASSERT_TRUE(test::pumpUntil([&] { return settled.count() == 1; }));
    portal.change("org.gnome.desktop.interface", "enable-animations", false);
    ASSERT_TRUE(test::pumpUntil([&] { return reader.reducesMotion(); }));
    portal.change("org.gnome.desktop.interface", "gtk-theme", true);
    portal.change("org.gnome.desktop.interface", "enable-animations", true);
    ASSERT_TRUE(test::pumpUntil([&] { return !reader.reducesMotion(); }));
    EXPECT_EQ(changes.count(), 2);
}

TEST(PortalReducedMotion, WithoutAPortalMotionIsNotReduced)
{
    PortalReducedMotion reader;
    QSignalSpy settled(&reader, &PortalReducedMotion::settled);
    reader.start();
    ASSERT_TRUE(test::pumpUntil([&] { return settled.count() == 1; }));
    EXPECT_FALSE(reader.reducesMotion());
}

} // namespace
} // namespace korvel

#include "portal_reduced_motion_test.moc"
