#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>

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
