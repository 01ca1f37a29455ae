#include "Core/RegularFile.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

std::optional<QByteArray> readRegularFile(const QString& path, QString& reason, bool* notRegular, LinkAtName link)
{
    if (notRegular)
        *notRegular = false;
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (link == LinkAtName::refuse ? O_NOFOLLOW : 0);
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if (descriptor < 0) {
        const int error = errno;
        reason = link == LinkAtName::refuse && error == ELOOP
            ? QCoreApplication::translate("RegularFile", "It is a link to another file.")
            : systemErrorDescription(error);
        return std::nullopt;
    }
    const auto failed = [&](const QString& why) {
        ::close(descriptor);
        reason = why;
        return std::nullopt;
    };
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return failed(systemErrorDescription(errno));
    if (!S_ISREG(info.st_mode)) {
        if (notRegular)
            *notRegular = true;
        return failed(QCoreApplication::translate("RegularFile", "It isn't a regular file."));
    }
    QByteArray content;
    content.reserve(qsizetype(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(systemErrorDescription(errno));
        if (count == 0)
            break;
        content.append(buffer, qsizetype(count));
    }
    ::close(descriptor);
    return content;
}

} // namespace korvel
