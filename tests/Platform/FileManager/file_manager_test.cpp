#include "Platform/FileManager/FileManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QUrl>

namespace korvel {
namespace {

// A file manager on the test bus that records what it was asked to show.
class TestFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> shown;
    QStringList startupIds;
public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

// Receives the folders opened through the desktop instead.
class OpenedFolders : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            KORVEL_SKIP_WITHOUT_SERVICE("needs a session bus (scripts/with-test-services.sh)");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    OpenedFolders opened;
};

TEST_F(FileManagerTest, AsksTheFileManagerToShowTheItemWithItsUrl)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    TestFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    showInFileManager(QStringLiteral("/tmp/tray files/a #1.txt"));
    EXPECT_TRUE(test::pumpUntil([&] { return !manager.shown.isEmpty(); }));
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    ASSERT_EQ(manager.shown.size(), 1);
    EXPECT_EQ(manager.shown.front(), QStringList{QStringLiteral("file:///tmp/tray%20files/a%20%231.txt")});
    // With no file manager left, a later request opens its folder; its answer comes after the
    // first one's on the same connection.
    showInFileManager(QStringLiteral("/tmp/later/b.txt"));
    ASSERT_TRUE(test::pumpUntil([&] { return !opened.urls.isEmpty(); }));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/later"))});
}

TEST_F(FileManagerTest, WithoutAFileManagerOpensTheParentFolder)
{
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.FileManager1")));
    showInFileManager(QStringLiteral("/tmp/tray files/a.txt"));
    ASSERT_TRUE(test::pumpUntil([&] { return !opened.urls.isEmpty(); }));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/tray files"))});
}

} // namespace
} // namespace korvel

#include "file_manager_test.moc"
