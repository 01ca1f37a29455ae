#include "Platform/Calendar/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace korvel {

namespace {

QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(4096)).section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

CalendarAccess vdirAccess(const QString& rootPath)
{
    if (rootPath.isEmpty())
        return CalendarAccess::notDetermined;
    const QByteArray path = QFile::encodeName(rootPath);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || ::access(path.constData(), R_OK | X_OK) != 0)
        return CalendarAccess::denied;
    return CalendarAccess::fullAccess;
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
        if (colorPattern.match(color).hasMatch())
            collection.color = color.left(7).toUpper();
        collections.push_back(std::move(collection));
    }
    return collections;
}

std::vector<VdirItemFile> vdirItemFiles(const QString& collectionPath)
{
    std::vector<VdirItemFile> files;
    const QDir folder(collectionPath);
    for (const QString& name : folder.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        VdirItemFile file;
        file.name = name;
        file.path = folder.filePath(name);
        struct stat info {};
        if (::stat(QFile::encodeName(file.path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        file.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
        file.size = qint64(info.st_size);
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace korvel
