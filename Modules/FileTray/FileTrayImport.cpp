/*
 * Reads what a drag offers and writes a dropped image to disk. fileTrayDrop only picks out the
 * local files or one image format; it does not fetch the image's bytes. importedImageName turns
 * the suggested name and the type into a bare file name, the form copyImportedImage needs, since
 * it appends the name to the new folder's path unchanged.
 */
#include "Modules/FileTray/FileTrayImport.h"

#include "Core/KorvelError.h"
#include "Core/Uuid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMimeDatabase>

namespace korvel {

namespace {

const QString kSuggestedNameFormat = QStringLiteral("application/x-kde-suggestedfilename");

QString droppedImageName() { return QStringLiteral("Dropped image"); }

} // namespace

FileTrayDrop fileTrayDrop(const QMimeData& data)
{
    FileTrayDrop drop;
    if (data.hasUrls()) {
        for (const QUrl& url : data.urls()) {
            // A web link does not count, so an image dragged together with its web address still
            // comes in as an image.
            if (url.isLocalFile())
                drop.fileUrls.append(url);
        }
    }
    if (drop.fileUrls.isEmpty()) {
        const QMimeDatabase database;
        for (const QString& format : data.formats()) {
            // Image formats the MIME database does not know are passed over; they would yield no
            // extension for the file.
            if (format.startsWith(QLatin1String("image/")) && database.mimeTypeForName(format).isValid()) {
                drop.imageFormat = format;
                break;
            }
        }
    }
    if (data.hasFormat(kSuggestedNameFormat))
        drop.suggestedName = QString::fromUtf8(data.data(kSuggestedNameFormat));
    return drop;
}

QString preferredExtension(const QString& mimeType)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (!type.isValid())
        return {};
    if (type.inherits(QStringLiteral("image/jpeg")))
        return QStringLiteral("jpeg");
    if (type.inherits(QStringLiteral("image/tiff")))
        return QStringLiteral("tiff");
    return type.preferredSuffix();
}

QString importedImageName(const std::optional<QString>& suggestedName, const QString& mimeType)
{
    QString name = suggestedName ? suggestedName->section(QLatin1Char('/'), -1) : QString();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = droppedImageName();
    const QString extension = preferredExtension(mimeType);
    if (extension.isEmpty())
        return name;
    // Whatever follows the last dot is replaced, extension or not: for image/png, "photo.jpg"
    // becomes "photo.png" and "v1.2" becomes "v1.png", while ".png" leaves nothing and gets the
    // default name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        name = droppedImageName();
    return name + QLatin1Char('.') + extension;
}

QString copyImportedImage(const QByteArray& bytes, const QString& fileName, const QString& importsPath)
{
    const QString folderPath = importsPath + QLatin1Char('/') + newUuidString();
    const auto fail = [](const QString& reason) {
        throw KorvelError(reason);
    };
    if (!QDir().mkpath(folderPath))
        fail(QCoreApplication::translate("FileTrayImport", "The folder %1 could not be created.")
                 .arg(QDir::toNativeSeparators(folderPath)));
    const QString path = folderPath + QLatin1Char('/') + fileName;
    QFile file(path);
    QString failure;
    // NewOnly makes the open fail if the file already exists, instead of overwriting it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        failure = file.errorString();
    else if (file.write(bytes) != bytes.size() || !file.flush())
        failure = file.errorString();
    // The reason was copied before this, because close() clears the error string.
    file.close();
    if (!failure.isEmpty()) {
        QDir(folderPath).removeRecursively();
        fail(failure);
    }
    return path;
}

} // namespace korvel
