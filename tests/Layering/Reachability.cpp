/*
 * Reads the application's source files as text and looks for pieces that nothing in the
 * application uses. readFiles loads each file once, strips its comments and collects its
 * identifiers, and both searches work on those records. unreachableViews starts from the views
 * that C++ names and follows type names from view to view. classesOnlyTestsUse takes the derived
 * classes declared in headers and asks of every application file whether it needs an object of the
 * class, with a stricter question for the class's own files. The matching is textual, so it goes
 * by names and not by scopes.
 */
#include "tests/Layering/Reachability.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_set>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

// A top folder missing here is not checked, and its files do not count as users either: a view
// that only its code names would be reported as unreachable.
const std::vector<std::string> kApplicationFolders{"App",       "Core",     "Platform",  "Rendering", "Storage",
                                                   "Meetings",  "Modules",  "Reminders", "Settings",  "Onboarding",
                                                   "Permissions", "Updates", "Shared", "MediaBridge"};

struct SourceFile {
    std::string path; // relative to the root
    std::string stem; // the path without its extension
    std::string extension;
    std::string code; // without comments; strings kept
    // Identifiers that do not follow a '.', so `Name` in `Name {}` but not in `item.Name`.
    std::unordered_set<std::string> names;
};

// The text without // and /* */ comments, leaving string and character literals alone.
std::string withoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A literal is copied whole so that `//` inside a string, as in a URL, does not start a
        // comment. A backslash skips the next character, so `\"` does not end the string. An
        // unclosed quote ends at the line break, which keeps a lone apostrophe from swallowing the
        // rest of the file.
        if (c == '"' || c == '\'' || c == '`') {
            const size_t start = i;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i)
                if (text[i] == '\\')
                    ++i;
            // A backslash as the last character moves `i` past the end of the text, hence the min.
            out.append(text, start, std::min(i + 1, text.size()) - start);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            // The loop stops on the line break and the outer ++i steps over it, so it is put back
            // here; usesObjectsOf needs the line starts to recognise an include.
            out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            // `end + 1` is the closing slash, which the outer ++i then passes. A comment that is
            // never closed runs to the end of the text.
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The cast is needed because isalpha and isalnum are undefined for a negative char, which a byte
// of a UTF-8 letter can be.
bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::unordered_set<std::string> namesIn(const std::string& code)
{
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < code.size();) {
        // A name starts only where no name character stands before it, so `2abc` yields nothing
        // rather than `abc`.
        if (!isNameStart(code[i]) || (i > 0 && isNamePart(code[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < code.size() && isNamePart(code[end]))
            ++end;
        if (i == 0 || code[i - 1] != '.')
            names.insert(code.substr(i, end - i));
        i = end;
    }
    return names;
}

std::vector<SourceFile> readFiles(const std::string& root, const std::vector<std::string>& folders,
                                  const std::vector<std::string>& extensions)
{
    const auto wanted = [&](const fs::path& path) {
        return std::find(extensions.begin(), extensions.end(), path.extension().string()) != extensions.end();
    };
    std::vector<SourceFile> files;
    for (const std::string& folder : folders)
        for (const std::string& path : filesUnder(root, folder, wanted)) {
            std::ifstream in(fs::path(root) / path);
            std::stringstream text;
            text << in.rdbuf();
            SourceFile file;
            file.path = path;
            file.extension = fs::path(path).extension().string();
            // A header and its source in the same folder get the same stem, `Core/Clock` for
            // Core/Clock.h and Core/Clock.cpp; classesOnlyTestsUse knows a class's own files by
            // it.
            file.stem = file.path.substr(0, file.path.size() - file.extension.size());
            file.code = withoutComments(text.str());
            file.names = namesIn(file.code);
            files.push_back(std::move(file));
        }
    // Sorted across all folders, so the results come out in path order whatever the order of the
    // folder list.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::string fileName(const std::string& path) { return fs::path(path).stem().string(); }

// Whether a header's own files construct or hold the class: `make_unique<X`, `new X`, or a
// variable or member of type X (`X m_x;`, or a container of them: `Models<K, X> m_x;`), not
// merely its declaration and definitions.
bool ownFilesHold(const std::string& code, const std::string& name)
{
    for (const std::string& construction : {"make_unique<" + name, "make_shared<" + name, "new " + name}) {
        const size_t at = code.find(construction);
        // `new Store` must not match inside `new StoreView`. At the end of the text the index
        // equals size(), where a std::string gives the null character, which is no part of a name.
        if (at != std::string::npos && !isNamePart(code[at + construction.size()]))
            return true;
    }
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        if ((at > 0 && isNamePart(code[at - 1])) || isNamePart(code[at + name.size()]))
            continue;
        // After the class name come closing brackets and spaces, then another name, then `;` or
        // `{`. In `Models<K, X> m_x;` the scan passes `>`, reads `m_x` and meets `;`: held.
        // `X::run(`, `X* m_x;` and `class X;` fail because no name follows, and `class X final :
        // public Y` because `final` is followed by a colon.
        size_t i = at + name.size();
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        while (i < code.size() && (code[i] == '>' || std::isspace(static_cast<unsigned char>(code[i]))))
            ++i;
        if (i >= code.size() || !isNameStart(code[i]))
            continue;
        while (i < code.size() && isNamePart(code[i]))
            ++i;
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        if (i < code.size() && (code[i] == ';' || code[i] == '{'))
            return true;
    }
    return false;
}

// Whether a class of `code` derives from `name` (`: public Name`), which makes an interface used.
bool derivedFrom(const std::string& code, const std::string& name)
{
    // The access word is required, and namespaces before the name are passed over, as in `public
    // korvel::Clock`. The name goes into the pattern unescaped, which works because the caller's
    // names consist of word characters.
    const std::regex base(R"((?:public|protected|private)\s+(?:virtual\s+)?(?:\w+::)*)" + name + R"(\b)");
    return std::regex_search(code, base);
}

// Whether `code` uses the class `name` in a way that needs an object of it: anything but a
// forward declaration, an include, or a pointer or reference to it (`X*`, `const X&`,
// `unique_ptr<X>`), which a file can name while only tests make the object.
bool usesObjectsOf(const std::string& code, const std::string& name)
{
    auto skipSpace = [&](size_t i) {
        while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])))
            ++i;
        return i;
    };
    // Whether the text before `end`, trailing spaces aside, ends with `word` as a whole word, so
    // that `subclass X;` is not taken for `class X;`.
    auto endsWith = [&](size_t end, const std::string& word) {
        size_t i = end;
        while (i > 0 && std::isspace(static_cast<unsigned char>(code[i - 1])))
            --i;
        return i >= word.size() && code.compare(i - word.size(), word.size(), word) == 0
            && (i == word.size() || !isNamePart(code[i - word.size() - 1]));
    };
    for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1)) {
        const size_t end = at + name.size();
        const bool partOfAnotherName = at > 0 && (isNamePart(code[at - 1]) || code[at - 1] == '.');
        if (partOfAnotherName || (end < code.size() && isNamePart(code[end])))
            continue;
        const size_t lineStart = code.rfind('\n', at) == std::string::npos ? 0 : code.rfind('\n', at) + 1;
        // The file name in `#include "Core/X.h"` would otherwise read as a use of X.
        if (code.compare(skipSpace(lineStart), 8, "#include") == 0)
            continue;
        size_t next = skipSpace(end);
        if ((endsWith(at, "class") || endsWith(at, "struct")) && next < code.size() && code[next] == ';')
            continue;
        // Steps over a const written after the type, so that `X const&` is still seen as a
        // reference; the check of the following character keeps `constexpr` out.
        if (code.compare(next, 5, "const") == 0 && next + 5 < code.size() && !isNamePart(code[next + 5]))
            next = skipSpace(next + 5);
        if (next < code.size() && (code[next] == '*' || code[next] == '&'))
            continue;
        // Just the smart pointer types are passed over. `make_unique<X>` ends in a different word
        // and falls through to the return below, since it constructs an X.
        if (next < code.size() && code[next] == '>'
            && (endsWith(at, "unique_ptr<") || endsWith(at, "shared_ptr<") || endsWith(at, "weak_ptr<")
                || endsWith(at, "QPointer<")))
            continue;
        return true;
    }
    return false;
}

} // namespace

