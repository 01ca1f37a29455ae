/*
 * Creates folders that only the owner can use, and strips group and other permissions from entries
 * that already exist. Both tightening functions end in one helper, which opens an entry and then
 * checks and changes it through that same descriptor, so what was checked is what gets changed. A
 * folder's own mode serves as the mark of finished work: it is looked at first and changed last.
 */
#include "Core/PrivateFolder.h"

#include "Core/KorvelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

void makePrivate(int at, const char* name, LogCategory log)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. An entry that cannot be
    // opened, a link included, is passed over without a log line.
    const int entry = ::openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (entry < 0)
        return;
    struct stat info {};
    // Only the owner's bits survive the mask: 0644 becomes 0600 and 0755 becomes 0700.
    if (::fstat(entry, &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0
        && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && ::fchmod(entry, info.st_mode & S_IRWXU) != 0) {
        const int error = errno;
        qCWarning(log) << "Could not make" << QFile::decodeName(name) << "private:" << systemErrorDescription(error);
    }
    ::close(entry);
}

} // namespace

bool createPrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (errno == 0)
            errno = EACCES;
        return false;
    }
    if (::mkdir(name.constData(), S_IRWXU) == 0)
        return true;
    struct stat info {};
    // EEXIST says only that the name is taken. stat() follows links, so a link to a folder passes
    // as a folder here, while a dangling link fails.
    if (errno == EEXIST && (::stat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode))) {
        errno = ENOTDIR;
        return false;
    }
    return errno == EEXIST;
}

void makeEntryPrivate(const QString& path, LogCategory log)
{
    makePrivate(AT_FDCWD, QFile::encodeName(path).constData(), log);
}

void makeFolderPrivate(const QString& path, LogCategory log)
{
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat info {};
    if (::fstat(folder, &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
        ::close(folder);
        return;
    }
    // closedir() also closes the descriptor it was given, so the listing gets a duplicate and
    // `folder` stays open for the openat() calls.
    const int listed = ::dup(folder);
    if (DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed)) {
        while (const dirent* entry = ::readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                makePrivate(folder, entry->d_name, log);
        }
        ::closedir(entries);
    } else if (listed >= 0) {
        ::close(listed);
    }
    makePrivate(folder, ".", log);
    ::close(folder);
}

} // namespace korvel
