/*
 * Tests showing a file through the desktop's file manager on D-Bus, and opening its parent folder
 * when there is none. A recording object plays the file manager on the process's own session bus
 * connection, while a recording opener catches the folder. The outcome comes after the call has
 * returned, so the tests pump events until it is there. The first test gives the bus name up
 * again, because the second needs it free.
 */
#include "Platform/FileManager/FileManager.h"
#include "TestDoubles/RecordingLinkOpener.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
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
    // Qt matches a call to a slot by name and argument types, here a string array and a string, so
    // changing the parameters would leave the call unanswered.
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        shown.append(uris);
        startupIds.append(startupId);
    }
};

class FileManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            KORVEL_SKIP_WITHOUT_SERVICE("needs a session bus (scripts/with-test-services.sh)");
    }

    // The folders opened instead go through the opener the caller hands over.
    RecordingLinkOpener links;
    using Opened = QList<std::pair<QUrl, LinkOrigin>>;
};

TEST_F(FileManagerTest, AsksTheFileManagerToShowTheItemWithItsUrl)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    TestFileManager manager;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    showInFileManager(QStringLiteral("/tmp/tray files/a #1.txt"), links);
    // A timeout doesn't leave the test here, so the name and object are still taken off the bus
    // below.
    EXPECT_TRUE(test::pumpUntil([&] { return !manager.shown.isEmpty(); }));
    bus.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    ASSERT_EQ(manager.shown.size(), 1);
    // The path goes out as an encoded URL: the space becomes %20 and the # becomes %23, as a bare
    // # would start a fragment.
    EXPECT_EQ(manager.shown.front(), QStringList{QStringLiteral("file:///tmp/tray%20files/a%20%231.txt")});
    // With no file manager left, a later request opens its folder; its answer comes after the
    // first one's on the same connection.
    EXPECT_TRUE(links.opened.isEmpty());
    showInFileManager(QStringLiteral("/tmp/later/b.txt"), links);
    ASSERT_TRUE(test::pumpUntil([&] { return !links.opened.isEmpty(); }));
    EXPECT_EQ(links.opened, (Opened{{QUrl::fromLocalFile(QStringLiteral("/tmp/later")), LinkOrigin::localFile}}));
}

TEST_F(FileManagerTest, WithoutAFileManagerOpensTheParentFolder)
{
    // Anyone owning this name could take the request, and the folder would then not be opened.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.FileManager1")));
    showInFileManager(QStringLiteral("/tmp/tray files/a.txt"), links);
    ASSERT_TRUE(test::pumpUntil([&] { return !links.opened.isEmpty(); }));
    // The folder is opened, not the file: a.txt is gone from the path.
    EXPECT_EQ(links.opened, (Opened{{QUrl::fromLocalFile(QStringLiteral("/tmp/tray files")), LinkOrigin::localFile}}));
}

} // namespace
} // namespace korvel

#include "file_manager_test.moc"
