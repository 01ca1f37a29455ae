/*
 * Checks that views take their colours, alphas and shades from the design tokens instead of
 * writing them in place. The real tree must give no violations. The other tests plant small QML
 * files in a temporary tree, run findInlineColours over it and compare the file and line of each
 * finding with what the case expects. Allowed lines are planted beside forbidden ones, so a rule
 * that grows too broad fails as surely as one that misses a colour.
 */
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/InlineColourRules.h"
#include "tests/Layering/PlantedFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace korvel::layering;
namespace fs = std::filesystem;

TEST(InlineColours, TheTreesViewsTakeTheirColoursFromTheTokens)
{
    const auto violations = findInlineColours(KORVEL_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(InlineColours, AColourWrittenIntoAViewIsReportedWithItsLine)
{
    struct Case {
        std::string file;
        std::string line;
        bool isViolation;
    };
    // What surrounds a literal decides the case: "black" is a colour when bound to fillColor but
    // not as an argument of setPreference, and "#12" has too few digits to be one. The last two
    // files write plain colours and are allowed because of their folders.
    const Case cases[] = {
        {"Modules/Notes/NotesRow.qml", "color: Qt.rgba(1, 1, 1, 0.08)", true},
        {"Meetings/Detail/Notes/NotesCard.qml", "border.color: enabled ? Qt.hsla(0.5, 0.2, 0.4, 1) : Tokens.separator", true},
        {"App/Rail/Panel.qml", "color: Qt .rgba (0, 0, 0, 0.3)", true},
        {"Settings/Pages/Page.qml", "color: \"#1e1e1e\"", true},
        {"Permissions/Card.qml", "color: hovered ? '#fff' : Tokens.cardFill", true},
        {"Updates/Badge.qml", "color: \"#80ffffff\"", true},
        {"Meetings/Playhead.qml", "color: enabled ? \"white\" : Tokens.dockSecondary", true},
        {"Settings/Well.qml", "property color color: 'black'", true},
        {"App/Rail/Mask.qml", "fillColor: \"black\"", true},
        {"Settings/Style.qml", "onActivated: controller.setPreference(\"surfaceStyle\", \"black\")", false},
        {"Modules/Notes/Clear.qml", "color: \"transparent\"", false},
        {"Onboarding/Guide.qml", "color: Tokens.withAlpha(root.accent, Tokens.accentPillAlpha)", false},
        {"Modules/Calendar/Row.qml", "color: Tokens.separator // was Qt.rgba(1, 1, 1, 0.08)", false},
        {"Modules/Media/Link.qml", "text: \"https://example.org/#top\"", false},
        {"Modules/Media/Anchor.qml", "text: \"#12\"", false},
        {"Rendering/Design/Tokens/Swatch.qml", "color: Qt.rgba(1, 1, 1, 0.08)", false},
        {"tools/ViewGallery/Sheet.qml", "color: \"#1d2330\"", false},
    };
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    for (const Case& c : cases)
        plant(root, c.file,
              "import QtQuick\n/* Qt.rgba(0, 0, 0, 1) in a comment\n   \"#000000\" */\nItem {\n    " + c.line + "\n}\n");

    const auto violations = findInlineColours(root.string());
    for (const Case& c : cases) {
        const std::string expected = c.file + ":5 writes the colour ";
        const bool reported = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.message.rfind(expected, 0) == 0;
        });
        EXPECT_EQ(reported, c.isViolation) << expected << describe(violations);
    }
    const auto violating = std::count_if(std::begin(cases), std::end(cases), [](const Case& c) { return c.isViolation; });
    // The loop above would not notice a second finding in the same file. Nine cases are
    // violations, so a report for the comment in even one file would make the total ten.
    EXPECT_EQ(violations.size(), std::size_t(violating)) << "only the line with the colour, never the comment"
                                                         << describe(violations);
}

namespace {

// `files` written under a fresh tree; the violations found there, as "file:line".
std::vector<std::string> reportedLines(const std::vector<std::pair<std::string, std::string>>& files,
                                       std::vector<Violation>* all = nullptr)
{
    QTemporaryDir tree;
    const fs::path root = tree.path().toStdString();
    for (const auto& [file, text] : files)
        plant(root, file, text);
    // The result holds copies of file names and line numbers, so it stays usable after the
    // temporary tree is removed at the end of the function. The order is the one findInlineColours
    // gives.
    const auto violations = findInlineColours(root.string());
    std::vector<std::string> lines;
    for (const Violation& v : violations)
        lines.push_back(v.file + ":" + std::to_string(v.line));
    // Callers that need the messages for their failure text pass a vector; the default null skips
    // the copy.
    if (all)
        *all = violations;
    return lines;
}

} // namespace

