/*
 * Finds the concrete stores by reading class declarations in headers, then reports the casts that
 * name one. concreteStoreClasses gathers each class with its base and walks the bases upward until
 * a name ending in `Store` appears; concreteStoreCasts uses its result as a lookup table while it
 * scans the source files line by line. Both pass over the folders where such casts are allowed, so
 * a store declared there is not in the table either.
 */
#include "tests/Layering/StoreCasts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

// Folders whose files may name a concrete store in a cast.
const std::vector<std::string> kCastAllowedIn{"App/Composition/", "tests/", "bench/", "tools/", "TestDoubles/"};

// A match at position 0 alone counts, and the listed folders end in a slash, so `tools/` does not
// cover a folder named `toolset/`.
bool under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

std::string readText(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool castsAllowedIn(const std::string& file)
{
    return std::any_of(kCastAllowedIn.begin(), kCastAllowedIn.end(),
                       [&](const std::string& folder) { return under(file, folder); });
}

} // namespace

std::map<std::string, std::string> concreteStoreClasses(const std::string& root)
{
    // "class X final : public Y", the base list possibly on the next line.
    static const std::regex declaration(R"(\bclass\s+([A-Za-z0-9_]+)(\s+final)?\s*:\s*public\s+([A-Za-z0-9_]+)\b)");
    static const std::regex storeName(R"(.*Store$)");
    std::map<std::string, std::pair<std::string, std::string>> classes; // name: base, folder
    std::set<std::string> bases;
    for (const std::string& file : filesUnder(root, "", isSourceFile)) {
        if (fs::path(file).extension() != ".h" || castsAllowedIn(file))
            continue;
        const std::string text = readText(fs::path(root) / file);
        for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it) {
            // emplace keeps the first declaration when two headers declare a class of the same
            // name.
            classes.emplace((*it)[1], std::pair((*it)[3].str(), fs::path(file).parent_path().generic_string() + "/"));
            bases.insert((*it)[3]);
        }
    }
    const auto derivesFromAStore = [&](std::string name) {
        // With `class NoteFile : public NoteBase` and `class NoteBase : public NoteStore`,
        // NoteFile takes two steps to reach NoteStore. The bound is the number of classes, so
        // declarations that form a circle still end the loop.
        for (std::size_t depth = 0; depth < classes.size(); ++depth) {
            const auto found = classes.find(name);
            if (found == classes.end())
                return false;
            if (std::regex_match(found->second.first, storeName))
                return true;
            name = found->second.first;
        }
        return false;
    };
    std::map<std::string, std::string> stores;
    // A class that serves as a base is left out even if it derives from a store: in that example
    // NoteFile is listed and NoteBase is not.
    for (const auto& [name, declared] : classes)
        if (!bases.count(name) && derivesFromAStore(name))
            stores.emplace(name, declared.second);
    return stores;
}

std::vector<Violation> concreteStoreCasts(const std::string& root)
{
    const std::map<std::string, std::string> stores = concreteStoreClasses(root);
    static const std::regex cast(R"(\b(qobject_cast|dynamic_cast|static_cast)\s*<\s*(const\s+)?([A-Za-z0-9_:]+)\s*[*&])");
    std::vector<Violation> violations;
    for (const std::string& file : filesUnder(root, "", isSourceFile)) {
        if (castsAllowedIn(file))
            continue;
        std::ifstream in(fs::path(root) / file);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            for (std::sregex_iterator it(text.begin(), text.end(), cast), end; it != end; ++it) {
                std::string name = (*it)[3];
                // The table is keyed by bare class name, so `modules::NoteFile` is looked up as
                // `NoteFile`.
                if (const auto colons = name.rfind("::"); colons != std::string::npos)
                    name = name.substr(colons + 2);
                const auto store = stores.find(name);
                if (store == stores.end())
                    continue;
                violations.push_back({file, line, name,
                                      file + ":" + std::to_string(line) + " casts to " + name
                                          + ": outside App/Composition/ a concrete store (" + store->second
                                          + ") is reached through an interface."});
            }
        }
    }
    return violations;
}

} // namespace korvel::layering
