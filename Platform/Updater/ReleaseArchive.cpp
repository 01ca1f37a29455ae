#include "Platform/Updater/ReleaseArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

namespace korvel {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Updater", text);
}

// The entry's path relative to the folder, without "./" parts; none when it is absolute or
// climbs out with "..".
std::optional<QStringList> relativeParts(const QString& path)
{
    if (path.startsWith(u'/'))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

// Whether a link at `linkParts` whose target is `target` resolves inside the folder.
bool linkStaysInside(const QStringList& linkParts, const QString& target)
{
    if (target.isEmpty() || target.startsWith(u'/'))
        return false;
    qsizetype depth = linkParts.size() - 1; // the link's own folder
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            --depth;
        else if (part != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// Why `entry` may not be unpacked; none when it may.
std::optional<QString> refusal(archive_entry* entry, const QStringList& parts)
{
    if (archive_entry_hardlink(entry))
        return tr("The update contains a hard link.");
    const mode_t mode = archive_entry_mode(entry);
    if (mode & (S_ISUID | S_ISGID))
        return tr("The update contains a file with set-id permissions.");
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR: return std::nullopt;
    case AE_IFLNK: {
        const char* target = archive_entry_symlink(entry);
        if (!target || !linkStaysInside(parts, QString::fromUtf8(target)))
            return tr("The update contains a link that leads outside it.");
        return std::nullopt;
    }
    default: return tr("The update contains a device, FIFO or socket.");
    }
}

} // namespace

std::optional<QString> unpackReleaseArchive(const QString& archivePath, const QString& folder)
{
    const QString damaged = tr("The update archive is damaged.");
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder))
        return tr("The update could not be unpacked into a new folder.");
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    // Paths are checked above and made absolute under the folder; links are made last, so no
    // entry is ever written through one.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (archive_read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        return damaged;

    const QByteArray root = QFile::encodeName(QDir(folder).absolutePath());
    archive_entry* entry = nullptr;
    bool empty = true;
    std::vector<std::pair<QByteArray, QByteArray>> links; // path, target
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return damaged;
        const char* name = archive_entry_pathname(entry);
        const std::optional<QStringList> parts = relativeParts(name ? QString::fromUtf8(name) : QString());
        if (!parts)
            return tr("The update contains a path outside its folder.");
        if (const std::optional<QString> refused = refusal(entry, *parts))
            return refused;
        if (parts->isEmpty())
            continue; // the archive's own top folder
        const QByteArray target = root + '/' + QFile::encodeName(parts->join(u'/'));
        empty = false;
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            links.emplace_back(target, QByteArray(archive_entry_symlink(entry)));
            continue;
        }
        archive_entry_set_pathname(entry, target.constData());
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return damaged;
        if (archive_entry_size(entry) > 0) {
            const void* block = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK)
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return damaged;
            if (read != ARCHIVE_EOF)
                return damaged;
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return damaged;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK || empty)
        return damaged;
    for (const auto& [path, target] : links) {
        QDir().mkpath(QFileInfo(QFile::decodeName(path)).absolutePath());
        if (::symlink(target.constData(), path.constData()) != 0)
            return damaged;
    }
    // Links through other links could still lead out; each must end inside the folder.
    const QString canonicalRoot = QDir(folder).canonicalPath() + u'/';
    for (const auto& link : links) {
        const QString resolved = QFileInfo(QFile::decodeName(link.first)).canonicalFilePath();
        if (!resolved.isEmpty() && !resolved.startsWith(canonicalRoot))
            return tr("The update contains a link that leads outside it.");
    }
    return std::nullopt;
}

} // namespace korvel
