/*
 * Moves an item into a trash folder on its own file system and records where it came from.
 * moveToTrash() picks the folder, claims a free name by creating the info file, then renames the
 * item into "files" and takes the info file back if that fails. The helpers report failure through
 * their result and errno, which moveToTrash() turns into an exception, so errno has to survive
 * from the failing call to fail().
 */
#include "Platform/Trash/Trash.h"

#include "Platform/StandardLocations.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

// Gives up on unique names after this many taken ones.
constexpr int kMaximumNameAttempts = 10000;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// `error` comes in by value, so the string building here can't change the errno it was taken from.
[[noreturn]] void fail(const QString& path, int error)
{
    throw KorvelError(messageWithSystemError(
        QCoreApplication::translate("Trash", "Couldn't move “%1” to the Trash.").arg(QFileInfo(path).fileName()),
        systemErrorDescription(error)));
}

// Creates a folder with `mode` if missing; true when a real folder (not a link) is there afterwards.
bool ensureFolder(const QString& path, mode_t mode)
{
    // EEXIST alone proves nothing, as a file or a link may hold the name; the lstat() below
    // decides.
    if (::mkdir(native(path).constData(), mode) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    if (::lstat(native(path).constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode)) {
        // lstat() succeeded, so errno must be set by hand for the caller to report a reason.
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// A trash folder with its "files" and "info" subfolders; `pathBase` is empty when the
// info files hold absolute paths, else the top folder that their relative paths start from.
struct TrashFolder {
    QString root;
    QString pathBase;
};

bool prepareSubfolders(const QString& root)
{
    // The root comes first because mkdir() creates one level only; the chain stops at the first
    // failure.
    return ensureFolder(root, 0700) && ensureFolder(root + QStringLiteral("/files"), 0700)
        && ensureFolder(root + QStringLiteral("/info"), 0700);
}

dev_t deviceOf(const QString& path)
{
    struct stat info {};
    // A path that can't be examined gets dev_t(-1), which ends the climb in topFolderOf().
    return ::lstat(native(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// The highest folder above `item` that is still on the item's file system.
QString topFolderOf(const QString& item, dev_t device)
{
    // With a file system mounted at /mnt/usb, /mnt/usb/a/b.txt starts at /mnt/usb/a, climbs to
    // /mnt/usb and stops there because /mnt is on another device.
    QString top = QFileInfo(item).path();
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        if (deviceOf(parent) != device)
            break;
        top = parent;
    }
    return top;
}

// $topdir/.Trash/$uid when the administrator made a shared sticky .Trash, else $topdir/.Trash-$uid.
std::optional<TrashFolder> topFolderTrash(const QString& top)
{
    const QString uid = QString::number(::getuid());
    // Empty for the root folder, so that the paths built from it don't begin with two slashes.
    const QString base = top == QStringLiteral("/") ? QString() : top;
    struct stat shared {};
    const QString sharedPath = base + QStringLiteral("/.Trash");
    // lstat() makes a linked .Trash fail the folder test. If the user's subfolder can't be
    // prepared here, the folder of the user's own is tried next.
    if (::lstat(native(sharedPath).constData(), &shared) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX) && prepareSubfolders(sharedPath + QLatin1Char('/') + uid))
        return TrashFolder{sharedPath + QLatin1Char('/') + uid, top};
    const QString own = base + QStringLiteral("/.Trash-") + uid;
    if (prepareSubfolders(own))
        return TrashFolder{own, top};
    return std::nullopt;
}

QString candidateName(const QString& name, int attempt)
{
    if (attempt == 1)
        return name;
    // The number goes before the last extension: "a.txt" becomes "a.2.txt". A dot at position 0
    // starts a hidden name, not an extension, so ".profile" becomes ".profile.2".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('.') + QString::number(attempt);
    return dot > 0 ? name.left(dot) + number + name.mid(dot) : name + number;
}

QByteArray trashInfo(const QString& originalPath)
{
    // Encoding the file name's native bytes turns a line break into %0A, so that no name can add
    // lines to the info file; slashes stay readable.
    return QByteArrayLiteral("[Trash Info]\nPath=") + native(originalPath).toPercentEncoding("/")
        + QByteArrayLiteral("\nDeletionDate=")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1()
        + QByteArrayLiteral("\n");
}

bool writeAll(int descriptor, const QByteArray& data)
{
    // write() may take only part of the data, so the loop goes on from what was written.
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(descriptor, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// rename() that never replaces an existing entry (errno EEXIST when one is there).
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two errors can mean that the file system or the kernel lacks RENAME_NOREPLACE; only
    // then is the name looked up before a plain rename().
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat existing {};
    if (::lstat(to.constData(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.constData(), to.constData());
}

} // namespace

QString homeTrashDirectory()
{
    return dataHomeDirectory() + QStringLiteral("/Trash");
}

QString moveToTrash(const QString& path)
{
    // cleanPath() drops a trailing slash, which would leave fileName() empty and make lstat()
    // follow a link. Links are not resolved: the link itself is moved.
    const QString item = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat itemInfo {};
    if (::lstat(native(item).constData(), &itemInfo) != 0)
        fail(item, errno);

    std::optional<TrashFolder> folder;
    const QString home = homeTrashDirectory();
    QDir().mkpath(QFileInfo(home).path());
    // The home trash has to exist before its device can be compared with the item's.
    if (!prepareSubfolders(home))
        fail(item, errno);
    // rename() works only within one file system, so the device decides which trash folder is
    // used.
    if (deviceOf(home) == itemInfo.st_dev)
        folder = TrashFolder{home, QString()};
    else if (!(folder = topFolderTrash(topFolderOf(item, itemInfo.st_dev))))
        fail(item, EXDEV);

    // For /mnt/usb/a/b.txt with the base /mnt/usb this records "a/b.txt".
    const QString recordedPath = folder->pathBase.isEmpty() ? item : QDir(folder->pathBase).relativeFilePath(item);
    const QByteArray info = trashInfo(recordedPath);
    const QString name = QFileInfo(item).fileName();
    for (int attempt = 1; attempt <= kMaximumNameAttempts; ++attempt) {
        const QString candidate = candidateName(name, attempt);
        const QByteArray infoPath = native(folder->root + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo"));
        // O_EXCL makes the creation claim the name: of two programs trashing "a.txt" at once, one
        // gets EEXIST and goes on to the next number.
        const int descriptor = ::open(infoPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            fail(item, errno);
        }
        const bool written = writeAll(descriptor, info);
        // Kept because close() may change errno.
        const int writeError = errno;
        if (::close(descriptor) != 0 || !written) {
            ::unlink(infoPath.constData());
            fail(item, written ? errno : writeError);
        }
        const QString destinationPath = folder->root + QStringLiteral("/files/") + candidate;
        if (renameWithoutReplacing(native(item), native(destinationPath)) == 0)
            return destinationPath;
        // Kept because unlink() may change errno.
        const int moveError = errno;
        ::unlink(infoPath.constData());
        // The name can be taken in "files" although its info file was missing; the next number is
        // tried then.
        if (moveError != EEXIST && moveError != ENOTEMPTY)
            fail(item, moveError);
    }
    fail(item, EEXIST);
}

} // namespace korvel