TEST(InlineColours, AnAlphaOrShadePickedByANumberIsReported)
{
    struct Case {
        std::string line;
        bool isViolation;
    };
    // The numbers 0 and 1 may pick between hidden and shown, so "row.isHovered ? 1 : 0" passes
    // while "enabled ? 1 : 0.45" fails for its 0.45. Qt.darker fails even without a factor, since
    // it then uses a default one. An index such as stops[2], a comparison with == and a number
    // inside a string are no alphas.
    const Case cases[] = {
        {"color: Tokens.withOpacity(root.accent, 0.1)", true},
        {"color: Tokens.withOpacity(control.accent, control.hovered ? 0.34 : Tokens.recordDiscAlpha)", true},
        {"color: Tokens.withOpacity(row.accent, 0.16 * selected.value)", true},
        {"color: Tokens.withAlpha(Tokens.dockText, .5)", true},
        {"color: Qt.alpha(Tokens.dockText, 5e-1)", true},
        {"color: Qt.rgba(Tokens.dockText.r, Tokens.dockText.g, Tokens.dockText.b, 0.5)", true},
        {"color: Qt.lighter(Tokens.dockSurface, 1.3)", true},
        {"color: Qt.darker(Tokens.dockSurface)", true},
        {"color: Tokens.mix(Tokens.dockSecondary, root.accent, 0.3)", true},
        {"color: Tokens.grey(0.52)", true},
        {"color: { const c = Tokens.dockText; c.a = 0.5; return c }", true},
        {"color: Tokens.withOpacity(root.accent,\n        0.2)", true},
        {"opacity: enabled ? 1 : 0.45", true},
        {"onPressed: label.opacity = 0.5", true},
        {"color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha)", false},
        {"color: Tokens.withOpacity(Tokens.subtleFill, row.isHovered ? 1 : 0)", false},
        {"color: Tokens.withOpacity(row.accent, Tokens.selectedFileAlpha * selected.value)", false},
        {"color: Tokens.mix(Tokens.dockSecondary, Tokens.withOpacity(root.accent, Tokens.x), level)", false},
        {"color: Tokens.grey(disc.stops[2])", false},
        {"text: \"withOpacity(root.accent, 0.5)\"", false},
        {"visible: c.a == 0.5", false},
        {"opacity: enabled ? 1 : Tokens.disabledControlOpacity", false},
        {"Behavior on opacity { NumberAnimation { duration: 120 } }", false},
    };
    std::vector<std::pair<std::string, std::string>> files;
    // The index names the file, so case 3 becomes Modules/Case3.qml and a finding can be traced
    // back to its line of the table.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        files.emplace_back("Modules/Case" + std::to_string(i) + ".qml",
                           "import QtQuick\nItem {\n    " + cases[i].line + "\n}\n");
    // This file breaks the rule but lies in the tokens' own folder, so it must add nothing to the
    // total checked at the end.
    files.emplace_back("Rendering/Design/Tokens/Swatch.qml", "import QtQuick\nItem {\n    color: Qt.darker(\"red\", 1.2)\n}\n");

    std::vector<Violation> violations;
    const std::vector<std::string> reported = reportedLines(files, &violations);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string expected = "Modules/Case" + std::to_string(i) + ".qml:3";
        const bool found = std::find(reported.begin(), reported.end(), expected) != reported.end();
        EXPECT_EQ(found, cases[i].isViolation) << cases[i].line << describe(violations);
    }
    // One finding for each of the 14 cases marked true. A case added to the table as a violation
    // has to raise this number too.
    EXPECT_EQ(violations.size(), 14u) << describe(violations);
}

TEST(InlineColours, OnlyCommentsAreSkippedNotTheCodeAfterACommentMarkInAString)
{
    // Each file's colour is on its last line, after something that looks like a comment mark.
    const std::vector<std::pair<std::string, std::string>> files{
        {"Modules/A.qml", "Item {\n    property string filter: \"~/Pictures/*.png\"\n    color: \"#1e1e1e\"\n}\n"},
        {"Modules/B.qml", "Item {\n    property string link: `https://example.org`; color: \"#fff\"\n}\n"},
        {"Modules/C.qml", "Item {\n    color: Tokens.separator // the old one was /* a shade\n    border.color: Qt.rgba(1, 1, 1, 0.2)\n}\n"},
        {"Modules/D.qml", "Item {\n    property string quote: '\"' // \"\n    color: Tokens.withOpacity(root.accent, 0.3)\n}\n"},
        {"Modules/E.qml", "Item {\n    /* a comment's \"string\n       \"#000\" */ color: \"#abc\"\n}\n"},
        {"Modules/F.qml", "Item {\n    // color: \"#abc\"\n    /* color: Tokens.withOpacity(root.accent, 0.3) */\n}\n"},
    };
    const std::vector<std::string> reported = reportedLines(files);
    // The whole list is compared, so an extra finding, such as one for the "#000" in E's comment
    // or for F, fails the test as well.
    EXPECT_EQ(reported, (std::vector<std::string>{"Modules/A.qml:3", "Modules/B.qml:2", "Modules/C.qml:3",
                                                  "Modules/D.qml:3", "Modules/E.qml:3"}));
}