std::vector<std::string> unreachableViews(const std::string& root, const std::map<std::string, std::string>& allowed)
{
    const std::vector<SourceFile> views = readFiles(root, kApplicationFolders, {".qml"});
    const std::vector<SourceFile> code = readFiles(root, kApplicationFolders, {".h", ".cpp"});
    std::vector<const SourceFile*> pending;
    std::set<std::string> reached;
    for (const SourceFile& view : views) {
        const std::string name = fileName(view.path);
        // The C++ files supply the starting views: a string ending in the file name, a path with
        // the name after a slash, or the view constant.
        const bool named = std::any_of(code.begin(), code.end(), [&](const SourceFile& file) {
            return file.code.find(name + ".qml\"") != std::string::npos
                || file.code.find("/" + name + ".qml") != std::string::npos
                || file.code.find("views::" + name) != std::string::npos;
        });
        if (named && reached.insert(view.path).second)
            pending.push_back(&view);
    }
    // Follows uses until no new view turns up: if C++ names Main.qml, Main holds `Rail {}` and
    // Rail holds `Card {}`, all three are reached. Two views that use just each other stay
    // unreached. Each view enters `pending` at most once, because it is put in `reached` at the
    // same moment, so a cycle ends.
    while (!pending.empty()) {
        const SourceFile* from = pending.back();
        pending.pop_back();
        for (const SourceFile& view : views) {
            if (!reached.count(view.path) && from->names.count(fileName(view.path))) {
                reached.insert(view.path);
                pending.push_back(&view);
            }
        }
    }
    std::vector<std::string> unreachable;
    // `allowed` silences the report but does not make a view a starting point: the views that an
    // allowed view alone uses are still listed and need entries of their own.
    for (const SourceFile& view : views)
        if (!reached.count(view.path) && !allowed.count(view.path))
            unreachable.push_back(view.path);
    return unreachable;
}

