/*
 * Holds the architecture map and its companion documents to the source tree. Some tests run the
 * checks on the real files and expect no findings; the others plant known faults, either in a copy
 * of the real map held in memory or in a temporary tree with a small map of its own, and expect
 * exactly those faults back. The second kind shows that a check which finds nothing is still able
 * to find something.
 */
#include "tests/Layering/ArchitectureMap.h"
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {

std::string readMapFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a test that needs the text asserts
    // first that it is not empty.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The build must define this macro as the source folder; the tests then read the tree wherever
// they are run from.
const std::string kRoot = KORVEL_SOURCE_DIR;

std::string architectureMap()
{
    return readMapFile(fs::path(kRoot) / "ARCHITECTURE.md");
}

// The map and the documents it sends its readers to.
const std::vector<std::string> kDocuments{"ARCHITECTURE.md", "Core/README.md", "Platform/README.md",
                                          "cmake/README.md", "tests/README.md"};

constexpr size_t kLongestParagraph = 600;

} // namespace

TEST(ArchitectureMap, NamesEveryFolderOfTheTree)
{
    const std::string map = architectureMap();
    ASSERT_FALSE(map.empty());
    const auto missing = foldersMissingFromMap(map, sourceFolders(kRoot));
    EXPECT_TRUE(missing.empty()) << "ARCHITECTURE.md does not name:" << lines(missing);
}

TEST(ArchitectureMap, TheMapAndItsDocumentsNameOnlyPathsAndTypesOfTheTree)
{
    for (const std::string& document : kDocuments) {
        // Adds the document's name to each failure in this round. An ASSERT leaves the whole test,
        // so after an empty document the later ones are not checked.
        SCOPED_TRACE(document);
        const std::string text = readMapFile(fs::path(kRoot) / document);
        ASSERT_FALSE(text.empty());
        const auto dead = deadPathsInMap(text, kRoot);
        EXPECT_TRUE(dead.empty()) << document << " names paths that do not exist:" << lines(dead);
        const auto undeclared = undeclaredTypesInMap(text, kRoot);
        EXPECT_TRUE(undeclared.empty()) << document << " names types nothing declares:" << lines(undeclared);
    }
}

TEST(ArchitectureMap, NoParagraphIsLongerThanAQuickReadAllows)
{
    const auto tooLong = paragraphsLongerThan(architectureMap(), kLongestParagraph);
    EXPECT_TRUE(tooLong.empty()) << "ARCHITECTURE.md paragraphs over " << kLongestParagraph
                                 << " characters:" << lines(tooLong);
}

// Each rule, broken once in a copy of the real map, reports exactly the planted fault.
TEST(ArchitectureMap, APlantedFaultInACopyOfTheMapIsReported)
{
    const std::string map = architectureMap();
    // The first fault is made by taking this name out of the copy; if the real map did not hold
    // it, the replacement would change nothing.
    ASSERT_NE(map.find("Meetings/Playback"), std::string::npos);

    std::string withoutPlayback = map;
    // Every mention has to go, since one left over would still name the folder. The shorter
    // `Meetings` takes its place, so `Meetings/Playback/Views` becomes `Meetings/Views`.
    for (size_t at = withoutPlayback.find("Meetings/Playback"); at != std::string::npos;
         at = withoutPlayback.find("Meetings/Playback", at))
        withoutPlayback.replace(at, std::string("Meetings/Playback").size(), "Meetings");
    // Compared as a whole list, so a folder that the real map itself leaves out fails this test
    // too.
    EXPECT_EQ(foldersMissingFromMap(withoutPlayback, sourceFolders(kRoot)),
              std::vector<std::string>{"Meetings/Playback"});

    const std::string withDeadNames = map + "\nGone: `Meetings/Gone/GoneStore.h`, `GoneAway.cpp`, `Core/Json.h/`, "
                                            "`MeetingGoneStore`, `GoneSpace::Clock`; patterns pass: `Meetings/<Job>/`, "
                                            "`korvel_library()`, `QObject`.\n";
    // The expected names are in alphabetical order, not in the order they were planted. The same
    // holds for the types below.
    EXPECT_EQ(deadPathsInMap(withDeadNames, kRoot),
              (std::vector<std::string>{"Core/Json.h/", "GoneAway.cpp", "Meetings/Gone/GoneStore.h"}));
    EXPECT_EQ(undeclaredTypesInMap(withDeadNames, kRoot),
              (std::vector<std::string>{"GoneSpace::Clock", "MeetingGoneStore"}));

    // Counted in characters, not bytes: 600 two-byte letters pass, 601 plain ones do not.
    std::string atTheLimit;
    for (size_t i = 0; i < kLongestParagraph; ++i)
        atTheLimit += "é";
    // The item and its two long lines count as one paragraph: 6 characters of `- item`, a line
    // break, 300, a line break and 300 make 608. The 700 characters between the fences must not be
    // reported, and neither must the 600 letters, which are 1200 bytes in UTF-8 but stand exactly
    // at the limit.
    const std::string withLongParagraphs = map + "\n" + atTheLimit + "\n\n- item\n" + std::string(300, 'x') + "\n"
                                           + std::string(300, 'x') + "\n\n```\n" + std::string(700, 'c') + "\n```\n";
    const auto tooLong = paragraphsLongerThan(withLongParagraphs, kLongestParagraph);
    ASSERT_EQ(tooLong.size(), 1u) << lines(tooLong);
    EXPECT_NE(tooLong.front().find("(608 characters)"), std::string::npos) << tooLong.front();
}

