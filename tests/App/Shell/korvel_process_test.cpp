#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace korvel {
namespace {

// Korvel with a home of its own, so the test never meets the user's settings or instance.
struct KorvelProcess {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    KorvelProcess()
    {
        for (const char* folder : {"config", "data", "runtime", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void start(QProcess& process, const QStringList& arguments = {})
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KORVEL_EXECUTABLE), arguments);
    }
    bool isListening() const { return QFileInfo::exists(home.filePath(QStringLiteral("runtime/korvel.instance"))); }
};

TEST(KorvelProcess, SecondStartHandsOverAndSignalsEndIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    QProcess first;
    korvel.start(first);
    ASSERT_TRUE(test::pumpUntil([&] { return korvel.isListening(); }, 20000)) << "the first instance listens";

    QProcess second;
    korvel.start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// The codec libraries load when audio is first read or written, and OpenCV with the first
// speaker network, not at every start.
TEST(KorvelProcess, StartsWithoutTheLibrariesLoadedOnFirstUse)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    QProcess process;
    korvel.start(process);
    ASSERT_TRUE(test::pumpUntil([&] { return korvel.isListening(); }, 20000)) << "Korvel started";

    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Core")) << "the map is read";
    for (const char* library : {"libavcodec", "libavformat", "libavutil", "libswresample", "libopencv", "libKorvelOnnx"})
        EXPECT_FALSE(mapped.contains(library)) << library;

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000));
}

} // namespace
} // namespace korvel
