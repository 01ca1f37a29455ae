#pragma once
// The folders of a source tree that its map (ARCHITECTURE.md) must name, and the ones it
// leaves out.

#include <string>
#include <vector>

namespace korvel::layering {

// Paths relative to `root`, without a trailing slash, sorted: every top folder, and every
// folder below one that holds a source file (.h, .cpp, .qml). Hidden and build folders are
// skipped, and so are the folders below tests/ (they mirror the tree) and bench/.
std::vector<std::string> sourceFolders(const std::string& root);

// The folders of `folders` that `map` never names. A folder is named by its path followed by
// a slash or a backtick ("`Meetings/Store/`", "Meetings/Store`"), not inside a longer path.
std::vector<std::string> foldersMissingFromMap(const std::string& map, const std::vector<std::string>& folders);

} // namespace korvel::layering
