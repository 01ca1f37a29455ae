#pragma once
// The include rules that hold the layers, and the scan that finds where a source tree
// breaks them.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvel::layering {

// An include the rule forbids, in the files it checks, outside the folders it allows.
// Folders are paths relative to the source root with a trailing slash ("Platform/").
struct Rule {
    std::string include;                 // ECMAScript pattern on the included path, e.g. "^pulse/"
    std::vector<std::string> checkedIn;  // folders whose files the rule checks; empty: every folder
    std::vector<std::string> allowedIn;  // folders where the include is fine
    std::string reason;                  // said in the message of every violation
};

struct Violation {
    std::string file;     // relative to the source root
    int line = 0;
    std::string include;  // as written between the quotes or brackets
    std::string message;  // "Core/Bad.h:3 includes <App/KorvelApp.h>: Core includes …"
};

// The rules of this code base.
const std::vector<Rule>& projectRules();

// The concrete backend headers under `root`: a header of Platform/ named after a technology
// followed by the name of an interface header of Platform/ ("Logind" + "SessionPresence.h"),
// as paths relative to `root`, sorted.
std::vector<std::string> concreteBackendHeaders(const std::string& root);

// Concrete backend classes declared in a header of Platform/ not named after them, where the
// rule below cannot see them ("DesktopLinkOpener" in LinkOpener.h), as "header: class". A
// backend is a class named like a backend header; null objects ("No" + interface) and the
// classes of backendsBesideTheirInterface() are left out.
std::vector<std::string> backendsInSharedHeaders(const std::string& root);
// Classes that stay beside their interface, each with the reason.
const std::map<std::string, std::string>& backendsBesideTheirInterface();

// The headers of Platform/'s capability folders (Platform/<Capability>/…) that the floors which
// pick no backend may include: the interfaces and what they are made of, each with the reason.
// Every other header of those folders is a backend's.
const std::map<std::string, std::string>& platformInterfaceHeaders();

// Concrete backends are chosen where the application is put together: their headers are
// included only by App/Composition/, Platform/ itself, the tests, benchmarks and tools. A
// backend header is one named after a technology and an interface anywhere in Platform/, or
// any header of a capability folder but platformInterfaceHeaders().
std::vector<Rule> backendRules(const std::string& root);

// The top folders that hold the project's own code and files ("App", "Core" …).
const std::vector<std::string>& projectFolders();

// A folder the scans pass over: hidden, or a build folder by its name ("build", "build-tests").
bool isSkippedFolderName(const std::string& name);

// A C or C++ source or header, by its extension.
bool isSourceFile(const std::filesystem::path& path);

// The files under `folder` of `root` ("" for all of it) that `keep` accepts, relative to `root`
// and sorted. Hidden folders and build trees (by name, or holding a CMakeCache.txt) are passed
// over; a missing folder has none.
std::vector<std::string> filesUnder(const std::string& root, const std::string& folder,
                                    const std::function<bool(const std::filesystem::path&)>& keep);

// The .qml files under `folders` of `root` that exist, relative to `root`, sorted.
std::vector<std::string> qmlFilesIn(const std::string& root, const std::vector<std::string>& folders);

// Every include in the C and C++ files under `root` (build folders and hidden folders
// skipped) that breaks one of `rules`, in file and line order.
std::vector<Violation> findViolations(const std::string& root, const std::vector<Rule>& rules);

} // namespace korvel::layering
