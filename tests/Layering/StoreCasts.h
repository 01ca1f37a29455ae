#pragma once
// Casts that reach past a store's interface to the class behind it. A concrete store is a
// class of the application's headers that publicly derives from a class named "…Store" (the
// interface the shell and the other features hold). Only App/Composition/, which builds the
// stores, and the concrete store's own folder (its views and panels, beside it) name it in a
// cast; everything else reaches it through its interface.

#include "tests/Layering/LayeringRules.h"

#include <map>
#include <string>
#include <vector>

namespace korvel::layering {

// The concrete stores under `root`, by class name, with the folder of the header that
// declares each ("Modules/Reminders/").
std::map<std::string, std::string> concreteStoreClasses(const std::string& root);

// Every qobject_cast, dynamic_cast or static_cast to a concrete store outside the folders
// allowed above, the tests, the benchmarks and the tools, in file and line order.
std::vector<Violation> concreteStoreCasts(const std::string& root);

} // namespace korvel::layering
