/*
 * Runs the with-test-services script as a child process and judges it by exit code, output and
 * side effects. One test breaks a single service at a time and expects the script to stop before
 * its command; the other lets the services start and has the command report what it sees. The
 * second needs the real services to be installed.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ServiceCase {
    const char* program;  // replaced by one that exits at once
    const char* message;  // what the run says
};

// A service that does not come up ends the test run before its command, and says which.
TEST(TestServices, AServiceThatDoesNotStartEndsTheRunWithItsName)
{
    const ServiceCase cases[] = {
        {"Xvfb", "the X server"},
        {"dbus-launch", "session bus"},
        {"pulseaudio", "PulseAudio does not answer"},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.program);
        QTemporaryDir bin;
        const QString fake = bin.filePath(QString::fromLatin1(c.program));
        korvel::test::writeFile(fake, "#!/bin/sh\nexit 1\n");
        // The execute permission is needed for the PATH lookup to accept the fake.
        QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTemporaryDir scratch;
        // The script's command is `touch` on this path, so the file exists only if the command was
        // reached.
        const QString marker = scratch.filePath(QStringLiteral("ran"));

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The fake's folder goes first and so hides the real program, while the rest of PATH still
        // finds bash and the other tools.
        environment.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral("bash"), {QStringLiteral(KORVEL_SOURCE_DIR "/scripts/with-test-services.sh"),
                                           QStringLiteral("touch"), marker});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 1);
        const QString error = QString::fromUtf8(run.readAllStandardError());
        EXPECT_TRUE(error.contains(QStringLiteral("error: the test services did not start")) && error.contains(QString::fromLatin1(c.message)))
            << error.toStdString();
        EXPECT_FALSE(QFile::exists(marker)) << "the command ran without its services";
    }
}

// Inside a run whose services came up, the command learns that they did.
TEST(TestServices, TheCommandRunsWithTheServicesAnnounced)
{
    QProcess run;
    // The last argument reaches `sh -c` unexpanded, so the variable and pactl are evaluated inside
    // the run, with the environment that the script set up.
    run.start(QStringLiteral("bash"), {QStringLiteral(KORVEL_SOURCE_DIR "/scripts/with-test-services.sh"),
                                       QStringLiteral("sh"), QStringLiteral("-c"),
                                       QStringLiteral("echo \"$KORVEL_TEST_SERVICES $(pactl get-default-sink)\"")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(run.readAllStandardOutput().trimmed(), "1 korvel_test_sink");
}

} // namespace
