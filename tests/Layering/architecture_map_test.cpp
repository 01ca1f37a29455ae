#include "tests/Layering/ArchitectureMap.h"
#include "tests/Layering/FailureLines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}


} // namespace

TEST(ArchitectureMap, NamesEveryFolderOfTheTree)
{
    const std::string map = readFile(fs::path(KORVEL_SOURCE_DIR) / "ARCHITECTURE.md");
    ASSERT_FALSE(map.empty());
    const auto missing = foldersMissingFromMap(map, sourceFolders(KORVEL_SOURCE_DIR));
    EXPECT_TRUE(missing.empty()) << "ARCHITECTURE.md does not name:" << lines(missing);
}

TEST(ArchitectureMap, AFolderWithSourcesThatTheMapLeavesOutIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    for (const char* file : {
             "App/KorvelApp.cpp",
             "Meetings/Store/MeetingStore.h",
             "Meetings/Search/Views/MeetingSearchView.qml", // Meetings/Search holds no source itself
             "Meetings/Planted/Planted.h",                  // planted: the map leaves it out
             "Meetings/Shelf/Shelf.h",                      // named only as the start of a longer name
             "Meetings/Legacy/Old.cpp",                     // named only inside a longer path
             "Resources/Symbols/mic.svg",                   // no sources below the top folder
             "tests/Meetings/Store/store_test.cpp",         // tests/ mirrors the tree
             "build-tests/Meetings/moc_Store.cpp",          // build folders are skipped
         }) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "\n";
    }
    const std::string map = "App/ holds the entry point; `Meetings/Store/` the store, `Meetings/Search/Views/` the "
                            "search views, `Meetings/Shelves/` the shelves; the icons are in Resources/ and the tests in `tests/`; "
                            "Old/Meetings/Legacy/ was removed.\n";

    EXPECT_EQ(foldersMissingFromMap(map, sourceFolders(root.string())),
              (std::vector<std::string>{"Meetings/Legacy", "Meetings/Planted", "Meetings/Shelf"}));
}
