#pragma once
// What the application can reach, read from the source tree: views that no application view
// or code loads, and classes that only tests construct. Both are signs of a piece that was
// built and tested but never wired into Korvel.

#include <map>
#include <string>
#include <vector>

namespace korvel::layering {

// QML files of the application's folders that the application cannot reach: none of its
// C++ names the file ("Name.qml") or its view constant (views::Name), and no reachable view
// uses its type. Paths relative to `root`, sorted; `allowed` maps a path to why it is kept.
std::vector<std::string> unreachableViews(const std::string& root, const std::map<std::string, std::string>& allowed);

// Classes of the application's headers that implement an interface (`class X : public Y`,
// over any number of lines) and that tests name but no application file uses: "Folder/Header.h: X".
// A forward declaration, an include or a pointer or reference to the class is not a use; a
// construction, a held value, a static call or a class deriving from it is. `allowed` maps a
// class name to why it is kept.
std::vector<std::string> classesOnlyTestsUse(const std::string& root, const std::map<std::string, std::string>& allowed);

// The views only the view gallery shows, and the classes only tests use, each with its reason.
const std::map<std::string, std::string>& galleryOnlyViews();
const std::map<std::string, std::string>& testOnlyClasses();

} // namespace korvel::layering
