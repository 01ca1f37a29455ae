#include "App/Rail/Activity/ReminderAlertState.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "Shared/Preferences/LanguageOverride.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>

namespace {

// Whether the Korvel of this home greets a start from its event loop: its start is over, and
// a termination signal ends it through its clean exit (during the start, a deadline ends it).
bool answersFromItsEventLoop()
{
    QLocalSocket socket;
    socket.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/korvel.instance"));
    return socket.waitForConnected(1000) && socket.waitForReadyRead(1000) && socket.readAll().startsWith("ready");
}

// Korvel on the test display, its standard error appended to `errors`.
void startKorvel(QProcess& korvel, const QString& errors, QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    korvel.setProcessEnvironment(environment);
    korvel.setStandardErrorFile(errors, QIODevice::Append);
    korvel.start(QStringLiteral(KORVEL_BINARY), {});
}

// Runs Korvel until it has started, stops it with SIGTERM and returns what it logged.
QByteArray runKorvelOnce(const QString& errors)
{
    korvel::test::writeFile(errors, {});
    QProcess korvel;
    startKorvel(korvel, errors);
    EXPECT_TRUE(korvel.waitForStarted(60000));
    EXPECT_TRUE(korvel::test::pumpUntil([&] { return korvel::test::readFile(errors).contains("Korvel started."); }, 60000));
    EXPECT_TRUE(korvel::test::pumpUntil(answersFromItsEventLoop, 60000));
    ::kill(pid_t(korvel.processId()), SIGTERM);
    EXPECT_TRUE(korvel.waitForFinished(60000));
    EXPECT_EQ(korvel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(korvel.exitCode(), 0);
    return korvel::test::readFile(errors);
}

} // namespace

TEST(KorvelProcess, StartsStaysUpAndEndsCleanlyOnSignals)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the display tests need an X server";
    for (int signalNumber : {SIGTERM, SIGINT}) {
        korvel::test::TemporaryHome home;
        QProcess korvel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        korvel.setProcessEnvironment(environment);
        korvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        korvel.start(QStringLiteral(KORVEL_BINARY), {});
        ASSERT_TRUE(korvel.waitForStarted(60000));
        ASSERT_TRUE(korvel::test::pumpUntil(answersFromItsEventLoop, 60000));
        // Stays up: an accessory application without windows must not quit on its own.
        EXPECT_FALSE(korvel.waitForFinished(2000));
        ASSERT_EQ(korvel.state(), QProcess::Running);
        ::kill(pid_t(korvel.processId()), signalNumber);
        ASSERT_TRUE(korvel.waitForFinished(60000));
        EXPECT_EQ(korvel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(korvel.exitCode(), 0);
    }
}

// Messages go to standard error, except when standard error is itself the journal (the
// stream named by JOURNAL_STREAM), where they would otherwise appear twice.
TEST(KorvelProcess, LogsToStandardErrorUnlessItIsTheJournal)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the display tests need an X server";
    for (bool stderrIsJournal : {false, true}) {
        SCOPED_TRACE(stderrIsJournal ? "standard error is the journal" : "standard error is a file");
        korvel::test::TemporaryHome home;
        const QString errors = home.path() + QStringLiteral("/stderr.log");
        korvel::test::writeFile(errors, {});
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(errors).constData(), &info), 0);

        QProcess korvel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("JOURNAL_STREAM"));
        if (stderrIsJournal)
            environment.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino));
        startKorvel(korvel, errors, environment);
        ASSERT_TRUE(korvel.waitForStarted(60000));
        // Once it runs its event loop, SIGTERM ends it through its clean exit, which logs
        // "Korvel ended.".
        ASSERT_TRUE(korvel::test::pumpUntil(answersFromItsEventLoop, 60000));
        ::kill(pid_t(korvel.processId()), SIGTERM);
        ASSERT_TRUE(korvel.waitForFinished(60000));
        ASSERT_EQ(korvel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(korvel.exitCode(), 0);
        EXPECT_EQ(korvel::test::readFile(errors).contains("Korvel ended."), !stderrIsJournal);
    }
}

// A settings file that is no JSON object is kept aside once, the run starts from the
// defaults, and the settings saved afterwards are read by the next run.
TEST(KorvelProcess, KeepsADamagedSettingsFileAsideAndStartsFromTheDefaults)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the display tests need an X server";
    korvel::test::TemporaryHome home;
    const QString settings = korvel::userDefaultsFilePath();
    const QString keptAside = settings + QStringLiteral(".unreadable");
    const QString errors = home.path() + QStringLiteral("/stderr.log");
    const QByteArray damaged = "{\"AppleLanguages\": [\"de\"";
    korvel::test::writeFile(settings, damaged);

    const QByteArray firstRun = runKorvelOnce(errors);
    EXPECT_EQ(firstRun.count(QFile::encodeName(keptAside)), 1) << firstRun.constData();
    EXPECT_EQ(korvel::test::readFile(keptAside), damaged);
    // The first run records only when reminder alerts start counting; nothing of the
    // damaged file comes back.
    {
        korvel::JsonFileUserDefaults written(settings);
        EXPECT_TRUE(written.keptAsidePath().isEmpty());
        EXPECT_TRUE(written.numberValue(QLatin1String(korvel::ReminderAlertState::baselineKey)).has_value());
        EXPECT_FALSE(written.value(QStringLiteral("AppleLanguages")).has_value());
    }

    // A setting saved from then on lands in a new file, which the next run reads: an
    // unknown language override says so in the log.
    {
        korvel::JsonFileUserDefaults defaults(settings);
        EXPECT_TRUE(defaults.keptAsidePath().isEmpty());
        korvel::LanguageOverride::store(defaults, QStringLiteral("zz"));
    }
    const QByteArray written = korvel::test::readFile(settings);
    const QByteArray secondRun = runKorvelOnce(errors);
    EXPECT_TRUE(secondRun.contains("Ignored the unknown language override zz.")) << secondRun.constData();
    EXPECT_FALSE(secondRun.contains("could not be read")) << secondRun.constData();
    EXPECT_EQ(korvel::test::readFile(settings), written);
    EXPECT_EQ(korvel::test::readFile(keptAside), damaged);
}
