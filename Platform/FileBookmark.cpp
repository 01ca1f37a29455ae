/*
 * Both directions rest on one statx lookup. Making a bookmark stores the result as JSON beside the
 * path; resolving rebuilds the identity from that JSON and compares it with fresh lookups, first
 * at the recorded path, then over the entries of its folder. No state is kept between calls, so
 * the record alone carries the identity.
 */
#include "Platform/FileBookmark.h"

#include "Core/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace korvel {

namespace {

// Device and inode, and the creation time where the file system keeps one: an inode
// number freed by a deleted file is soon given to a new one.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    std::optional<QString> birth;

    bool sameFile(const std::optional<FileIdentity>& other) const
    {
        // A birth time missing on either side does not prevent a match; device and inode then
        // decide alone. A failed lookup never matches.
        return other && device == other->device && inode == other->inode &&
               (!birth || !other->birth || birth == other->birth);
    }
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct statx info {};
    // A symbolic link is identified as itself, so a link to the file is not taken for the file.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                &info) != 0)
        return std::nullopt;
    FileIdentity identity{quint64(::makedev(info.stx_dev_major, info.stx_dev_minor)), quint64(info.stx_ino), {}};
    // The mask tells whether a birth time was filled in. Nanoseconds are padded to nine digits: 5
    // s and 42 ns give "5.000000042".
    if (info.stx_mask & STATX_BTIME)
        identity.birth = QStringLiteral("%1.%2").arg(info.stx_btime.tv_sec).arg(info.stx_btime.tv_nsec, 9, 10, QLatin1Char('0'));
    return identity;
}

} // namespace

std::optional<QByteArray> makeFileBookmark(const QString& path)
{
    const auto identity = identityOf(path);
    // A relative path would change its meaning with the working directory, so resolving refuses
    // one too.
    if (!identity || !QDir::isAbsolutePath(path))
        return std::nullopt;
    Json record = Json::object();
    record["device"] = identity->device;
    record["inode"] = identity->inode;
    if (identity->birth)
        record["birth"] = toStdString(*identity->birth);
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
        if (found == record->end() || !found->is_number_integer())
            return std::nullopt;
        if (found->is_number_unsigned())
            return found->get<quint64>();
        // Negative numbers are refused, as the cast would turn -1 into 18446744073709551615.
        const qint64 value = found->get<qint64>();
        return value < 0 ? std::nullopt : std::optional(quint64(value));
    };
    const auto device = number("device");
    const auto inode = number("inode");
    const auto found = record->find("path");
    const auto path = found != record->end() && found->is_string() ? std::optional(toQString(found->get<std::string>()))
                                                                    : std::nullopt;
    if (!device || !inode || !path)
        return std::nullopt;
    FileIdentity identity{*device, *inode, {}};
    if (const auto birth = record->find("birth"); birth != record->end() && birth->is_string())
        identity.birth = toQString(birth->get<std::string>());
    if (!QDir::isAbsolutePath(*path))
        return std::nullopt;
    if (identity.sameFile(identityOf(*path)))
        return *path;
    // A rename in place: the same file under another name in the same folder.
    const QFileInfo info(*path);
    QDir folder = info.dir();
    // Hidden entries are included because the new name may start with a dot.
    const QStringList names =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Hard links share an identity, so the first one listed wins. An unreadable folder lists
    // nothing and ends in nullopt.
    for (const QString& name : names) {
        const QString candidate = folder.filePath(name);
        if (identity.sameFile(identityOf(candidate)))
            return candidate;
    }
    return std::nullopt;
}

} // namespace korvel