std::vector<std::string> classesOnlyTestsUse(const std::string& root, const std::map<std::string, std::string>& allowed)
{
    const std::vector<SourceFile> application = readFiles(root, kApplicationFolders, {".h", ".cpp", ".qml"});
    const std::vector<SourceFile> tests = readFiles(root, {"tests"}, {".h", ".cpp", ".qml"});
    // `class X final : public Y`, `struct X : protected A, public B`, over as many lines as it takes.
    static const std::regex declaration(
        R"(\b(?:class|struct)\s+(?:[A-Z][A-Z0-9_]+\s+)?(\w+)(?:\s+final)?\s*:(?!:)\s*)"
        R"((?:virtual\s+)?(?:public|protected|private)\b)");
    std::vector<std::string> found;
    for (const SourceFile& header : application) {
        if (header.extension != ".h")
            continue;
        // The capture is the class name, past an upper-case macro: `class SOME_MACRO Foo final :
        // public Bar` gives Foo. A class without a base, or without an access word before it, is
        // not examined.
        for (std::sregex_iterator match(header.code.begin(), header.code.end(), declaration), end; match != end;
             ++match) {
            const std::string name = (*match)[1];
            if (allowed.count(name))
                continue;
            const bool used = std::any_of(application.begin(), application.end(), [&](const SourceFile& file) {
                if (file.extension == ".qml")
                    return file.names.count(name) > 0;
                // Asked before the stem is compared, so a class derived within the same header
                // also counts as a use.
                if (file.names.count(name) > 0 && derivedFrom(file.code, name))
                    return true;
                // The class's own header and source name it in its declaration and in definitions
                // such as `X::X(`, which usesObjectsOf would take for uses; they go to
                // ownFilesHold instead.
                if (file.stem != header.stem)
                    return file.names.count(name) > 0 && usesObjectsOf(file.code, name);
                return ownFilesHold(file.code, name);
            });
            const bool tested = std::any_of(tests.begin(), tests.end(),
                                            [&](const SourceFile& file) { return file.names.count(name) > 0; });
            // A class that neither the application nor the tests use is not reported here.
            if (!used && tested)
                found.push_back(header.path + ": " + name);
        }
    }
    return found;
}

const std::map<std::string, std::string>& galleryOnlyViews()
{
    // Empty, so it excuses no view. unreachableViews looks entries up by path relative to the
    // root, not by type name.
    static const std::map<std::string, std::string> views{};
    return views;
}

const std::map<std::string, std::string>& testOnlyClasses()
{
    // The keys are bare class names. classesOnlyTestsUse does not read the reasons; they are for
    // the reader.
    static const std::map<std::string, std::string> classes{
        {"ManualClock", "the clock beside its interface in Core that every time rule is tested with"},
        {"ManualScheduler", "the scheduler beside its interface in Core that every timer rule is tested with"},
        {"ManualHostClock", "the monotonic clock's counterpart of ManualClock, beside its interface"},
    };
    return classes;
}

} // namespace korvel::layering
