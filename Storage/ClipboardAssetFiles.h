#pragma once
// The image files that clipboard entries own, checked before anything is deleted.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace korvel {

// An image entry's files: "<UUID>.png" and its thumbnail "<UUID>-thumb.png".
inline const QString kClipboardImageSuffix = QStringLiteral(".png");
inline const QString kClipboardThumbnailSuffix = QStringLiteral("-thumb.png");

// True for the name of an image entry's file or its thumbnail.
bool isClipboardImageFileName(QStringView name);

// The files among `paths` that exist, each as its folder with links resolved plus its name.
// A file that no longer exists is left out. Throws HistoryDatabaseError::Execute when an
// existing file lies outside `assetsDirectory` (links resolved on both), so nothing is
// deleted then.
QStringList validatedAssetPaths(const QString& assetsDirectory, const QStringList& paths);

// Deletes the files in order; a file that is already gone is skipped. Throws KorvelError
// at the first one that cannot be deleted, leaving the rest.
void removeAssetFiles(const QStringList& validatedPaths);

} // namespace korvel
