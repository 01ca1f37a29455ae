#include "Core/AtomicFileTemporary.h"

#include "Core/KorvelError.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

bool isTemporaryLetter(QChar letter)
{
    const char16_t code = letter.unicode();
    return (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z') || (code >= u'0' && code <= u'9');
}

int lock(int descriptor, int operation)
{
    int result = 0;
    do
        result = ::flock(descriptor, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

// Removes the entry `name` of the folder open at `folder` when it is a regular file no writer
// holds; true when it did.
bool removeUnheld(int folder, const char* name, LogCategory log)
{
    const int entry = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (entry < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    // Held by its writer (or the file system has no locks) it stays. Once held here, the name
    // must still be the file opened: a writer that held it until its rename has renamed it away.
    if (::fstat(entry, &opened) == 0 && S_ISREG(opened.st_mode) && lock(entry, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino) {
        removed = ::unlinkat(folder, name, 0) == 0;
        if (!removed) {
            const int error = errno;
            qCWarning(log) << "Could not remove the leftover" << QFile::decodeName(name) << ":"
                           << systemErrorDescription(error);
        }
    }
    ::close(entry);
    return removed;
}

} // namespace

QStringView atomicTemporaryTarget(QStringView name)
{
    const qsizetype dot = name.size() - kAtomicTemporarySuffixLength - 1;
    if (dot < 1 || name.at(dot) != QLatin1Char('.'))
        return {};
    for (const QChar letter : name.sliced(dot + 1)) {
        if (!isTemporaryLetter(letter))
            return {};
    }
    return name.first(dot);
}

AtomicTemporaryHold::~AtomicTemporaryHold()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool AtomicTemporaryHold::take(int descriptor)
{
    // A cleanup holds a temporary only while it looks at its name and removes it.
    if (lock(descriptor, LOCK_EX) != 0)
        return true;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && info.st_nlink == 0)
        return false;
    // The lock belongs to the open file, which this copy keeps open past the temporary's close.
    m_descriptor = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    return true;
}

QStringList removeAtomicWriteLeftovers(const QString& folderPath,
                                       const std::function<bool(QStringView name)>& isOwnFile, LogCategory log)
{
    QStringList removed;
    const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return removed;
    const int listed = ::dup(folder);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        ::close(folder);
        return removed;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        const QStringView target = atomicTemporaryTarget(name);
        if (target.isEmpty() || !isOwnFile(target) || !removeUnheld(folder, entry->d_name, log))
            continue;
        qCInfo(log, "Removed %s in %s, left by an unfinished save of %s.", qPrintable(name), qPrintable(folderPath),
               qPrintable(target.toString()));
        removed.append(name);
    }
    ::closedir(entries);
    ::close(folder);
    return removed;
}

QStringList removeAtomicWriteLeftoversOf(const QString& path, LogCategory log)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    return removeAtomicWriteLeftovers(file.path(), [&name](QStringView target) { return target == name; }, log);
}

} // namespace korvel
