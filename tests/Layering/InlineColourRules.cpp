#include "tests/Layering/InlineColourRules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace korvel::layering {

namespace fs = std::filesystem;

namespace {

// A file's text in two readings of the same length and lines: `code` with its comments
// blanked, and `bare` with its string contents blanked too (the quotes stay).
struct Readings {
    std::string code;
    std::string bare;
};

// One pass over the text, so a "//" or "/*" inside a string is no comment and a quote
// inside a comment opens no string. Strings are '…', "…" and `…`; only `…` spans lines.
Readings readingsOf(const std::string& text)
{
    enum class State { code, lineComment, blockComment, string };
    Readings r{text, text};
    State state = State::code;
    char quote = 0;
    const auto blank = [&r](std::size_t i, bool inCode) {
        if (r.bare[i] == '\n')
            return;
        r.bare[i] = ' ';
        if (!inCode)
            r.code[i] = ' ';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (state) {
        case State::code:
            if (c == '/' && next == '/') {
                state = State::lineComment;
                blank(i, false);
            } else if (c == '/' && next == '*') {
                state = State::blockComment;
                blank(i, false);
                blank(++i, false);
            } else if (c == '"' || c == '\'' || c == '`') {
                state = State::string;
                quote = c;
            }
            break;
        case State::lineComment:
            if (c == '\n')
                state = State::code;
            else
                blank(i, false);
            break;
        case State::blockComment:
            if (c == '*' && next == '/') {
                state = State::code;
                blank(i, false);
                blank(++i, false);
            } else {
                blank(i, false);
            }
            break;
        case State::string:
            if (c == '\\' && next != '\0' && next != '\n') {
                blank(i, true);
                blank(++i, true);
            } else if (c == quote || (c == '\n' && quote != '`')) {
                state = State::code;
            } else {
                blank(i, true);
            }
            break;
        }
    }
    return r;
}

int lineAt(const std::string& text, std::size_t offset)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(offset), '\n'));
}

// The top-level arguments of the call whose "(" is at `open`, as text.
std::vector<std::string> argumentsAt(const std::string& bare, std::size_t open)
{
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = open; i < bare.size(); ++i) {
        const char c = bare[i];
        if (c == '(' || c == '[' || c == '{') {
            if (depth++ == 0)
                continue;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1) {
            arguments.emplace_back();
            continue;
        }
        arguments.back() += c;
    }
    if (arguments.size() == 1 && arguments.front().find_first_not_of(" \t\n") == std::string::npos)
        arguments.clear();
    return arguments;
}

