#include "tests/Layering/InlineColourRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kViewFolders{"App",        "Meetings",    "Modules", "Reminders", "Settings",
                                            "Onboarding", "Permissions", "Updates", "Rendering", "Storage"};

// The line without a // comment; a "//" inside a string (a link) is kept.
std::string withoutLineComment(const std::string& line)
{
    bool inString = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                inString = false;
        } else if (c == '"' || c == '\'') {
            inString = true;
            quote = c;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return line.substr(0, i);
        }
    }
    return line;
}

} // namespace

std::vector<Violation> findInlineColours(const std::string& root)
{
    static const std::regex colour(
        R"(\bQt\s*\.\s*(rgba|hsla|hsva)\s*\(|["']#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})["'])");
    const std::vector<std::string> files = qmlFilesIn(root, kViewFolders);

    std::vector<Violation> violations;
    for (const std::string& file : files) {
        if (file.rfind("Rendering/Design/", 0) == 0)
            continue;
        std::ifstream in(fs::path(root) / file);
        std::string text;
        bool inBlockComment = false;
        for (int line = 1; std::getline(in, text); ++line) {
            std::string code;
            for (std::size_t at = 0; at < text.size();) {
                if (inBlockComment) {
                    const std::size_t end = text.find("*/", at);
                    at = end == std::string::npos ? text.size() : end + 2;
                    inBlockComment = end == std::string::npos;
                } else {
                    const std::size_t start = text.find("/*", at);
                    code += text.substr(at, start == std::string::npos ? std::string::npos : start - at);
                    at = start == std::string::npos ? text.size() : start + 2;
                    inBlockComment = start != std::string::npos;
                }
            }
            code = withoutLineComment(code);
            std::smatch match;
            if (!std::regex_search(code, match, colour))
                continue;
            violations.push_back({file, line, match.str(),
                                  file + ":" + std::to_string(line) + " writes the colour " + match.str()
                                      + ": a view takes its colours from the design tokens (Tokens in "
                                        "Rendering/Design/Tokens), adding one named for its role."});
        }
    }
    return violations;
}

} // namespace korvel::layering
