#pragma once
// Unpacking a release archive (any tar libarchive reads, compressed or not) into a folder.
// Only regular files, folders and symbolic links that stay inside the folder, followed through
// the archive's other links, are accepted: absolute paths, ".." parts, links leading outside,
// hard links, devices, FIFOs, sockets and set-id bits reject the whole archive.

#include <QString>

#include <optional>

namespace korvel {

// Unpacks `archivePath` into `folder`, which must not exist yet and is created; the sentence
// that says why it failed, or none. After a failure `folder` may hold part of the archive.
std::optional<QString> unpackReleaseArchive(const QString& archivePath, const QString& folder);

} // namespace korvel
