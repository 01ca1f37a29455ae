#pragma once
// Renames that survive a power cut: what is put in place is flushed to disk before the rename
// (flushToDisk), and the folder that holds the new name after it (renameDurably), so a crash
// brings back neither the old entry nor a new one with missing bytes.

#include <QByteArray>
#include <QString>

namespace korvel {

// Flushes the bytes of the file at `path`, or of every file below the folder at `path` and
// then the folder's own entries, to disk; a link is neither followed nor flushed. False with
// errno set when something could not be flushed.
bool flushToDisk(const QString& path);

// Renames `from` (a file, a folder or a link, whose content the caller has flushed) onto `to`,
// replacing what is there, then flushes the folder that holds `to` (and that of `from` when it
// is another). False with errno set when the rename failed; the folder's flush is not checked,
// since the rename is done and seen by then. Paths as the system names them (QFile::encodeName).
bool renameDurably(const QByteArray& from, const QByteArray& to);
bool renameDurably(const QString& from, const QString& to);

} // namespace korvel
