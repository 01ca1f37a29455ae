/*
 * Scans source lines for code that builds certain backends outside the places allowed to do so.
 * backendsBuiltOnce supplies the rules as data, and findConstructions applies whatever rules it is
 * given, so a new restriction needs only a new entry.
 */
#include "tests/Layering/BackendConstructions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace korvel::layering {

namespace fs = std::filesystem;

// The first pattern matches any mention of the class, not just its construction. The second
// matches "PulseContext context(loop)" but not a reference such as "PulseContext& context".
// Reasons carry no final full stop, because findConstructions adds one.
const std::vector<ConstructionRule>& backendsBuiltOnce()
{
    static const std::vector<ConstructionRule> rules{
        {R"(\bDesktopLinkOpener\b)",
         {"App/Composition/", "Platform/LinkOpener/", "tests/", "bench/", "tools/"},
         "the one link opener is built in PlatformServices and handed to whatever opens links or folders"},
        {R"(make_(unique|shared)<PulseContext>|\bnew\s+PulseContext\b|\bPulseContext\s+[A-Za-z_]\w*\s*[({])",
         {"Platform/PulseAudio/PulseConnection.cpp", "tests/", "bench/"},
         "the PulseAudio backends share the one PulseConnection that PlatformServices makes; a PulseContext of "
         "their own is a second connection"},
        {R"(\b(pa_simple_new|pa_context_new|pa_context_new_with_proplist)\s*\()",
         {"Platform/PulseAudio/PulseContext.cpp", "tests/", "bench/"},
         "only PulseContext connects to the sound server, for the shared PulseConnection"},
    };
    return rules;
}

std::vector<Violation> findConstructions(const std::string& root, const std::vector<ConstructionRule>& rules)
{
    std::vector<std::pair<const ConstructionRule*, std::regex>> compiled;
    // Each pattern is compiled once, ahead of the scan. The stored pointers refer into `rules`,
    // which outlives `compiled`.
    for (const ConstructionRule& rule : rules)
        compiled.emplace_back(&rule, std::regex(rule.pattern));
    const auto allowed = [](const std::string& file, const std::vector<std::string>& places) {
        // A place is a prefix of the path from `root`, so one list can hold folders and whole file
        // names; the slash that ends a folder keeps "tests/" from covering "tests-data/".
        return std::any_of(places.begin(), places.end(),
                           [&](const std::string& place) { return file.rfind(place, 0) == 0; });
    };

    static const std::regex includeLine(R"(^\s*#\s*include\b)");
    std::vector<Violation> violations;
    for (const std::string& file : filesUnder(root, "", isSourceFile)) {
        std::ifstream in(fs::path(root) / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::string code = text.substr(0, text.find("//"));
            if (std::regex_search(code, includeLine))
                continue; // what a file includes, the include rules judge

            // A rule reports only its first match on a line, but several rules may each report the
            // same line.
            for (const auto& [rule, pattern] : compiled) {
                std::smatch match;
                if (allowed(file, rule->allowedIn) || !std::regex_search(code, match, pattern))
                    continue;
                violations.push_back({file, line, match.str(),
                                      file + ":" + std::to_string(line) + " builds " + match.str() + ": "
                                          + rule->reason + "."});
            }
        }
    }
    return violations;
}

} // namespace korvel::layering
