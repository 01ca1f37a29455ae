#pragma once
// What a drop brings to the tray: every file:// entry of its URI list, kept by reference;
// without any, the first image format in the drag's own order, copied into "TrayImports".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

namespace korvel {

struct FileTrayDrop {
    QList<QUrl> fileUrls;
    // With no file URLs: the drag's first image format its bytes are imported from.
    std::optional<QString> imageFormat;
    std::optional<QString> suggestedName; // "application/x-kde-suggestedfilename"

    bool takesAnything() const { return !fileUrls.isEmpty() || imageFormat.has_value(); }
};

FileTrayDrop fileTrayDrop(const QMimeData& data);

// The extension the shared MIME database prefers for `mimeType` ("jpeg" for JPEG, "tiff" for
// TIFF); empty for a type it does not know.
QString preferredExtension(const QString& mimeType);

// The file name of an imported image: only the last path component of the suggested name,
// "Dropped image" for ".", ".." or nothing, with the type's preferred extension.
QString importedImageName(const std::optional<QString>& suggestedName, const QString& mimeType);

// Writes `bytes` as `fileName` into a new folder named by an upper-case UUID inside
// `importsPath` and returns the file's path. Throws KorvelError with the system's reason;
// a folder made for a copy that failed is removed again.
QString copyImportedImage(const QByteArray& bytes, const QString& fileName, const QString& importsPath);

} // namespace korvel
