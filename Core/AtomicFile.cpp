#include "Core/AtomicFile.h"

#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

// Writes all of `data` straight to the descriptor; false with errno set when the disk is
// full or a size limit stops it.
bool writeAll(int descriptor, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

// The file a chain of links at `path` ends in; `path` itself when it is no link.
QString linkedFile(QString path)
{
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return path;
}

// A name beside `path` that no entry has yet, opened for writing and held by `hold`; -1 with
// errno set on failure.
int createTemporaryBeside(const QByteArray& path, mode_t mode, QByteArray& temporary, AtomicTemporaryHold& hold)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = path + '.';
        constexpr int kLetters = int(sizeof kAtomicTemporaryLetters) - 1;
        for (int i = 0; i < kAtomicTemporarySuffixLength; ++i)
            temporary += kAtomicTemporaryLetters[QRandomGenerator::global()->bounded(kLetters)];
        const int descriptor =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST)
            return descriptor;
        if (descriptor >= 0 && hold.take(descriptor))
            return descriptor;
        if (descriptor >= 0)
            ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void writeFileAtomically(const QString& requestedPath, const QByteArray& data, FileAccess access, LinkAtPath link)
{
    const QString name = QFileInfo(requestedPath).fileName();
    const auto message = [&](const QString& reason) {
        return messageWithSystemError(QCoreApplication::translate("AtomicFile", "Couldn't save %1.").arg(name), reason);
    };
    const auto fail = [&](const QString& reason) { throw KorvelError(message(reason)); };
    // The system's error, as DiskFullError when the disk had no room.
    const auto failWithError = [&](int error) {
        if (isDiskFullErrorNumber(error))
            throw DiskFullError(message(systemErrorDescription(error)));
        fail(systemErrorDescription(error));
    };
    const QString path = link == LinkAtPath::follow ? linkedFile(requestedPath) : requestedPath;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QCoreApplication::translate("AtomicFile", "The folder could not be created."));
    const QByteArray target = QFile::encodeName(path);
    // The file it replaces keeps its mode, and one its owner made read-only is not replaced;
    // a link or a new name gets the process's usual mode.
    struct stat replaced {};
    const bool replacesFile = ::lstat(target.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (replacesFile && ::access(target.constData(), W_OK) != 0)
        failWithError(errno);
    constexpr mode_t kUsualMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH; // less the mask
    QByteArray temporary;
    AtomicTemporaryHold hold; // until after the rename
    const mode_t temporaryMode = access == FileAccess::ownerOnly ? S_IRUSR | S_IWUSR : kUsualMode;
    const int descriptor = createTemporaryBeside(target, temporaryMode, temporary, hold);
    if (descriptor < 0)
        failWithError(errno);
    // Any failure below leaves the target as it was and removes the temporary file.
    const auto failWritten = [&](int error) {
        ::close(descriptor);
        ::unlink(temporary.constData());
        failWithError(error);
    };
    const std::optional<mode_t> mode = access == FileAccess::ownerOnly ? std::optional<mode_t>(S_IRUSR | S_IWUSR)
        : replacesFile ? std::optional<mode_t>(replaced.st_mode & 07777)
                       : std::nullopt;
    if (mode && ::fchmod(descriptor, *mode) != 0)
        failWritten(errno);
    if (!writeAll(descriptor, data) || ::fsync(descriptor) != 0)
        failWritten(errno);
    if (::close(descriptor) != 0) {
        const int error = errno; // before the unlink, which may change errno
        ::unlink(temporary.constData());
        failWithError(error);
    }
    // rename() replaces the entry at the name, a link included, and never writes through it.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        failWithError(error);
    }
}

std::optional<Json> JsonDataFile::load()
{
    if (!QFileInfo::exists(m_path)) {
        m_state = LoadState::Missing;
        return std::nullopt;
    }
    QString reason;
    const auto bytes = readRegularFile(m_path, reason);
    if (!bytes) {
        markLoadFailed(reason);
        return std::nullopt;
    }
    auto document = parseJson(*bytes);
    if (!document) {
        markLoadFailed();
        return std::nullopt;
    }
    m_state = LoadState::Loaded;
    return document;
}

void JsonDataFile::markLoadFailed(QString reason)
{
    m_state = LoadState::Failed;
    m_loadError = reason.isEmpty()
        ? QCoreApplication::translate("AtomicFile", "The data couldn't be read because it isn't in the correct format.")
        : std::move(reason);
}

void JsonDataFile::save(const Json& document, bool compact)
{
    if (m_state == LoadState::Failed)
        throw KorvelError(QCoreApplication::translate("AtomicFile",
                                                      "%1 could not be read when Korvel started, so it was "
                                                      "not overwritten. Restart Korvel to try again.")
                              .arg(QFileInfo(m_path).fileName()));
    writeFileAtomically(m_path, serializeJson(document, !compact));
}

} // namespace korvel
