#include "App/Shell/KorvelSingleInstance.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace korvel {
namespace {

constexpr QFile::Permissions kOpenToOthers = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A home in which Korvel's socket goes to a folder of its own, with a temporary folder of its
// own standing in for the shared /tmp: without a runtime folder (Qt refuses one open to
// others), under the cache; with a runtime folder whose path is too long for a socket's
// address, in the temporary folder.
class HomeForTheSocket {
public:
    enum class Place { cacheWithoutRuntimeFolder, temporaryForALongRuntimeFolder };

    explicit HomeForTheSocket(Place place, const QString& runtimeName = QStringLiteral("run"))
        : m_savedTemp(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt)
    {
        const QString temp = home.path() + QStringLiteral("/tmp");
        QDir().mkpath(temp);
        qputenv("TMPDIR", temp.toUtf8());
        if (place == Place::cacheWithoutRuntimeFolder) {
            QFile::setPermissions(qEnvironmentVariable("XDG_RUNTIME_DIR"), kOpenToOthers);
            // Qt's own stand-in in the temporary folder, made beforehand by someone else.
            const QString standIn =
                temp + QStringLiteral("/runtime-") + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
            QDir().mkpath(standIn);
            QFile::setPermissions(standIn, kOpenToOthers);
            instanceFolder = home.path() + QStringLiteral("/.cache/korvel/instance");
        } else {
            // 115 characters, as a deep home's may have.
            QString runtime = home.path() + QLatin1Char('/') + runtimeName;
            runtime += QString(115 - runtime.size(), QLatin1Char('r'));
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
            instanceFolder = temp + QStringLiteral("/korvel-%1").arg(::geteuid());
        }
    }
    ~HomeForTheSocket()
    {
        if (m_savedTemp)
            qputenv("TMPDIR", *m_savedTemp);
        else
            qunsetenv("TMPDIR");
    }

    test::TemporaryHome home;
    QString instanceFolder;

private:
    std::optional<QByteArray> m_savedTemp;
};

using Outcome = KorvelSingleInstance::Handover::Outcome;

// A later start's handover, made on a thread of its own as another process makes it, while
// this thread's event loop serves the running instance.
KorvelSingleInstance::Handover handOverFromElsewhere(const QString& socketPath, const QString& message,
                                                     std::chrono::milliseconds answerWait = KorvelSingleInstance::kAnswerWait)
{
    KorvelSingleInstance::Handover handover;
    std::atomic<bool> done = false;
    std::thread start([&] {
        KorvelSingleInstance later(socketPath);
        handover = later.handOver(message, answerWait);
        done = true;
    });
    test::pumpUntil([&] { return done.load(); }, 60000);
    start.join();
    return handover;
}

// A listener that takes no connection: a Korvel whose main thread is stuck.
int stuckListener(const QString& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener, 8), 0);
    return listener;
}

TEST(KorvelSingleInstance, LaterStartsHandTheirRequestToTheFirst)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korvel.instance"));
    EXPECT_EQ(handOverFromElsewhere(path, QStringLiteral("reopen")).outcome, Outcome::first) << "nobody runs yet";

    // A socket left behind by an instance that ended is taken over.
    test::writeFile(path, QByteArray());
    KorvelSingleInstance first(path);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });

    EXPECT_EQ(handOverFromElsewhere(path, QStringLiteral("reopen")).outcome, Outcome::delivered);
    EXPECT_EQ(handOverFromElsewhere(path, QStringLiteral("quit")).outcome, Outcome::delivered);
    EXPECT_TRUE(test::pumpUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (QStringList{QStringLiteral("reopen"), QStringLiteral("quit")}));

    // Once it has ended, the next start runs.
    first.release();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(handOverFromElsewhere(path, QStringLiteral("reopen")).outcome, Outcome::first);
}

// Starts at the same instant: the lock lets exactly one run, whoever is first; the others
// wait for its answer and, as it never comes here, name the process that holds the lock.
TEST(KorvelSingleInstance, OfStartsAtTheSameInstantExactlyOneRuns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korvel.instance"));
    constexpr int kStarts = 6;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<KorvelSingleInstance>> starts;
        for (int i = 0; i < kStarts; ++i)
            starts.push_back(std::make_unique<KorvelSingleInstance>(path));
        std::vector<KorvelSingleInstance::Handover> handovers(kStarts);
        std::atomic<int> ready = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kStarts; ++i)
            threads.emplace_back([&, i] {
                ++ready;
                while (ready.load() < kStarts) {
                }
                handovers[std::size_t(i)] = starts[std::size_t(i)]->handOver(QStringLiteral("reopen"),
                                                                             std::chrono::milliseconds(300));
            });
        for (std::thread& thread : threads)
            thread.join();
        int first = 0;
        for (const KorvelSingleInstance::Handover& handover : handovers) {
            if (handover.outcome == Outcome::first) {
                ++first;
                continue;
            }
            EXPECT_EQ(handover.outcome, Outcome::noAnswer);
            EXPECT_EQ(handover.runningProcess, qint64(::getpid()));
        }
        EXPECT_EQ(first, 1);
    }
}

