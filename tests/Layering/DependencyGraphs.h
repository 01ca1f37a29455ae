#pragma once
// The two dependency graphs of the tree that must stay free of cycles: source folders by
// their includes, and CMake targets by their links.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace korvel::layering {

// Each node and the nodes it depends on.
using DependencyGraph = std::map<std::string, std::set<std::string>>;

// One cycle for each group of nodes that depend on each other, as "A → B → C → A": the
// shortest one from the group's first node by name. Sorted; a node depending on itself is
// not a cycle.
std::vector<std::string> findCycles(const DependencyGraph& graph);

// The folder of every C and C++ file in the project folders under `root` ("Modules/Calendar",
// "App" for App's own files) and the folders of the project headers it includes.
DependencyGraph folderIncludeGraph(const std::string& root);

// Every CMake target of the CMakeLists.txt files under `root` (build and hidden folders
// skipped) and the project targets ("korvel_…") it links: the PUBLIC and PRIVATE lists of
// korvel_library(), target_link_libraries(), and a QML module's plugin linking its library.
DependencyGraph cmakeLinkGraph(const std::string& root);

} // namespace korvel::layering
