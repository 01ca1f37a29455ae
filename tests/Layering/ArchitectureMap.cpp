/*
 * Compares the text of a Markdown map with the source tree it describes. sourceFolders reads
 * folders from disk and foldersMissingFromMap searches the raw text for them, while the checks on
 * paths and type names work on the spans that codeSpans cuts out. Type names are held against
 * declaredNames, a word scan of the sources rather than a parse. Paragraph lengths need only the
 * text. No result is kept between calls, so a check that reads the tree walks it again.
 */
#include "tests/Layering/ArchitectureMap.h"

#include "tests/Layering/LayeringRules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace korvel::layering {

namespace {

bool isMappedSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp" || extension == ".qml";
}

// Looks only at files directly in `folder`; one that holds nothing but subfolders gives false.
bool holdsSourcesOrBuild(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()
            && (isMappedSourceFile(entry.path()) || entry.path().filename() == "CMakeLists.txt"))
            return true;
    return false;
}

// The slash counts here, unlike in isIdentifierChar, so that names() can tell the start of a path
// from its middle. The cast is needed because std::isalnum is undefined for negative values other
// than EOF, and UTF-8 bytes are negative where char is signed.
bool continuesPath(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '/';
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Tries each occurrence in turn, since an early one may sit inside a longer path. In
// "Meetings/Store/" the folder "Store" fails because a slash precedes it, but "Meetings" succeeds,
// so naming a subfolder also names the folders above it.
bool names(const std::string& map, const std::string& folder)
{
    for (size_t at = map.find(folder); at != std::string::npos; at = map.find(folder, at + 1)) {
        const size_t end = at + folder.size();
        if (at > 0 && continuesPath(map[at - 1]))
            continue;
        if (end < map.size() && (map[end] == '/' || map[end] == '`'))
            return true;
    }
    return false;
}

std::vector<std::string> mapLines(const std::string& map)
{
    std::vector<std::string> lines;
    std::istringstream in(map);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool opensOrClosesFence(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    return first != std::string::npos && line.compare(first, 3, "```") == 0;
}

// The text between backticks on the lines outside fenced blocks.
std::vector<std::string> codeSpans(const std::string& map)
{
    std::vector<std::string> spans;
    bool fenced = false;
    for (const std::string& line : mapLines(map)) {
        if (opensOrClosesFence(line)) {
            fenced = !fenced;
            continue;
        }
        if (fenced)
            continue;
        // Pairs backticks from left to right within one line. The search resumes after the closing
        // one, so text between two spans is not taken for a span; an unpaired backtick ends the
        // line.
        for (size_t open = line.find('`'); open != std::string::npos;) {
            const size_t close = line.find('`', open + 1);
            if (close == std::string::npos)
                break;
            spans.push_back(line.substr(open + 1, close - open - 1));
            open = line.find('`', close + 1);
        }
    }
    return spans;
}

// Refuses by character first, then decides by shape: "Core/Json.h" passes for its slash and
// "KorvelApp.cpp" for its extension, while "std::string" fails on the colon. A bare ".h" is no
// path, because std::filesystem gives a name with only a leading dot no extension.
bool looksLikePath(const std::string& span)
{
    if (span.empty() || span.find_first_of(" <*{$()=,") != std::string::npos || span.find("…") != std::string::npos)
        return false;
    if (!std::all_of(span.begin(), span.end(), [](char c) { return isIdentifierChar(c) || c == '/' || c == '.' || c == '-' || c == '+'; }))
        return false;
    if (span.find('/') != std::string::npos)
        return span != "/";
    static const std::set<std::string> extensions{".h",   ".cpp",  ".qml", ".md",   ".txt", ".cmake", ".sh",
                                                  ".json", ".frag", ".vert", ".svg", ".pl",  ".py",    ".ini"};
    return extensions.count(fs::path(span).extension().string()) > 0;
}

// The first part of a type name, or empty when `span` is not one.
std::string typeNameHead(const std::string& span)
{
    if (span.empty() || !std::isupper(static_cast<unsigned char>(span.front())))
        return {};
    // An all-capitals name such as "MAX_SIZE" is not read as a type.
    if (std::none_of(span.begin(), span.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
        return {};
    for (size_t i = 0; i < span.size(); ++i) {
        if (isIdentifierChar(span[i]))
            continue;
        // A "::" needs an identifier character after it, so "Platform::" is refused. For
        // "Platform::Clock", `i` stops at 8, steps over both colons and goes on at 10; the result
        // is "Platform".
        if (span.compare(i, 2, "::") == 0 && i + 2 < span.size() && isIdentifierChar(span[i + 2])) {
            ++i;
            continue;
        }
        return {};
    }
    return span.substr(0, span.find("::"));
}

// The second capital is required so that a name like "Queue" still has to be declared in the tree.
bool isQtClass(const std::string& name)
{
    return name.size() > 1 && name[0] == 'Q' && std::isupper(static_cast<unsigned char>(name[1]));
}

template <typename Visit>
void forEachFile(const fs::path& root, Visit visit)
{
    for (const std::string& file : filesUnder(root.string(), "", [](const fs::path&) { return true; }))
        visit(root / file);
}

// The names that follow a declaring word in `text`: "class X", "enum class X", "using X",
// "#define X", "component X", "QML_NAMED_ELEMENT(X)".
void collectDeclarations(const std::string& text, std::set<std::string>& declared)
{
    static const std::set<std::string> declaring{"class",  "struct",  "enum",      "namespace",        "using",
                                                 "define", "concept", "component", "QML_NAMED_ELEMENT"};
    std::string previous;
    // Whatever stands between two words is skipped, which is how "QML_NAMED_ELEMENT(X)" yields X.
    // Comments and strings are scanned too, so "class of" in a comment adds "of".
    for (size_t i = 0; i < text.size();) {
        if (!isIdentifierChar(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && isIdentifierChar(text[i]))
            ++i;
        std::string word = text.substr(start, i - start);
        // In "enum class X", "class" is itself a declaring word, so it is not stored but becomes
        // `previous` for X.
        if (declaring.count(previous) && !declaring.count(word))
            declared.insert(word);
        // Every part of a nested namespace ("namespace korvel::MeetingSpeakerAssignment").
        const bool nested = previous == "namespace" && text.compare(i, 2, "::") == 0;
        // For "namespace korvel::layering", `previous` stays "namespace" after korvel, so layering
        // is stored as well.
        previous = nested ? previous : std::move(word);
    }
}

// Every name a source file under `root` declares, and every QML file's type; with
// `withTests` false, the files under tests/ are left out.
std::set<std::string> declaredNames(const std::string& root, bool withTests = true)
{
    std::set<std::string> declared;
    const fs::path tests = fs::path(root) / "tests";
    forEachFile(root, [&](const fs::path& file) {
        // The added slash keeps a sibling such as "tests-data/" from matching. Both paths start
        // from `root`, so their prefixes are spelled alike.
        if (!withTests && file.generic_string().rfind(tests.generic_string() + "/", 0) == 0)
            return;
        const std::string extension = file.extension().string();
        // A QML type takes its name from its file, so the word scan alone would not find it.
        if (extension == ".qml")
            declared.insert(file.stem().string());
        if (extension != ".h" && extension != ".cpp" && extension != ".qml")
            return;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        collectDeclarations(text.str(), declared);
    });
    return declared;
}

// UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "…" is three bytes long and
// counts as one.
size_t codePoints(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool standsAlone(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::string rest = line.substr(first);
    if (rest.rfind("- ", 0) == 0 || rest.rfind("* ", 0) == 0 || rest[0] == '|' || rest[0] == '#')
        return true;
    // For "12. Store", `digits` is 2 and ". " follows, so the line is a list item; "2024 was" has
    // no dot there and is plain text.
    const size_t digits = rest.find_first_not_of("0123456789");
    return digits > 0 && digits != std::string::npos && rest.compare(digits, 2, ". ") == 0;
}

} // namespace

std::vector<std::string> sourceFolders(const std::string& root)
{
    std::vector<std::string> folders;
    for (const fs::directory_entry& top : fs::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || isSkippedFolderName(name))
            continue;
        // A top folder is listed whether or not it holds sources; only deeper ones are asked.
        folders.push_back(name);
        if (name == "tests" || name == "bench")
            continue;
        for (auto it = fs::recursive_directory_iterator(top.path()); it != fs::recursive_directory_iterator(); ++it) {
            if (!it->is_directory())
                continue;
            // Passing over the entry alone would still let the iterator descend into it, so
            // recursion is turned off before the next increment.
            if (isSkippedFolderName(it->path().filename().string())) {
                it.disable_recursion_pending();
                continue;
            }
            // A folder without sources is left out but still entered, so its subfolders can be
            // listed.
            if (holdsSourcesOrBuild(it->path()))
                folders.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<std::string> foldersMissingFromMap(const std::string& map, const std::vector<std::string>& folders)
{
    std::vector<std::string> missing;
    for (const std::string& folder : folders)
        if (!names(map, folder))
            missing.push_back(folder);
    return missing;
}

std::vector<std::string> deadPathsInMap(const std::string& map, const std::string& root)
{
    std::set<std::string> fileNames;
    forEachFile(root, [&](const fs::path& file) { fileNames.insert(file.filename().string()); });
    std::set<std::string> dead;
    for (const std::string& span : codeSpans(map)) {
        if (!looksLikePath(span))
            continue;
        // With a slash, the span may name a folder as well as a file; without one, a file of that
        // name in any folder will do.
        const bool found = span.find('/') != std::string::npos ? fs::exists(fs::path(root) / span)
                                                                : fileNames.count(span) > 0;
        if (!found)
            dead.insert(span);
    }
    return {dead.begin(), dead.end()};
}

std::vector<std::string> undeclaredTypesInMap(const std::string& map, const std::string& root)
{
    const std::set<std::string> declared = declaredNames(root);
    std::set<std::string> undeclared;
    for (const std::string& span : codeSpans(map)) {
        const std::string head = typeNameHead(span);
        // Only the head is checked: "Platform::Clock" passes once Platform is declared, whatever
        // Clock is. The whole span is reported, so it can be found in the map.
        if (!head.empty() && !isQtClass(head) && !declared.count(head))
            undeclared.insert(span);
    }
    return {undeclared.begin(), undeclared.end()};
}

std::vector<std::string> paragraphsLongerThan(const std::string& map, std::size_t limit)
{
    // Lines are added to the last entry, and a break appends an empty one. Breaks in a row leave
    // empty entries behind, which have length 0 and so cannot exceed any limit.
    std::vector<std::string> paragraphs;
    bool fenced = false;
    for (const std::string& line : mapLines(map)) {
        if (opensOrClosesFence(line)) {
            fenced = !fenced;
            paragraphs.emplace_back();
            continue;
        }
        if (fenced || line.find_first_not_of(' ') == std::string::npos) {
            paragraphs.emplace_back();
            continue;
        }
        if (paragraphs.empty() || standsAlone(line))
            paragraphs.emplace_back();
        // Wrapped lines are joined by a space that counts towards the length: "abc" and "de" make
        // 6.
        if (!paragraphs.back().empty())
            paragraphs.back() += ' ';
        paragraphs.back() += line;
        // Closes the heading, so that text right below it is not counted with it. `line` has a
        // first character here, since blank lines have already gone on to the next round.
        if (line.front() == '#')
            paragraphs.emplace_back();
    }
    std::vector<std::string> tooLong;
    for (const std::string& paragraph : paragraphs) {
        const size_t length = codePoints(paragraph);
        if (length > limit)
            tooLong.push_back(paragraph.substr(0, 60) + "… (" + std::to_string(length) + " characters)");
    }
    return tooLong;
}

std::vector<std::string> dockTypesMissingFromMap(const std::string& map, const std::string& root)
{
    std::set<std::string> named;
    for (const std::string& span : codeSpans(map))
        named.insert(typeNameHead(span));
    std::vector<std::string> missing;
    for (const std::string& name : declaredNames(root, false)) {
        // "DockPanel" qualifies; "Docking" and "Dock" do not.
        const bool dock = name.size() > 4 && name.compare(0, 4, "Dock") == 0
                          && std::isupper(static_cast<unsigned char>(name[4]));
        if (dock && !named.count(name))
            missing.push_back(name);
    }
    return missing;
}

} // namespace korvel::layering
