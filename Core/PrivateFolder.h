#pragma once
// Taking group and other access from folders and files an earlier version, or the user,
// left open to others. A link is never followed, and only files and folders change.

#include <QLoggingCategory>
#include <QString>

namespace korvel {

using LogCategory = const QLoggingCategory& (*)();

// Creates the folder when missing, readable by the owner alone, and any missing folder above
// it as usual; false with errno set when it cannot, or when something else has its name.
bool createPrivateFolder(const QString& path);

// The entry at `path` itself; a private one is left alone. A failure is logged to `log`.
void makeEntryPrivate(const QString& path, LogCategory log);

// The folder and the entries directly in it, the folder last, so that one left open half-way
// is looked at again next time; nothing is done when the folder is private already.
void makeFolderPrivate(const QString& path, LogCategory log);

} // namespace korvel
