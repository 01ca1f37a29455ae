#pragma once
// A file remembered by its identity as well as its path, so that a rename in its folder
// does not lose it. Linux has no file bookmarks: the record is the file's device, inode and
// path. A file moved to another folder is found by its old path only.

#include <QByteArray>
#include <QString>

#include <optional>

namespace korvel {

// The record of the file or folder at `path`; nullopt when it cannot be read.
std::optional<QByteArray> makeFileBookmark(const QString& path);

// The path the record points at: its own path while the file there is the same one, else the
// file of that identity in the same folder; nullopt when neither exists or the record is damaged.
std::optional<QString> resolveFileBookmark(const QByteArray& bookmark);

} // namespace korvel
