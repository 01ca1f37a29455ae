/*
 * Looks for code that exists but is not wired into the application: QML views that nothing loads,
 * and classes that only tests use. Two tests run the searches over the real tree with the real
 * exemption lists. The last test runs both searches over a planted tree, first without exemptions
 * to see what is found, then with them to see the findings disappear.
 */
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"
#include "tests/Layering/Reachability.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {


} // namespace

TEST(Reachability, EveryViewIsReachedFromTheApplication)
{
    const auto unreachable = unreachableViews(KORVEL_SOURCE_DIR, galleryOnlyViews());
    EXPECT_TRUE(unreachable.empty()) << "views no application view or code loads (wire them, or list them as "
                                        "gallery-only with the reason):"
                                     << lines(unreachable);
}

TEST(Reachability, EveryServiceTheTestsUseIsUsedByTheApplication)
{
    const auto found = classesOnlyTestsUse(KORVEL_SOURCE_DIR, testOnlyClasses());
    EXPECT_TRUE(found.empty()) << "classes only tests construct (wire them into the application, or move a test "
                                   "double to TestDoubles/):"
                                << lines(found);
}

// A small tree with one piece of each kind wired and some left out: a class that application
// code only declares, includes or takes by reference is not wired, and a declaration may span lines.
TEST(Reachability, FindsTheViewAndTheServiceThatNothingWires)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    // The string with the qrc path is what makes Main.qml reachable, and make_unique is what makes
    // UsedStore used. The comment naming Forgotten.qml and the mentions of PassedStore must count
    // for nothing.
    plant(root, "App/Root.cpp",
          "// Loads Forgotten.qml in a comment only.\n"
          "const char* url = \"qrc:/Korvel/App/Main.qml\";\nauto s = std::make_unique<UsedStore>();\n"
          "#include \"Modules/Notes/PassedStore.h\"\nclass PassedStore;\n"
          "void take(const PassedStore& store, PassedStore* other, std::unique_ptr<PassedStore> p, Source& s);\n");
    plant(root, "App/Main.qml", "import QtQuick\nItem { Panel {} }\n");
    // Panel is reached by its type name in Main.qml. Here other.Forgotten only reads a property of
    // that name, so it must not count as loading the view.
    plant(root, "Modules/Notes/Panel.qml", "import QtQuick\nItem { property var x: other.Forgotten }\n");
    plant(root, "Modules/Notes/Forgotten.qml", "import QtQuick\nItem {}\n");
    // SplitStore names its bases on later lines and must still be recognised. Source is taken only
    // by reference in App/Root.cpp, yet it is not expected in the findings; FileSource derives
    // from it.
    plant(root, "Modules/Notes/Stores.h",
          "class Store {};\nclass UsedStore final : public Store {};\nclass TestOnlyStore final : public Store {};\n"
          "class PassedStore : public Store {};\nclass SplitStore final\n    : public QObject\n    , public Store {};\n"
          "class Source : public QObject {};\nclass FileSource final : public Source {};\n");
    // Holding an object by value counts as use, both as a plain member (HeldModel) and as an
    // argument inside a template type (RowModel), so neither class is reported.
    plant(root, "Modules/Notes/Held.h", "class HeldModel : public QObject {};\nstruct Holder { HeldModel m_model; };\n"
                                        "class RowModel : public QObject {};\n"
                                        "struct Rows { Nested<int, RowModel> m_rows; };\n");
    plant(root, "tests/Modules/Notes/stores_test.cpp",
          "TestOnlyStore a; UsedStore b; HeldModel c; RowModel d; PassedStore e; SplitStore f; Source g;\n");

    EXPECT_EQ(unreachableViews(root.string(), {}), std::vector<std::string>{"Modules/Notes/Forgotten.qml"});
    EXPECT_TRUE(unreachableViews(root.string(), {{"Modules/Notes/Forgotten.qml", "a reason"}}).empty());
    // The vectors are compared in order, so the findings must follow the order of declaration in
    // Stores.h.
    EXPECT_EQ(classesOnlyTestsUse(root.string(), {}),
              (std::vector<std::string>{"Modules/Notes/Stores.h: TestOnlyStore", "Modules/Notes/Stores.h: PassedStore",
                                        "Modules/Notes/Stores.h: SplitStore"}));
    EXPECT_TRUE(classesOnlyTestsUse(root.string(), {{"TestOnlyStore", "a reason"}, {"PassedStore", "a reason"},
                                                    {"SplitStore", "a reason"}})
                    .empty());
}
