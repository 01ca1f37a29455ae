#include "Platform/Updater/ReleaseArchive.h"

#include "Core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <utility>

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

// Links followed in one resolution before it counts as a loop, as the kernel counts.
constexpr int kMostLinkHops = 40;

// The folder's links by path, to resolve targets through them as the kernel will.
using Links = std::map<QString, QString>;

// Where `target`, read in the folder `from`, leads: a path inside the unpacked folder, or none
// when it leaves it or loops. A name that is no link is taken as a folder whether it exists
// or not, so a link judged inside stays inside once its target is made.
std::optional<QStringList> resolveTarget(QStringList from, const QString& target, const Links& links, int& hops)
{
    if (target.startsWith(u'/'))
        return std::nullopt;
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (from.isEmpty())
                return std::nullopt;
            from.removeLast();
            continue;
        }
        const auto link = links.find(from.isEmpty() ? part : from.join(u'/') + u'/' + part);
        if (link == links.end()) {
            from.append(part);
            continue;
        }
        if (++hops > kMostLinkHops)
            return std::nullopt;
        std::optional<QStringList> resolved = resolveTarget(from, link->second, links, hops);
        if (!resolved)
            return std::nullopt;
        from = std::move(*resolved);
    }
    return from;
}

// Whether the link at `path` stays inside the folder, through every other link; a link inside
// another link's path is refused, as its place would depend on that link.
bool linkStaysInside(const QString& path, const QString& target, const Links& links)
{
    if (target.isEmpty())
        return false;
    QStringList folder = path.split(u'/');
    folder.removeLast();
    for (qsizetype depth = 1; depth <= folder.size(); ++depth) {
        if (links.count(folder.first(depth).join(u'/')))
            return false;
    }
    int hops = 0;
    return resolveTarget(folder, target, links, hops).has_value();
}

QString leadsOutside()
{
    return tr("The update contains a link that leads outside it.");
}

// Why `entry` may not be unpacked; none when it may. Links are judged once all are known.
std::optional<QString> refusal(archive_entry* entry)
{
    if (archive_entry_hardlink(entry))
        return tr("The update contains a hard link.");
    const mode_t mode = archive_entry_mode(entry);
    if (mode & (S_ISUID | S_ISGID))
        return tr("The update contains a file with set-id permissions.");
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR: return std::nullopt;
    case AE_IFLNK: return archive_entry_symlink(entry) ? std::nullopt : std::optional(leadsOutside());
    default: return tr("The update contains a device, FIFO or socket.");
    }
}

} // namespace

std::optional<QString> unpackReleaseArchive(const QString& archivePath, const QString& folder)
{
    const QString damaged = tr("The update archive is damaged.");
    if (QFileInfo::exists(folder) || !QDir().mkpath(folder))
        return tr("The update could not be unpacked into a new folder.");
    const RegularFileDescriptor archiveFile(archivePath); // outlives the reader
    const std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    const std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_disk_new(), archive_write_free);
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    // Paths are checked above and made absolute under the folder; links are made last, so no
    // entry is ever written through one.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    if (!archiveFile.isOpen() || archive_read_open_fd(reader.get(), archiveFile.descriptor(), 1 << 16) != ARCHIVE_OK)
        return damaged;

    const QByteArray root = QFile::encodeName(QDir(folder).absolutePath());
    archive_entry* entry = nullptr;
    bool empty = true;
    Links links; // path inside the folder, target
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
        if (const std::optional<QString> refused = refusal(entry))
            return refused;
        const bool isLink = archive_entry_filetype(entry) == AE_IFLNK;
        if (parts->isEmpty()) {
            if (isLink)
                return leadsOutside();
            continue; // the archive's own top folder
        }
        const QString path = parts->join(u'/');
        const QByteArray target = root + '/' + QFile::encodeName(path);
        empty = false;
        if (isLink) {
            // Another entry at a link's path fails below, where the link is made.
            if (!links.emplace(path, QString::fromUtf8(archive_entry_symlink(entry))).second)
                return damaged;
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
    // Each link is resolved through all the others before any is made, so none is ever made
    // or followed outside the folder.
    for (const auto& [path, target] : links) {
        if (!linkStaysInside(path, target, links))
            return leadsOutside();
    }
    const QString absoluteRoot = QFile::decodeName(root);
    for (const auto& [path, target] : links) {
        const QString linkPath = absoluteRoot + u'/' + path;
        QDir().mkpath(QFileInfo(linkPath).absolutePath());
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()) != 0)
            return damaged;
    }
    // What the links lead to on disk must be inside too: the folder itself or a path in it.
    const QString canonicalRoot = QDir(folder).canonicalPath();
    for (const auto& [path, target] : links) {
        const QString resolved = QFileInfo(absoluteRoot + u'/' + path).canonicalFilePath();
        if (!resolved.isEmpty() && resolved != canonicalRoot && !resolved.startsWith(canonicalRoot + u'/'))
            return leadsOutside();
    }
    return std::nullopt;
}

} // namespace korvel
