#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/stat.h>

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
        ASSERT_TRUE(korvel.waitForStarted(10000));
        // Stays up: an accessory application without windows must not quit on its own.
        EXPECT_FALSE(korvel.waitForFinished(2000));
        ASSERT_EQ(korvel.state(), QProcess::Running);
        ::kill(pid_t(korvel.processId()), signalNumber);
        ASSERT_TRUE(korvel.waitForFinished(10000));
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
        korvel::test::TemporaryHome home;
        const QString errors = home.path() + QStringLiteral("/stderr.log");
        korvel::test::writeFile(errors, {});
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(errors).constData(), &info), 0);

        QProcess korvel;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("JOURNAL_STREAM"));
        if (stderrIsJournal)
            environment.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("%1:%2").arg(info.st_dev).arg(info.st_ino));
        korvel.setProcessEnvironment(environment);
        korvel.setStandardErrorFile(errors, QIODevice::Append);
        korvel.start(QStringLiteral(KORVEL_BINARY), {});
        ASSERT_TRUE(korvel.waitForStarted(10000));
        ASSERT_TRUE(korvel::test::pumpUntil([&] { return stderrIsJournal || korvel::test::readFile(errors).contains("Korvel started."); }, 10000));
        if (stderrIsJournal) {
            EXPECT_FALSE(korvel.waitForFinished(1500));
        }
        ::kill(pid_t(korvel.processId()), SIGTERM);
        ASSERT_TRUE(korvel.waitForFinished(10000));
        EXPECT_EQ(korvel::test::readFile(errors).contains("Korvel started."), !stderrIsJournal);
    }
}
