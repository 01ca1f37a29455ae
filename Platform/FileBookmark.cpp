#include "Platform/FileBookmark.h"

#include "Core/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace korvel {

namespace {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

std::optional<QByteArray> makeFileBookmark(const QString& path)
{
    const auto identity = identityOf(path);
    if (!identity || !QDir::isAbsolutePath(path))
        return std::nullopt;
    Json record = Json::object();
    record["device"] = identity->device;
    record["inode"] = identity->inode;
    record["path"] = toStdString(path);
    return serializeJson(record);
}

std::optional<QString> resolveFileBookmark(const QByteArray& bookmark)
{
    const auto record = parseJson(bookmark);
    if (!record || !record->is_object())
        return std::nullopt;
    const auto number = [&](const char* key) -> std::optional<quint64> {
        const auto found = record->find(key);
        if (found == record->end() || !found->is_number_unsigned())
            return std::nullopt;
        return found->get<quint64>();
    };
    const auto device = number("device");
    const auto inode = number("inode");
    const auto found = record->find("path");
    const auto path = found != record->end() && found->is_string() ? std::optional(toQString(found->get<std::string>()))
                                                                    : std::nullopt;
    if (!device || !inode || !path)
        return std::nullopt;
    const FileIdentity identity{*device, *inode};
    if (!QDir::isAbsolutePath(*path))
        return std::nullopt;
    if (identityOf(*path) == identity)
        return *path;
    // A rename in place: the same file under another name in the same folder.
    const QFileInfo info(*path);
    QDir folder = info.dir();
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        if (identityOf(candidate) == identity)
            return candidate;
    }
    return std::nullopt;
}

} // namespace korvel
