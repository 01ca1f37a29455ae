/*
 * Mounts a size-limited tmpfs on a temporary folder and detaches it in the destructor body, which
 * runs before the member `m_dir` removes the folder itself.
 */
#include "tests/support/SmallDisk.h"

#include <QFile>

#include <sys/mount.h>

namespace korvel::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray target = QFile::encodeName(m_dir.path());
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = m_dir.isValid()
        && ::mount("korvel-test", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount succeed even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

} // namespace korvel::test
