#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"
#include "tests/Layering/StoreCasts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace korvel::layering;
namespace fs = std::filesystem;

namespace {


} // namespace

TEST(StoreCasts, NoSourceReachesPastAStoresInterface)
{
    const auto violations = concreteStoreCasts(KORVEL_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// A small tree: an interface, a concrete store declared over two lines, a test double, and
// casts to each from the folders that may and may not name the concrete store.
TEST(StoreCasts, FindsTheCastsOutsideTheCompositionRootAndTheStoresOwnFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    plant(root, "Modules/Notes/NotesStore.h", "class NotesStore : public QObject {};\n");
    plant(root, "Modules/Notes/NotesDocumentStore.h", "class NotesDocumentStore final\n    : public NotesStore {};\n");
    plant(root, "tests/Modules/Notes/FakeNotes.h", "class FakeNotesStore final : public NotesStore {};\n");
    EXPECT_EQ(concreteStoreClasses(root.string()),
              (std::map<std::string, std::string>{{"NotesDocumentStore", "Modules/Notes/"}}));

    struct Case {
        std::string file;
        std::string text;
        bool breaks;
    };
    const Case cases[] = {
        {"App/Rail/BadRail.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(&model.notes());\n", true},
        {"App/Shell/BadShell.cpp", "if (auto* s = dynamic_cast<const korvel::NotesDocumentStore *>(p)) {}\n", true},
        {"Meetings/Views/BadView.h", "auto& s = static_cast<NotesDocumentStore&>(store);\n", true},
        {"App/Composition/GoodFactory.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(store);\n", false},
        {"Modules/Notes/GoodPanel.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(object);\n", false},
        {"App/Rail/GoodInterface.cpp", "auto* s = qobject_cast<NotesStore*>(object);\n", false},
        {"App/Rail/GoodDouble.cpp", "auto* s = dynamic_cast<FakeNotesStore*>(object);\n", false},
        {"App/Rail/GoodLongerName.cpp", "auto* s = qobject_cast<NotesDocumentStoreView*>(object);\n", false},
        {"tests/App/GoodTest.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(object);\n", false},
    };
    for (const Case& c : cases)
        plant(root, c.file, c.text);
    const auto violations = concreteStoreCasts(root.string());
    for (const Case& c : cases) {
        const bool reported = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.file == c.file && v.message.find(" casts to NotesDocumentStore: ") != std::string::npos;
        });
        EXPECT_EQ(reported, c.breaks) << c.file << describe(violations);
    }
}