TEST(ArchitectureMap, AFolderWithSourcesThatTheMapLeavesOutIsReported)
{
    // Removes the planted tree when it goes out of scope, also when an ASSERT leaves the test
    // early.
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
             "Resources/Schema/CMakeLists.txt",             // a build of its own, left out
             "tests/Meetings/Store/store_test.cpp",         // tests/ mirrors the tree
             "build-tests/Meetings/moc_Store.cpp",          // build folders are skipped
         })
        plant(root, file, "\n");
    const std::string map = "App/ holds the entry point; `Meetings/Store/` the store, `Meetings/Search/Views/` the "
                            "search views, `Meetings/Shelves/` the shelves; the icons are in Resources/ and the tests in `tests/`; "
                            "Old/Meetings/Legacy/ was removed.\n";

    // Resources/Schema is expected because its CMakeLists.txt counts as a source, while the icon
    // in Resources/Symbols does not. Meetings/Search is absent because its one file lies in Views,
    // which the map names.
    EXPECT_EQ(foldersMissingFromMap(map, sourceFolders(root.string())),
              (std::vector<std::string>{"Meetings/Legacy", "Meetings/Planted", "Meetings/Shelf", "Resources/Schema"}));
}

// The rail's newer types say "Rail…"; a "Dock…" type stays only where the map lists it.
TEST(ArchitectureMap, EveryDockTypeOfTheTreeIsAnOlderOneTheMapLists)
{
    const auto unlisted = dockTypesMissingFromMap(architectureMap(), kRoot);
    EXPECT_TRUE(unlisted.empty()) << "new types say Rail…; ARCHITECTURE.md lists no:" << lines(unlisted);
}

TEST(ArchitectureMap, APlantedDockTypeTheMapDoesNotListIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    // A mere forward declaration is enough for DockPlanted to be reported. `Docket` is not
    // expected, although it starts with the same four letters.
    plant(root, "App/Rail/DockListed.h", "class DockListed {};\nstruct DockPlanted;\nenum class Docket { a };\n");
    // An alias counts as a type of its own, so DockAlias is reported even though the map lists the
    // class it stands for.
    plant(root, "App/Rail/RailAgenda.h", "class RailAgenda {};\nusing DockAlias = RailAgenda;\n");
    // Two types in one file: the file name gives DockPlantedItem, which the map lacks, and the
    // inline component gives DockListedRow, which the map covers through `DockListedRow::Cell`.
    plant(root, "App/Rail/DockPlantedItem.qml", "Item {\n    component DockListedRow: Row {}\n}\n");
    plant(root, "tests/App/Rail/rail_test.cpp", "class DockFake {};\n"); // a test's own types pass
    const std::string map = "The older `DockListed`, `DockListedRow::Cell` and `RailAgenda`.\n";

    EXPECT_EQ(dockTypesMissingFromMap(map, root.string()),
              (std::vector<std::string>{"DockAlias", "DockPlanted", "DockPlantedItem"}));
}
