#pragma once
// One file kept in the tray by reference: its bookmark and the path it had when added.

#include "Core/Json.h"
#include "Core/ReferenceDate.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

struct TrayFile {
    QUuid id;
    std::optional<QByteArray> bookmarkData; // absent when no bookmark could be made
    QString fallbackPath;                   // standardised absolute path when added
    QString displayName;                    // last component of that path
    ReferenceDate addedAt;

    // The file's path now: where its bookmark resolves, else `fallbackPath`.
    QString resolvedPath() const;

    bool operator==(const TrayFile&) const = default;
};

// {"id","bookmarkData"(Base64, left out when absent),"fallbackPath","displayName","addedAt"}.
Json toJson(const TrayFile& file);
// Throws JsonDecodeError naming the field that is missing or mistyped.
TrayFile trayFileFromJson(const Json& value);

// Removes "." and ".." components of an absolute path; symlinks are not resolved.
QString standardizedPath(const QString& path);

} // namespace korvel
