/*
 * Recognises, checks and deletes the image files of clipboard entries. validatedAssetPaths() goes
 * through the whole list and throws instead of returning a partial result if an existing path lies
 * outside the folder. Its result is what removeAssetFiles() expects, which does no location check
 * of its own.
 */
#include "Storage/ClipboardAssetFiles.h"

#include "Core/KorvelError.h"
#include "Core/Uuid.h"
#include "Storage/HistoryDatabaseError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

// lstat() looks at the entry itself, so a link whose target is gone still counts as existing.
bool entryExists(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The slash keeps the prefix test exact: "/a/assets-old/x" starts with "/a/assets" but not with
// "/a/assets/".
QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
    return path;
}

} // namespace

bool isClipboardImageFileName(QStringView name)
{
    // The thumbnail suffix goes first because such a name also ends in ".png", and chopping only
    // that would leave "-thumb" on the UUID.
    for (const QString& suffix : {kClipboardThumbnailSuffix, kClipboardImageSuffix}) {
        if (name.endsWith(suffix))
            return parseUuid(name.chopped(suffix.size()).toString()).has_value();
    }
    return false;
}

QStringList validatedAssetPaths(const QString& assetsDirectory, const QStringList& paths)
{
    const QString canonicalRoot = QFileInfo(assetsDirectory).canonicalFilePath();
    const QString root = withTrailingSlash(canonicalRoot.isEmpty() ? QDir::cleanPath(assetsDirectory) : canonicalRoot);
    QStringList validated;
    for (const QString& path : paths) {
        // Lexically clean first, so "x/.." names the folder it reaches; the entry named by the
        // result is exactly the one checked and later deleted.
        const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
        if (!entryExists(file.filePath()))
            continue;
        // Only the folder is resolved, so a link inside it is deleted itself and not its target.
        const QString folder = QFileInfo(file.path()).canonicalFilePath();
        const QString resolved = withTrailingSlash(folder) + file.fileName();
        if (folder.isEmpty() || !resolved.startsWith(root) || file.fileName().isEmpty())
            throwHistoryDatabaseError(
                HistoryDatabaseError::Execute,
                QCoreApplication::translate("HistoryDatabase",
                                            "A clipboard asset path is outside Korvel’s private storage."));
        validated.append(resolved);
    }
    return validated;
}

void removeAssetFiles(const QStringList& validatedPaths)
{
    for (const QString& path : validatedPaths) {
        if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
            continue;
        // errno is copied before the calls below can change it.
        const int error = errno;
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("HistoryDatabase", "Couldn't delete %1.").arg(QFileInfo(path).fileName()),
            systemErrorDescription(error)));
    }
}

} // namespace korvel
