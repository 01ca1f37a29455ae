/*
 * Turns a vdir root into lists of collections and item files by looking only at folder entries and
 * small metadata files, never at an item's content. Listing functions answer an unreadable folder
 * with an empty result, so a caller that must tell "empty" from "unreadable" has to check
 * beforehand. Nothing is cached: each call looks at the disk anew.
 */
#include "Platform/Calendar/VdirFolders.h"

#include "Core/RegularFile.h"
#include "Platform/Calendar/CalendarLog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace korvel {

namespace {

// The first line of a collection's metadata file; empty when there is none or it cannot be read,
// which a log line tells.
QString firstLine(const QString& path)
{
    RegularFileDescriptor opened(path);
    QFile file;
    if (!opened.handOverTo(file)) {
        // Both metadata files are optional, so a missing one is no news; other failures, such as a
        // denied read, are logged.
        if (opened.error() != ENOENT)
            qCInfo(lcCalendar, "Skipped unreadable calendar file %s: %s", qUtf8Printable(path),
                   qUtf8Printable(opened.reason()));
        return {};
    }
    // At most 4096 bytes are read, so a huge file costs little; a longer first line is cut there.
    return QString::fromUtf8(file.read(4096)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

CalendarAccess vdirAccess(const QString& rootPath)
{
    if (rootPath.isEmpty())
        return CalendarAccess::notDetermined;
    const QByteArray path = QFile::encodeName(rootPath);
    struct stat info {};
    // Listing a folder needs the read right, and reaching the files in it the search right, so
    // both are asked. A link to a folder counts as a folder, since stat follows it.
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(path.constData(), R_OK | X_OK) != 0)
        return CalendarAccess::denied;
    return CalendarAccess::fullAccess;
}

bool vdirFolderIsWritable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

std::vector<VdirCollection> vdirCollections(const QString& rootPath)
{
    std::vector<VdirCollection> collections;
    if (rootPath.isEmpty())
        return collections;
    const QDir root(rootPath);
    static const QRegularExpression colorPattern(QStringLiteral("^#[0-9A-Fa-f]{6}"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        VdirCollection collection;
        collection.name = name;
        collection.path = root.filePath(name);
        collection.title = firstLine(collection.path + QStringLiteral("/displayname"));
        if (collection.title.isEmpty())
            collection.title = name;
        const QString color = firstLine(collection.path + QStringLiteral("/color"));
        // Some writers add an alpha part: "#ff8800cc" matches on its first seven characters and
        // becomes "#FF8800". Text such as "red" leaves the colour empty.
        if (colorPattern.match(color).hasMatch())
            collection.color = color.left(7).toUpper();
        collections.push_back(std::move(collection));
    }
    return collections;
}

std::vector<VdirItemFile> vdirItemFiles(const QString& collectionPath)
{
    std::vector<VdirItemFile> files;
    const QByteArray folderPath = QFile::encodeName(collectionPath);
    DIR* folder = ::opendir(folderPath.constData());
    if (!folder)
        return files;
    const int folderFD = ::dirfd(folder);
    std::vector<std::pair<QByteArray, struct stat>> found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        // Hidden files and anything not ending in ".ics" (".tmp" files of writers among them) are no items.
        if (name.empty() || name.front() == '.' || name.size() <= 4)
            continue;
        // The length check above keeps this subtraction from wrapping. Only the two spellings
        // below count, so "a.Ics" is no item.
        const std::string_view suffix = name.substr(name.size() - 4);
        if (!(suffix == ".ics" || suffix == ".ICS"))
            continue;
        struct stat info {};
        // Flag 0 follows links: a link to a regular file is listed with its target's time and
        // size, a dangling one is skipped.
        if (::fstatat(folderFD, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        found.emplace_back(QByteArray(entry->d_name), info);
    }
    ::closedir(folder);
    // readdir gives entries in no set order; sorting by the raw bytes makes the result the same on
    // each call.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    files.reserve(found.size());
    const QString prefix = collectionPath + QLatin1Char('/');
    for (const auto& [name, info] : found) {
        VdirItemFile file;
        file.name = QFile::decodeName(name);
        file.path = prefix + file.name;
        // 2 seconds and 5 nanoseconds give 2000000005, so two writes within one second can still
        // differ.
        file.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        file.size = qint64(info.st_size);
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace korvel
