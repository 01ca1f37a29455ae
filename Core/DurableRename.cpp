/*
 * Flushes files and whole folder trees to disk, and renames entries so that the new name reaches
 * the disk too. flushEntry and flushFolder call each other down the tree, opening each entry
 * relative to its parent's descriptor. The first failure ends the walk and travels up with its
 * errno kept. renameDurably leaves content alone and flushes only the folders whose entries
 * changed.
 */
#include "Core/DurableRename.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

bool sync(int descriptor)
{
    // A signal can interrupt fsync before it is done, so EINTR means try again; other errors are
    // final.
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Closes the descriptor, keeping errno.
void closeKeepingError(int descriptor)
{
    const int error = errno;
    ::close(descriptor);
    errno = error;
}

bool flushFolder(int folder);

// The entry `name` of the open folder `folder`, as flushToDisk() says.
bool flushEntry(int folder, const char* name)
{
    struct stat entry {};
    if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode))
        return true; // a link's target is flushed where it lies; nothing else holds bytes
    // The entry may have been replaced since fstatat: O_NOFOLLOW refuses a link, and O_NONBLOCK
    // keeps the open from waiting on a pipe.
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (S_ISDIR(entry.st_mode) ? O_DIRECTORY : 0);
    const int descriptor = ::openat(folder, name, flags);
    if (descriptor < 0)
        return false;
    const bool flushed = S_ISDIR(entry.st_mode) ? flushFolder(descriptor) : sync(descriptor);
    closeKeepingError(descriptor);
    return flushed;
}

// Every entry below the open folder, then the folder's own.
bool flushFolder(int folder)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // listed and `folder` stays open for the last sync.
    const int listed = ::dup(folder);
    if (listed < 0)
        return false;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        closeKeepingError(listed);
        return false;
    }
    bool flushed = true;
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (!flushEntry(folder, entry->d_name)) {
            flushed = false;
            break;
        }
        // readdir returns null both at the end and on failure, told apart only by errno, so errno
        // must be zero before each call.
        errno = 0;
    }
    flushed = flushed && errno == 0;
    const int error = errno;
    ::closedir(entries);
    errno = error;
    return flushed && sync(folder);
}

// The folder that holds the entry at `path`.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "name" gives ".", "/name" gives "/", and "/a/b" gives "/a".
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

void flushFolderEntries(const QByteArray& folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    sync(descriptor);
    ::close(descriptor);
}

} // namespace

bool flushToDisk(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    return flushEntry(AT_FDCWD, native.constData());
}

bool renameDurably(const QByteArray& from, const QByteArray& to)
{
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    const QByteArray folder = folderOf(to);
    flushFolderEntries(folder);
    // The folders are compared as text, so two spellings of one folder only cost a second flush.
    if (const QByteArray source = folderOf(from); source != folder)
        flushFolderEntries(source);
    return true;
}

bool renameDurably(const QString& from, const QString& to)
{
    return renameDurably(QFile::encodeName(from), QFile::encodeName(to));
}

} // namespace korvel
