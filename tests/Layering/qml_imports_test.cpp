/*
 * Checks that QML views import only modules their folder may depend on. One test runs
 * findQmlImportViolations over the real tree and expects nothing; the other plants one view per
 * case and compares the findings with a table of allowed and forbidden imports.
 */
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"
#include "tests/Layering/QmlImportRules.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

TEST(QmlImports, TheTreesViewsImportOnlyDownward)
{
    const auto violations = findQmlImportViolations(KORVEL_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

TEST(QmlImports, AnImportOfAHigherFloorIsReportedWithItsLine)
{
    struct Case {
        std::string file;
        std::string module;
        bool isViolation;
    };
    // Being on a lower floor is not the only rule shown here: Settings and Updates may not import
    // each other in either direction, while a folder may import its own modules, as SpeechPage.qml
    // does.
    const Case cases[] = {
        {"Meetings/Search/Views/SearchRow.qml", "Korvel.Settings", true},
        {"Rendering/Design/Badge.qml", "Korvel.Modules.Calendar", true},
        {"Modules/Notes/NotesView.qml", "Korvel.App.Rail", true},
        {"App/Shell/WindowView.qml", "Korvel.Settings.Pages", false},
        {"Modules/Notes/NotesRow.qml", "Korvel.Meetings.Detail", false},
        {"Meetings/Detail/DetailView.qml", "Korvel.Rendering.Design", false},
        {"App/Rail/PanelView.qml", "Korvel.Meetings.Library", false},
        {"Settings/Pages/AboutPage.qml", "Korvel.Updates", true},
        {"Updates/UpdatesPage.qml", "Korvel.Settings", true},
        {"Onboarding/ToolCard.qml", "Korvel.Settings.Pages", true},
        {"Permissions/HintView.qml", "Korvel.Onboarding", true},
        {"Settings/Pages/SpeechPage.qml", "Korvel.Settings.Korvlets", false},
        {"Updates/WhatsNew/WhatsNewView.qml", "Korvel.Updates", false},
        {"Updates/UpdatePrompt.qml", "Korvel.Rendering.Design", false},
        {"Onboarding/GuideView.qml", "Korvel.App.Rail", true},
        {"Settings/Pages/RailPage.qml", "Korvel.App.Rail", true},
    };
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    for (const Case& c : cases)
        plant(root, c.file, "import QtQuick\nimport " + c.module + "\n\nItem {}\n");

    const auto violations = findQmlImportViolations(root.string());
    for (const Case& c : cases) {
        // The planted import is on the second line, hence the 2. The colon after the module ends
        // the name, so a report about Korvel.Settings.Pages cannot pass for one about
        // Korvel.Settings.
        const std::string expected = c.file + ":2 imports " + c.module + ": ";
        // Finding the text at position 0 makes this a prefix test; the explanation after the colon
        // may change freely.
        const bool reported = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.message.rfind(expected, 0) == 0;
        });
        EXPECT_EQ(reported, c.isViolation) << expected << describe(violations);
    }
}
