#pragma once
// The direction of the views' imports: a QML file imports only Korvel modules of its own
// floor or a lower one, in the floors the include rules hold.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

// The floor of a top folder, lowest first: Core; Platform; the design layer (Rendering);
// the features (Meetings, Modules, Reminders, Storage); App; the windows above it (Settings,
// Onboarding, Permissions, Updates). -1 for a folder outside them.
int floorOf(const std::string& topFolder);

// Every `import Korvel.…` line in the .qml files of the project folders under `root` that
// names a module of a higher floor than the file's own, or of another window's folder.
std::vector<Violation> findQmlImportViolations(const std::string& root);

} // namespace korvel::layering
