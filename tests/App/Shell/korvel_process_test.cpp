#include "App/Shell/KorvelLaunchRequest.h"
#include "App/Shell/KorvelSingleInstance.h"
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
    QString socketPath() const { return home.filePath(QStringLiteral("runtime/korvel.instance")); }
    bool isListening() const { return QFileInfo::exists(socketPath()); }
};

// A start from a terminal or a remote shell of the same user: no display of any kind.
struct CommandLineRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};
CommandLineRun runWithoutDisplay(KorvelProcess& korvel, const QStringList& arguments)
{
    QProcessEnvironment environment = korvel.environment;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVEL_EXECUTABLE), arguments);
    CommandLineRun run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// The options of the desktop entry's actions ("Exec=korvel --settings").
QList<QStringList> desktopEntryOptions()
{
    QList<QStringList> options;
    for (const QByteArray& line : test::readFile(QStringLiteral(KORVEL_DESKTOP_ENTRY)).split('\n'))
        if (line.startsWith("Exec=korvel "))
            options << QString::fromUtf8(line.mid(12)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return options;
}

TEST(KorvelCommandLine, AnswersWithoutADisplayAndStartsNothing)
{
    KorvelProcess korvel;
    const CommandLineRun help = runWithoutDisplay(korvel, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    const QList<QStringList> actions = desktopEntryOptions();
    EXPECT_EQ(actions.size(), 3) << "the entry is read";
    for (const QStringList& options : actions)
        EXPECT_TRUE(help.output.contains(options.join(QLatin1Char(' ')).toUtf8())) << help.output.toStdString();

    const CommandLineRun version = runWithoutDisplay(korvel, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
    EXPECT_EQ(version.output, versionLine().toUtf8() + '\n');

    const CommandLineRun refused = runWithoutDisplay(korvel, {QStringLiteral("--bogus-flag")});
    EXPECT_EQ(refused.exitCode, 2) << refused.errors.toStdString();
    EXPECT_TRUE(refused.output.isEmpty());
    EXPECT_TRUE(refused.errors.contains("--bogus-flag")) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains(commandLineUsage().toUtf8())) << refused.errors.toStdString();

    const CommandLineRun quit = runWithoutDisplay(korvel, {QStringLiteral("--quit")});
    EXPECT_EQ(quit.exitCode, 0) << "nothing runs, so nothing to quit: " << quit.errors.toStdString();
    // A start with nothing to hand over to and nowhere to show says so and ends.
    const CommandLineRun settings = runWithoutDisplay(korvel, {QStringLiteral("--settings")});
    EXPECT_EQ(settings.exitCode, 1) << settings.errors.toStdString();
    EXPECT_TRUE(settings.errors.contains("no display")) << settings.errors.toStdString();
    EXPECT_FALSE(korvel.isListening()) << "none of them started Korvel";
}

// The desktop entry's actions, and a plain start, reach the running Korvel from a shell
// without a display.
TEST(KorvelCommandLine, HandsRequestsToTheRunningKorvelWithoutADisplay)
{
    KorvelProcess korvel;
    KorvelSingleInstance running(korvel.socketPath());
    ASSERT_TRUE(running.listen());
    QStringList received;
    QObject::connect(&running, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });

    QList<QStringList> starts = desktopEntryOptions();
    starts.prepend({});
    for (const QStringList& arguments : std::as_const(starts)) {
        received.clear();
        const CommandLineRun run = runWithoutDisplay(korvel, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
        const QString expected =
            launchMessage(parseCommandLine(QStringList{QStringLiteral("korvel")} + arguments).request);
        EXPECT_TRUE(test::pumpUntil([&] { return received == QStringList{expected}; }))
            << arguments.join(' ').toStdString() << " gave " << received.join(' ').toStdString();
    }
}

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
