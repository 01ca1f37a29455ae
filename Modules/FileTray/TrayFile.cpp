/*
 * Finds where a tray entry's file is now and converts entries to and from JSON. toJson() and
 * trayFileFromJson() must agree on keys and formats. Reading throws JsonDecodeError when the value
 * is not an object, the id is not a UUID or the bookmark is not Base64, so no half-read entry is
 * returned.
 */
#include "Modules/FileTray/TrayFile.h"

#include "Core/Uuid.h"
#include "Platform/FileBookmark.h"

#include <QDir>

namespace korvel {

QString TrayFile::resolvedPath() const
{
    // The bookmark comes first; the stored path serves when there is none or it does not resolve.
    if (bookmarkData) {
        if (auto path = resolveFileBookmark(*bookmarkData))
            return *path;
    }
    return fallbackPath;
}

Json toJson(const TrayFile& file)
{
    Json object = Json::object();
    object["id"] = toStdString(uuidString(file.id));
    // No bookmark means no key at all, which is read back as an entry without one.
    if (file.bookmarkData)
        object["bookmarkData"] = file.bookmarkData->toBase64().toStdString();
    object["fallbackPath"] = toStdString(file.fallbackPath);
    object["displayName"] = toStdString(file.displayName);
    object["addedAt"] = toJson(file.addedAt);
    return object;
}

TrayFile trayFileFromJson(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError("", "not an object");
    TrayFile file;
    const auto id = parseUuid(json::requiredString(value, "id"));
    if (!id)
        throw JsonDecodeError("id", "not a UUID");
    file.id = *id;
    if (const auto bookmark = json::optionalString(value, "bookmarkData")) {
        // By default Qt skips invalid characters and would return altered bytes; this option
        // reports them instead.
        auto decoded = QByteArray::fromBase64Encoding(bookmark->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw JsonDecodeError("bookmarkData", "not Base64");
        file.bookmarkData = *decoded;
    }
    file.fallbackPath = json::requiredString(value, "fallbackPath");
    file.displayName = json::requiredString(value, "displayName");
    file.addedAt = referenceDateFromJson(json::requiredValue(value, "addedAt"), "addedAt");
    return file;
}

// "/tmp/./a/../b.txt" becomes "/tmp/b.txt", whether or not either exists.
QString standardizedPath(const QString& path)
{
    // cleanPath drops "." and ".." textually and never looks at the file system.
    return QDir::cleanPath(path);
}

} // namespace korvel
