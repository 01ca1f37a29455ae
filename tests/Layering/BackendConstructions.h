#pragma once
// The backends built once: where the code may build a link opener or a connection to the
// sound server, and the scan that finds a construction anywhere else.

#include "tests/Layering/LayeringRules.h"

#include <string>
#include <vector>

namespace korvel::layering {

// Code that builds a backend, allowed only in some folders or files.
struct ConstructionRule {
    std::string pattern;                // ECMAScript pattern on a line of code, its `//` comment left out
    std::vector<std::string> allowedIn; // folders ("tests/") or files where it is fine
    std::string reason;                 // said in the message of every violation
};

// The link opener and the PulseAudio connection, built where the application is put together.
const std::vector<ConstructionRule>& backendsBuiltOnce();

// Every line of the C and C++ files under `root`, but its includes, that matches a rule outside
// the places it allows, in file and line order; `include` holds the code that matched.
std::vector<Violation> findConstructions(const std::string& root, const std::vector<ConstructionRule>& rules);

} // namespace korvel::layering
