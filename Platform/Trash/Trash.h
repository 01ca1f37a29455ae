#pragma once
// Moving files and folders to the user's Trash the way desktop file managers do
// (the freedesktop.org Trash layout), so they can be restored from there.

#include <QString>

namespace korvel {

// Moves the file or folder at `path` to the Trash and returns where it now lies.
// Items on the home file system go to $XDG_DATA_HOME/Trash; items on another file
// system go to that file system's own trash folder ($topdir/.Trash/$uid or
// $topdir/.Trash-$uid). Throws KorvelError with the system's reason; on failure the
// item stays where it was and no trash entry is left behind.
QString moveToTrash(const QString& path);

// The home trash folder: $XDG_DATA_HOME/Trash (~/.local/share/Trash).
QString homeTrashDirectory();

} // namespace korvel
