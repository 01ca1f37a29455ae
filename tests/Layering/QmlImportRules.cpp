/*
 * Ranks the project's top folders in floors and reports each QML import line that goes to a higher
 * floor or across to another window. findQmlImportViolations lists the .qml files of the ranked
 * folders, takes a file's floor from the first part of its path and the module's from the word
 * after `Korvel.`, and compares the two through floorOf.
 */
#include "tests/Layering/QmlImportRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace korvel::layering {

namespace fs = std::filesystem;

int floorOf(const std::string& topFolder)
{
    // A row's index is its floor, so the order of the rows is the rule itself: a row put in
    // between raises every floor after it.
    static const std::vector<std::vector<std::string>> floors{
        {"Core"},
        {"Platform"},
        {"Rendering"},
        {"Meetings", "Modules", "Reminders", "Storage"},
        {"Shared"},
        {"Settings", "Onboarding", "Permissions", "Updates"},
        {"App"},
    };
    for (std::size_t floor = 0; floor < floors.size(); ++floor)
        if (std::find(floors[floor].begin(), floors[floor].end(), topFolder) != floors[floor].end())
            return int(floor);
    // As an imported module's floor, -1 is above no file's floor and is not the windows' floor, so
    // an import of an unranked folder passes.
    return -1;
}

namespace {

// The windows' floor holds several folders that never import each other's modules.
bool isAnotherWindow(const std::string& imported, const std::string& own)
{
    static const int windows = floorOf("Settings");
    return floorOf(own) == windows && floorOf(imported) == windows && imported != own;
}

} // namespace

std::vector<Violation> findQmlImportViolations(const std::string& root)
{
    static const std::regex importLine(R"(^\s*import\s+Korvel\.(\w+)[\w.]*)");
    std::vector<std::string> floors;
    for (const std::string& top : projectFolders())
        if (floorOf(top) >= 0)
            floors.push_back(top);
    const std::vector<std::string> files = qmlFilesIn(root, floors);

    std::vector<Violation> violations;
    for (const std::string& file : files) {
        const std::string top = file.substr(0, file.find('/'));
        std::ifstream in(fs::path(root) / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, importLine))
                continue;
            const std::string module = match[0].str().substr(match[0].str().find("Korvel."));
            const std::string where = file + ":" + std::to_string(line) + " imports " + module;
            // From Rendering (2), `import Korvel.Shared` (4) is reported here; from Settings (5),
            // `Korvel.Updates` (5) passes this test and is caught by the next.
            if (floorOf(match[1]) > floorOf(top))
                violations.push_back(
                    {file, line, module, where + ": a view imports only modules of its own floor or a lower one."});
            else if (isAnotherWindow(match[1], top))
                violations.push_back({file, line, module,
                                      where + ": a window imports no other window's module; App/ puts them together."});
        }
    }
    return violations;
}

} // namespace korvel::layering
