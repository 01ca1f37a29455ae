#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Platform/UnixSignals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvel {
namespace {

// Under `ulimit -f`, a save past the limit fails and says so; the process lives on.
TEST(UnixSignals, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("big.json"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ignoreFileSizeLimitSignal();
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            writeFileAtomically(path, QByteArray(4096, 'x'));
        } catch (const KorvelError&) {
            _exit(0); // the save reported the failure
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save reported success";
}

// A main thread that takes up a termination signal ends the process its own way, also when the
// signal came before its event loop ran; one that is stuck, in its event loop or before it
// runs, leaves it to the watchdog, which ends the process after the last words, or without
// them when they do not finish.
TEST(UnixSignals, AStuckMainThreadStillEndsOnTermination)
{
    struct Case {
        const char* mode;
        int exitCode;
        bool saidLastWords;
    };
    const Case cases[] = {
        {"answering", 0, false},
        {"slow-start", 0, false},
        {"stuck", 128 + SIGTERM, true},
        {"stuck-words", 128 + SIGTERM, false},
        {"stuck-start", 128 + SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess child;
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/korvel_termination_child"),
                    {QString::fromLatin1(c.mode), folder.path()});
        ASSERT_TRUE(child.waitForReadyRead(60000));
        ASSERT_EQ(child.readLine().trimmed(), "ready");
        child.terminate();
        // The slow start goes on to its event loop once the signal is sent.
        if (std::string_view(c.mode) == "slow-start")
            child.write("go\n");
        const bool ended = child.waitForFinished(10000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        ASSERT_TRUE(ended) << "SIGTERM left the process running";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), c.exitCode);
        EXPECT_EQ(QFile::exists(folder.filePath(QStringLiteral("last-words"))), c.saidLastWords);
    }
}

} // namespace
} // namespace korvel