// A socket without the lock is a Korvel of an earlier version: it takes a request by reading it
// and closing, and one that takes nothing is named, not handed the request.
TEST(KorvelSingleInstance, AnEarlierVersionsSocketIsHandedTheRequestOnlyWhenItReadsIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("korvel.instance"));
    {
        QLocalServer earlier;
        ASSERT_TRUE(earlier.listen(path));
        QByteArray read;
        QObject::connect(&earlier, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = earlier.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [&read, socket] {
                read += socket->readAll();
                socket->disconnectFromServer();
            });
        });
        EXPECT_EQ(handOverFromElsewhere(path, QStringLiteral("settings")).outcome, Outcome::delivered);
        EXPECT_EQ(read, QByteArray("settings\n"));
    }
    const int stuck = stuckListener(path);
    const KorvelSingleInstance::Handover handover =
        handOverFromElsewhere(path, QStringLiteral("reopen"), std::chrono::milliseconds(300));
    EXPECT_EQ(handover.outcome, Outcome::noAnswer);
    EXPECT_EQ(handover.runningProcess, qint64(::getpid()));
    EXPECT_TRUE(QFileInfo::exists(path)) << "its socket stays";
    ::close(stuck);
}

} // namespace
} // namespace korvel

namespace korvel {
namespace {

// A Korvel listening where defaultSocketPath() says takes a later start's request there.
void expectTakesALaterStartsRequest()
{
    KorvelSingleInstance first;
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });
    EXPECT_EQ(handOverFromElsewhere(KorvelSingleInstance::defaultSocketPath(), QStringLiteral("reopen")).outcome,
              Outcome::delivered);
    EXPECT_TRUE(test::pumpUntil([&] { return received == QStringList{QStringLiteral("reopen")}; }));
}

TEST(KorvelSingleInstance, WithoutARuntimeFolderItListensOnlyInAPrivateFolderOfItsOwn)
{
    HomeForTheSocket setup(HomeForTheSocket::Place::cacheWithoutRuntimeFolder);
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
    // Another user listening under a name Korvel could be expected to use in the shared folder.
    QLocalServer squatter;
    ASSERT_TRUE(squatter.listen(QDir::tempPath() + QStringLiteral("/korvel-%1.instance").arg(::getuid())));

    EXPECT_EQ(KorvelSingleInstance::defaultSocketPath().toStdString(),
              (setup.instanceFolder + QStringLiteral("/korvel.instance")).toStdString());
    EXPECT_EQ(QFileInfo(setup.instanceFolder).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectTakesALaterStartsRequest();
    EXPECT_FALSE(squatter.hasPendingConnections());
}

// A runtime folder whose path is too long for a socket's address: every start finds the same
// short name, in a folder only the user may enter, and reaches the running Korvel there. A
// runtime folder whose path fits keeps the socket in it.
TEST(KorvelSingleInstance, ARuntimeFolderTooLongForASocketGetsAShortNameEveryStartFinds)
{
    {
        test::TemporaryHome fits;
        EXPECT_EQ(KorvelSingleInstance::defaultSocketPath(),
                  qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/korvel.instance"));
    }
    HomeForTheSocket setup(HomeForTheSocket::Place::temporaryForALongRuntimeFolder);
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).size(), 115);
    const QString path = KorvelSingleInstance::defaultSocketPath();
    EXPECT_LT(QFile::encodeName(path).size(), qsizetype(sizeof(sockaddr_un::sun_path))) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).absolutePath(), setup.instanceFolder);
    EXPECT_EQ(test::fileMode(setup.instanceFolder), 0700);
    EXPECT_EQ(KorvelSingleInstance::defaultSocketPath(), path) << "every start finds the same";
    {
        HomeForTheSocket other(HomeForTheSocket::Place::temporaryForALongRuntimeFolder, QStringLiteral("other"));
        EXPECT_NE(QFileInfo(KorvelSingleInstance::defaultSocketPath()).fileName(), QFileInfo(path).fileName())
            << "another runtime folder's Korvel is another";
    }
    expectTakesALaterStartsRequest();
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
    for (const auto place : {HomeForTheSocket::Place::cacheWithoutRuntimeFolder,
                             HomeForTheSocket::Place::temporaryForALongRuntimeFolder}) {
        for (const Case& entry : cases) {
            SCOPED_TRACE(place == HomeForTheSocket::Place::cacheWithoutRuntimeFolder ? "under the cache"
                                                                                     : "in the temporary folder");
            HomeForTheSocket setup(place);
            entry.make(setup.instanceFolder, setup.home.path() + QStringLiteral("/elsewhere"));
            EXPECT_EQ(KorvelSingleInstance::defaultSocketPath().toStdString(), "") << entry.name;
            KorvelSingleInstance instance;
            EXPECT_FALSE(instance.listen()) << entry.name;
            EXPECT_EQ(instance.handOver(QStringLiteral("reopen")).outcome, Outcome::unavailable) << entry.name;
        }
    }
}

} // namespace
} // namespace korvel
