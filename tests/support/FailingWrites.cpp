/*
 * Makes writes below a temporary folder fail on demand, either by filling a small tmpfs or by
 * lowering the process's file-size limit. The constructor prepares the folder, begin() switches
 * the fault on and end() takes it back; the destructor calls end() itself. The limit and the
 * signal handler belong to the whole process, so other files are affected too between begin() and
 * end().
 */
#include "tests/support/FailingWrites.h"

#include "Core/KorvelError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace korvel::test {

namespace {

QString fillerPath(const QString& root) { return root + QStringLiteral("/filler"); }

// Writes to `path` until the file system has no page left.
void fill(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0) << std::strerror(errno);
    const QByteArray block(4096, 'x');
    // Halving the block from 4096 bytes down to 1 uses up the last gap: a short or failed write
    // moves on to the next size, and the loop ends once not even one byte fits.
    for (qsizetype size = block.size(); size > 0; size /= 2) {
        while (::write(descriptor, block.constData(), std::size_t(size)) == size) {
        }
    }
    // Saved before close(), which may overwrite errno.
    const int error = errno;
    ::close(descriptor);
    ASSERT_EQ(error, ENOSPC) << std::strerror(error);
}

} // namespace

FailingWrites::FailingWrites(WriteFault fault) : m_fault(fault)
{
    if (m_fault == WriteFault::fullDisk) {
        if (::mount("tmpfs", QFile::encodeName(m_root.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,mode=0700")
            != 0) {
            m_unavailable = QStringLiteral("a tmpfs could not be mounted here: ") + systemErrorDescription(errno);
            return;
        }
        m_mounted = true;
    }
    // Created after the mount, so that the folder lies on the tmpfs and is not hidden beneath it.
    QDir().mkpath(path());
}

FailingWrites::~FailingWrites()
{
    // The fault is lifted first; the temporary folder itself is removed after this body, when the
    // mount no longer covers it.
    end();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_root.path()).constData(), MNT_DETACH);
}

void FailingWrites::begin()
{
    if (m_failing)
        return;
    m_failing = true;
    if (m_fault == WriteFault::fullDisk) {
        fill(fillerPath(m_root.path()));
        return;
    }
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG.
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &m_previousLimit), 0);
    // Only the soft limit drops. The hard limit stays, because an unprivileged process could not
    // raise it again in end().
    const rlimit limit{kFileSizeLimit, m_previousLimit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

void FailingWrites::end()
{
    if (!m_failing)
        return;
    m_failing = false;
    if (m_fault == WriteFault::fullDisk) {
        QFile::remove(fillerPath(m_root.path()));
        return;
    }
    ::setrlimit(RLIMIT_FSIZE, &m_previousLimit);
    std::signal(SIGXFSZ, m_previousHandler);
}

std::string writeFaultName(const ::testing::TestParamInfo<WriteFault>& info)
{
    return info.param == WriteFault::fileSizeLimit ? "FileSizeLimit" : "FullDisk";
}

void PrintTo(WriteFault fault, std::ostream* out)
{
    *out << (fault == WriteFault::fileSizeLimit ? "a file-size limit" : "a full disk");
}

} // namespace korvel::test
