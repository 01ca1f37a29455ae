/*
 * Checks that neither the project's folders, through their includes, nor its CMake targets,
 * through their links, depend on one another in a ring. Both graph readers feed the same
 * findCycles, whose strings are compared whole. The real tree must give none, while a hand-made
 * graph and small trees in temporary folders show that a cycle would be noticed.
 */
#include "tests/Layering/DependencyGraphs.h"
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {


} // namespace

TEST(DependencyCycles, TheSourceFoldersAndTheLinkGraphHaveNone)
{
    const auto folderCycles = findCycles(folderIncludeGraph(KORVEL_SOURCE_DIR));
    EXPECT_TRUE(folderCycles.empty()) << lines(folderCycles);
    const DependencyGraph links = cmakeLinkGraph(KORVEL_SOURCE_DIR);
    // An empty graph has no cycles either, so a reader that found no targets would let the check
    // below pass. Finding a known target rules that out.
    ASSERT_TRUE(links.count("korvel_rendering_design")) << "the link graph is read";
    const auto linkCycles = findCycles(links);
    EXPECT_TRUE(linkCycles.empty()) << lines(linkCycles);
}

TEST(DependencyCycles, EachGroupOfMutualDependenciesIsNamedByItsShortestCycle)
{
    // a, b and c all reach one another, but a → b → a is expected rather than the longer a → b → c
    // → a. x leads to y, yet nothing leads back to x, so it belongs to no group.
    const DependencyGraph graph{
        {"a", {"b", "x"}}, {"b", {"c", "a"}}, {"c", {"a"}}, {"x", {"x", "y"}}, {"y", {"z"}}, {"z", {"y"}},
    };
    EXPECT_EQ(findCycles(graph), (std::vector<std::string>{"a → b → a", "y → z → y"}));
    // A node that depends only on itself, like d, does not count as a cycle.
    EXPECT_TRUE(findCycles({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}, {"d", {"d"}}}).empty());
}

TEST(DependencyCycles, APlantedFolderCycleIsFound)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    plant(root, "Modules/Calendar/CalendarStore.h", "#include \"Rendering/Design/Tokens.h\"\n#include <QString>\n");
    plant(root, "Rendering/Design/Tokens.h", "#include \"Core/Clock.h\"\n#include \"Rendering/Design/Glyph.h\"\n");
    // No Glyphs.h is planted, so the folder this edge leads to has to come from the included path
    // alone.
    plant(root, "Rendering/Design/Glyph.cpp", "#include \"App/Rail/Activity/Glyphs.h\"\n");
    plant(root, "App/Rail/Activity/Glyphs.cpp", "  #  include \"Modules/Calendar/CalendarStore.h\"\n");
    plant(root, "Core/Clock.h", "#include <chrono>\n");
    plant(root, "tests/Core/clock_test.cpp", "#include \"Modules/Calendar/CalendarStore.h\"\n");

    EXPECT_EQ(findCycles(folderIncludeGraph(root.string())),
              (std::vector<std::string>{"App/Rail/Activity → Modules/Calendar → Rendering/Design → App/Rail/Activity"}));
}

TEST(DependencyCycles, APlantedLinkCycleIsFound)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const fs::path root = tree.path().toStdString();
    // If the name after # were read as a link, calendar would also lead to korvel_app_rail and
    // from there, through the plugin, back to itself.
    plant(root, "Modules/Calendar/CMakeLists.txt",
          "korvel_library(korvel_modules_calendar\n"
          "  PUBLIC korvel_core Qt6::Core # korvel_app_rail is named only in this comment\n"
          "  PRIVATE korvel_rendering_design)\n"
          "korvel_qml_module(korvel_modules_calendar URI Korvel.Modules.Calendar)\n");
    plant(root, "Rendering/Design/CMakeLists.txt", "korvel_library(korvel_rendering_design PUBLIC korvel_core)\n"
                                                   "target_link_libraries(korvel_rendering_design PRIVATE\n"
                                                   "                      korvel_app_rail_activity)\n");
    plant(root, "App/Rail/Activity/CMakeLists.txt",
          "korvel_library(korvel_app_rail_activity PUBLIC korvel_modules_calendar)\n");
    plant(root, "App/Rail/CMakeLists.txt", "korvel_library(korvel_app_rail PRIVATE korvel_modules_calendarplugin)\n");
    plant(root, "Core/CMakeLists.txt", "korvel_library(korvel_core PUBLIC Qt6::Core)\n");

    const DependencyGraph links = cmakeLinkGraph(root.string());
    // No planted file declares a target of this name; Calendar only calls korvel_qml_module. The
    // edge from plugin to module must still be there, or a cycle that runs through a plugin would
    // go unnoticed.
    EXPECT_EQ(links.at("korvel_modules_calendarplugin"), std::set<std::string>{"korvel_modules_calendar"});
    EXPECT_EQ(findCycles(links), (std::vector<std::string>{
                                     "korvel_app_rail_activity → korvel_modules_calendar → korvel_rendering_design "
                                     "→ korvel_app_rail_activity"}));

    // The new text drops the target_link_libraries call and with it the edge from design to
    // activity, which opens the ring; the other links stay as they were.
    plant(root, "Rendering/Design/CMakeLists.txt", "korvel_library(korvel_rendering_design PUBLIC korvel_core)\n");
    EXPECT_TRUE(findCycles(cmakeLinkGraph(root.string())).empty());
}
