#pragma once
// Casts that reach past a store's interface to the class behind it. A concrete store is a
// class of the application's headers that publicly derives, directly or through interfaces of
// its own, from a class named "…Store" (the interface the shell and the other features hold),
// and from which no class of the application derives. Only App/Composition/, which builds the
// stores, names it in a cast; everything else, its own views included, reaches it through an
// interface.

#include "tests/Layering/LayeringRules.h"

#include <map>
#include <string>
#include <vector>

namespace korvel::layering {

// The concrete stores under `root`, by class name, with the folder of the header that
// declares each ("Modules/Reminders/").
std::map<std::string, std::string> concreteStoreClasses(const std::string& root);

// Every qobject_cast, dynamic_cast or static_cast to a concrete store outside App/Composition/,
// the tests, the benchmarks and the tools, in file and line order.
std::vector<Violation> concreteStoreCasts(const std::string& root);

} // namespace korvel::layering