// The first number written in `expression` that picks a shade: any but 0 and 1 (fully
// transparent or as the colour is), outside an index ("stops[2]"). Empty when there is none.
std::string literalShade(const std::string& expression)
{
    static const std::regex number(R"((^|[^\w.$\]])(0[xX][0-9A-Fa-f]+|(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    std::string outsideIndexes;
    int brackets = 0;
    for (const char c : expression) {
        brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
        outsideIndexes += brackets > 0 && c != '[' ? ' ' : c;
    }
    for (auto it = std::sregex_iterator(outsideIndexes.begin(), outsideIndexes.end(), number);
         it != std::sregex_iterator(); ++it) {
        const std::string literal = (*it)[2].str();
        const double value = literal.size() > 1 && (literal[1] == 'x' || literal[1] == 'X')
                                 ? double(std::stoull(literal, nullptr, 16))
                                 : std::stod(literal);
        if (value != 0.0 && value != 1.0)
            return literal;
    }
    return {};
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// A call whose argument `argument` sets an alpha or a shade of a given colour.
struct ShadeCall {
    std::regex name;           // up to and with the "("
    std::size_t argument;      // 0-based
    bool missingPicksDefault;  // left out, the call still picks a shade of its own
};

const std::vector<ShadeCall>& shadeCalls()
{
    static const std::vector<ShadeCall> calls{
        {std::regex(R"(\b(withOpacity|withAlpha)\s*\()"), 1, false},
        {std::regex(R"(\bQt\s*\.\s*(alpha)\s*\()"), 1, false},
        {std::regex(R"(\bQt\s*\.\s*(lighter|darker)\s*\()"), 1, true},
        {std::regex(R"(\bTokens\s*\.\s*(mix)\s*\()"), 2, false},
        {std::regex(R"(\bTokens\s*\.\s*(grey)\s*\()"), 0, false},
    };
    return calls;
}

const std::string kTokensAdvice = "Tokens in Rendering/Design/Tokens), adding one named for its role.";

void findLiteralShades(const std::string& file, const std::string& bare, std::vector<Violation>& violations)
{
    for (const ShadeCall& call : shadeCalls()) {
        for (auto it = std::sregex_iterator(bare.begin(), bare.end(), call.name); it != std::sregex_iterator(); ++it) {
            const std::size_t open = std::size_t(it->position() + it->length() - 1);
            const std::vector<std::string> arguments = argumentsAt(bare, open);
            const std::string function = (*it)[1].str();
            std::string literal;
            if (call.argument < arguments.size())
                literal = literalShade(arguments[call.argument]);
            else if (call.missingPicksDefault)
                literal = "of its default";
            if (literal.empty())
                continue;
            const int line = lineAt(bare, std::size_t(it->position()));
            violations.push_back({file, line, trimmed(it->str()),
                                  file + ":" + std::to_string(line) + " picks an alpha or shade by the literal " + literal
                                      + " in " + function + "(): a view takes its alphas from the design tokens ("
                                      + kTokensAdvice});
        }
    }
    // A colour's alpha set on a copy of it (`c.a = 0.5`), or an item's opacity bound or set.
    static const std::regex alphaAssignment(
        R"((?:\.\s*(a|hslAlpha|hsvAlpha)\s*=(?!=)|\b(opacity)\s*(?::|=(?!=)))([^;\n}]*))");
    for (auto it = std::sregex_iterator(bare.begin(), bare.end(), alphaAssignment); it != std::sregex_iterator(); ++it) {
        const std::string literal = literalShade((*it)[3].str());
        if (literal.empty())
            continue;
        const std::string property = (*it)[1].matched ? "." + (*it)[1].str() : (*it)[2].str();
        const int line = lineAt(bare, std::size_t(it->position()));
        violations.push_back({file, line, trimmed(it->str()),
                              file + ":" + std::to_string(line) + " picks an alpha by the literal " + literal + " for "
                                  + property + ": a view takes its alphas from the design tokens (" + kTokensAdvice});
    }
}

void findColours(const std::string& file, const Readings& readings, std::vector<Violation>& violations)
{
    // Calls on the bare reading, so their names inside a string are text; colour strings on
    // the code reading, where strings keep their contents.
    static const std::regex call(R"(\bQt\s*\.\s*(rgba|hsla|hsva)\s*\()");
    static const std::regex hexString(
        R"(["'`]#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8}|[0-9A-Fa-f]{9}|[0-9A-Fa-f]{12})["'`])");
    const auto report = [&](const std::string& text, const std::regex& pattern) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
            const int line = lineAt(text, std::size_t(it->position()));
            violations.push_back({file, line, it->str(),
                                  file + ":" + std::to_string(line) + " writes the colour " + it->str()
                                      + ": a view takes its colours from the design tokens (" + kTokensAdvice});
        }
    };
    // A colour name given to a colour property ("transparent", which hides, is no colour).
    static const std::regex namedColour(
        R"((\bproperty\s+color\s+\w+|[\w.]*[cC]olor)\s*:[^\n]*?["'](white|black|red|green|blue|yellow|gr[ae]y|orange|)"
        R"(purple|pink|cyan|magenta|silver|gold|navy|teal|maroon|olive|lime|aqua|fuchsia|brown)["'])");
    report(readings.bare, call);
    report(readings.code, hexString);
    report(readings.code, namedColour);
}

} // namespace

std::vector<Violation> findInlineColours(const std::string& root)
{
    const std::vector<std::string> files = qmlFilesIn(root, projectFolders());

    std::vector<Violation> violations;
    for (const std::string& file : files) {
        if (file.rfind("Rendering/Design/", 0) == 0)
            continue;
        std::ifstream in(fs::path(root) / file);
        std::stringstream text;
        text << in.rdbuf();
        const Readings readings = readingsOf(text.str());
        std::vector<Violation> found;
        findColours(file, readings, found);
        findLiteralShades(file, readings.bare, found);
        // One report a line: its colour, else its first literal alpha.
        std::stable_sort(found.begin(), found.end(), [](const Violation& a, const Violation& b) { return a.line < b.line; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Violation& a, const Violation& b) { return a.line == b.line; }),
                    found.end());
        violations.insert(violations.end(), found.begin(), found.end());
    }
    return violations;
}

} // namespace korvel::layering
