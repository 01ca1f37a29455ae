#pragma once
// What a source tree's map (ARCHITECTURE.md) must hold to stay true of the tree: every folder
// named, no dead path or type name in its code spans, and paragraphs short enough to read.

#include <cstddef>
#include <string>
#include <vector>

namespace korvel::layering {

// Paths relative to `root`, without a trailing slash, sorted: every top folder, and every
// folder below one that holds a source file (.h, .cpp, .qml) or a CMakeLists.txt. Hidden and
// build folders are skipped, and so are the folders below tests/ (they mirror the tree) and bench/.
std::vector<std::string> sourceFolders(const std::string& root);

// The folders of `folders` that `map` never names. A folder is named by its path followed by
// a slash or a backtick ("`Meetings/Store/`", "Meetings/Store`"), not inside a longer path.
std::vector<std::string> foldersMissingFromMap(const std::string& map, const std::vector<std::string>& folders);

// The code spans of `map` (between backticks, outside fenced blocks) that name a path which
// does not exist under `root`. A span is a path when it holds no space and either holds a slash
// or ends in a file extension ("Core/Json.h", "tests/", "KorvelApp.cpp"); a path with a slash is
// read from `root`, a bare file name is found in any folder. Spans holding a placeholder
// ('<', '*', '…', '{', '$') are patterns, not paths.
std::vector<std::string> deadPathsInMap(const std::string& map, const std::string& root);

// The code spans of `map` that are type names ("MeetingStore", "Platform::Clock": a capital
// letter first, a lowercase one somewhere, identifier characters and "::" only) whose first
// part no source file under `root` declares: as a class, struct, enum, namespace or alias, a
// QML file or inline component of that name, or a macro. Qt's own classes ("QObject") are
// declared outside the tree and pass.
std::vector<std::string> undeclaredTypesInMap(const std::string& map, const std::string& root);

// The types declared under `root` outside tests/ (as undeclaredTypesInMap reads them) whose
// name says "Dock" and a capital letter, the rail's older word, that no code span of `map`
// names, sorted: a new type says "Rail…", an older one is listed in the map.
std::vector<std::string> dockTypesMissingFromMap(const std::string& map, const std::string& root);

// The paragraphs of `map` longer than `limit` characters (Unicode code points), each as its
// first 60 characters and its length. A paragraph ends at a blank line; a list item, a table
// row and a heading stand alone; fenced blocks are left out.
std::vector<std::string> paragraphsLongerThan(const std::string& map, std::size_t limit);

} // namespace korvel::layering
