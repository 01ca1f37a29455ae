/*
 * Opens a path without blocking and checks the file's type on the open descriptor, not on the
 * path, so the file checked is the file read. The descriptor object owns what it opened until
 * release() or handOverTo() passes it on. A failed open does not throw: it leaves the descriptor
 * at -1 and keeps the error for reason() to put into words.
 */
#include "Core/RegularFile.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace korvel {

RegularFileDescriptor::RegularFileDescriptor(const QString& path, LinkAtName link) : m_link(link)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (link == LinkAtName::refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if (descriptor < 0) {
        m_error = errno;
        return;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        // Saved before close(), which may change errno.
        m_error = errno;
        ::close(descriptor);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_notRegular = true;
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(descriptor);
        return;
    }
    // A regular file's reads wait on no writer; the libraries it is handed to expect a blocking descriptor.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Set only after every check has passed, so isOpen() also means that the file is regular.
    m_descriptor = descriptor;
    m_size = qint64(info.st_size);
}

RegularFileDescriptor::~RegularFileDescriptor()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

int RegularFileDescriptor::release()
{
    // The -1 left behind keeps the destructor from closing a descriptor the caller now owns.
    return std::exchange(m_descriptor, -1);
}

QString RegularFileDescriptor::reason() const
{
    if (m_notRegular)
        return QCoreApplication::translate("RegularFile", "It isn't a regular file.");
    // With O_NOFOLLOW, a link at the name itself fails with ELOOP. When links are followed, ELOOP
    // means too many links in the path, and the system's own text is used.
    if (m_link == LinkAtName::refuse && m_error == ELOOP)
        return QCoreApplication::translate("RegularFile", "It is a link to another file.");
    return systemErrorDescription(m_error);
}

bool RegularFileDescriptor::handOverTo(QFile& file)
{
    if (!isOpen() || !file.open(m_descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    // Given up only after `file` has taken it with AutoCloseHandle; otherwise both would close the
    // same descriptor. If open() fails, it stays owned here.
    m_descriptor = -1;
    return true;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString& reason, bool* notRegular, LinkAtName link)
{
    RegularFileDescriptor opened(path, link);
    if (notRegular)
        *notRegular = opened.notRegular();
    if (!opened.isOpen()) {
        reason = opened.reason();
        return std::nullopt;
    }
    QByteArray content;
    // The size is only a reservation. The loop reads until read() returns 0, so a file that has
    // grown or shrunk since it was opened is still read to its end.
    content.reserve(qsizetype(opened.size()));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(opened.descriptor(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            reason = systemErrorDescription(errno);
            return std::nullopt;
        }
        if (count == 0)
            break;
        content.append(buffer, qsizetype(count));
    }
    return content;
}

} // namespace korvel
