#include "Core/AtomicFile.h"

#include "Core/KorvelError.h"
#include "Core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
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

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& data, FileAccess access)
{
    const QString name = QFileInfo(path).fileName();
    const auto message = [&](const QString& reason) {
        return messageWithSystemError(QCoreApplication::translate("AtomicFile", "Couldn't save %1.").arg(name), reason);
    };
    const auto fail = [&](const QString& reason) { throw KorvelError(message(reason)); };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QCoreApplication::translate("AtomicFile", "The folder could not be created."));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (access == FileAccess::ownerOnly && ::fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        fail(systemErrorDescription(error));
    }
    // QSaveFile's own buffered write loses the error of its final flush and ignores a failed
    // sync, then renames the cut-short file over the original. The data goes to the
    // descriptor here instead, and any failure leaves the temporary file to the destructor,
    // which removes it.
    if (!writeAll(file.handle(), data) || ::fsync(file.handle()) != 0) {
        const int error = errno; // before building the message, which may change errno
        if (isDiskFullErrorNumber(error))
            throw DiskFullError(message(systemErrorDescription(error)));
        fail(systemErrorDescription(error));
    }
    if (!file.commit())
        fail(file.errorString());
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
