#include "App/Shell/KorvelSingleInstance.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace korvel {
namespace {

constexpr QFile::Permissions kOpenToOthers = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A home whose runtime folder Qt refuses, as it does one open to others, with a temporary
// folder of its own standing in for the shared /tmp.
class HomeWithoutRuntimeFolder {
public:
    HomeWithoutRuntimeFolder()
        : m_savedTemp(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt)
    {
        QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"), kOpenToOthers);
        const QString temp = home.path() + QStringLiteral("/tmp");
        qputenv("TMPDIR", temp.toUtf8());
        // Qt's own stand-in in the temporary folder, made beforehand by someone else.
        const QString standIn = temp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QDir().mkpath(standIn);
        QFile::setPermissions(standIn, kOpenToOthers);
    }
    ~HomeWithoutRuntimeFolder()
    {
        if (m_savedTemp)
            qputenv("TMPDIR", *m_savedTemp);
        else
            qunsetenv("TMPDIR");
    }

    test::TemporaryHome home;
    const QString instanceFolder = home.path() + QStringLiteral("/.cache/korvel/instance");

private:
    std::optional<QByteArray> m_savedTemp;
};

TEST(KorvelSingleInstance, LaterStartsHandTheirRequestToTheFirst)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korvel.instance"));
    KorvelSingleInstance later(path);
    EXPECT_FALSE(later.sendToRunningInstance(QStringLiteral("reopen"))) << "nobody runs yet";

    // A socket left behind by an instance that ended is taken over.
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    KorvelSingleInstance first(path);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });

    EXPECT_TRUE(later.sendToRunningInstance(QStringLiteral("reopen")));
    EXPECT_TRUE(later.sendToRunningInstance(QStringLiteral("quit")));
    EXPECT_TRUE(test::pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("reopen"), QStringLiteral("quit")}));
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

TEST(KorvelSingleInstance, WithoutARuntimeFolderItListensOnlyInAPrivateFolderOfItsOwn)
{
    HomeWithoutRuntimeFolder setup;
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
    // Another user listening under a name Korvel could be expected to use in the shared folder.
    QLocalServer squatter;
    ASSERT_TRUE(squatter.listen(QDir::tempPath() + QStringLiteral("/korvel-%1.instance").arg(::getuid())));

    EXPECT_EQ(KorvelSingleInstance::defaultSocketPath().toStdString(),
              (setup.instanceFolder + QStringLiteral("/korvel.instance")).toStdString());
    EXPECT_EQ(QFileInfo(setup.instanceFolder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    KorvelSingleInstance later;
    EXPECT_FALSE(later.sendToRunningInstance(QStringLiteral("reopen"))) << "nobody runs yet";
    KorvelSingleInstance first;
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });
    EXPECT_TRUE(later.sendToRunningInstance(QStringLiteral("reopen")));
    EXPECT_TRUE(test::pumpUntil([&] { return received.size() == 1; }));
    EXPECT_FALSE(squatter.hasPendingConnections());
}

TEST(KorvelSingleInstance, AFolderOfItsOwnThatIsNotPrivateIsNeverUsed)
{
    struct Case {
        const char* name;
        std::function<void(const QString& folder, const QString& elsewhere)> make;
    };
    const Case cases[] = {
        {"open to others",
         [](const QString& folder, const QString&) {
             QDir().mkpath(folder);
             QFile::setPermissions(folder, kOpenToOthers);
         }},
        {"a link to a private folder",
         [](const QString& folder, const QString& elsewhere) {
             QDir().mkpath(elsewhere);
             QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             QDir().mkpath(QFileInfo(folder).absolutePath());
             QFile::link(elsewhere, folder);
         }},
        {"a file", [](const QString& folder, const QString&) { test::writeFile(folder, "x"); }},
    };
    for (const Case& entry : cases) {
        HomeWithoutRuntimeFolder setup;
        entry.make(setup.instanceFolder, setup.home.path() + QStringLiteral("/elsewhere"));
        EXPECT_EQ(KorvelSingleInstance::defaultSocketPath().toStdString(), "") << entry.name;
        KorvelSingleInstance instance;
        EXPECT_FALSE(instance.listen()) << entry.name;
        EXPECT_FALSE(instance.sendToRunningInstance(QStringLiteral("reopen"))) << entry.name;
    }
}

} // namespace
} // namespace korvel
