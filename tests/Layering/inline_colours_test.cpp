#include "tests/Layering/InlineColourRules.h"
#include "tests/Layering/FailureLines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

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
    const Case cases[] = {
        {"Modules/Notes/NotesRow.qml", "color: Qt.rgba(1, 1, 1, 0.08)", true},
        {"Meetings/Detail/Notes/NotesCard.qml", "border.color: enabled ? Qt.hsla(0.5, 0.2, 0.4, 1) : Tokens.separator", true},
        {"App/Rail/Panel.qml", "color: Qt .rgba (0, 0, 0, 0.3)", true},
        {"Settings/Pages/Page.qml", "color: \"#1e1e1e\"", true},
        {"Permissions/Card.qml", "color: hovered ? '#fff' : Tokens.cardFill", true},
        {"Updates/Badge.qml", "color: \"#80ffffff\"", true},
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
    for (const Case& c : cases) {
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "import QtQuick\n/* Qt.rgba(0, 0, 0, 1) in a comment\n   \"#000000\" */\nItem {\n    "
                                     << c.line << "\n}\n";
    }

    const auto violations = findInlineColours(root.string());
    for (const Case& c : cases) {
        const std::string expected = c.file + ":5 writes the colour ";
        const bool reported = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.message.rfind(expected, 0) == 0;
        });
        EXPECT_EQ(reported, c.isViolation) << expected << describe(violations);
    }
    EXPECT_EQ(violations.size(), 6u) << "only the line with the colour, never the comment" << describe(violations);
}
