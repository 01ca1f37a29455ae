#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Platform/UnixSignals.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

} // namespace
} // namespace korvel
