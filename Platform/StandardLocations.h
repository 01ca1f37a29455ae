#pragma once
// Where Korvel keeps its files on this desktop.

#include <QString>

namespace korvel {

// $XDG_DATA_HOME (~/.local/share) and $XDG_CONFIG_HOME (~/.config); a relative value is ignored.
QString dataHomeDirectory();
QString configHomeDirectory();
// $XDG_CACHE_HOME (~/.cache).
QString cacheHomeDirectory();
// $XDG_DATA_HOME/Korvel (~/.local/share/Korvel), created with mode 0700 if missing; an
// existing folder of this user that others may read is made private. Throws KorvelError
// when it cannot be created or is not a folder.
QString applicationSupportDirectory();
// The same folder without creating it.
QString applicationSupportPath();
// $XDG_CONFIG_HOME/korvel (~/.config/korvel).
QString configDirectory();
// The one JSON file that holds the user defaults.
QString userDefaultsFilePath();

} // namespace korvel
