/*
 * Keeps code from casting a store to its concrete class, so that callers stay with the store's
 * interface. One test runs concreteStoreCasts over the real tree, and another searches the module
 * views for a store property declared without a useful type. The last test plants a small tree and
 * checks both steps: which classes count as concrete stores, and which casts to them are reported.
 */
#include "tests/Layering/FailureLines.h"
#include "tests/Layering/PlantedFiles.h"
#include "tests/Layering/StoreCasts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

using namespace korvel::layering;
namespace fs = std::filesystem;

TEST(StoreCasts, NoSourceReachesPastAStoresInterface)
{
    const auto violations = concreteStoreCasts(KORVEL_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << describe(violations);
}

// A panel's view names the store's interface for its `store`, so QML reaches nothing past it;
// an untyped one takes any object.
TEST(StoreCasts, ModuleViewsTakeTheirStoreByItsInterface)
{
    // Matches "required property var store" and "property QtObject store". The word boundary
    // leaves "property var storeName" alone, and a property typed with a store's interface does
    // not match.
    const std::regex untyped(R"(^\s*(required\s+)?property\s+(QtObject|var)\s+store\b)");
    std::string found;
    for (const std::string& file : qmlFilesIn(KORVEL_SOURCE_DIR, {"Modules"})) {
        std::ifstream in(fs::path(KORVEL_SOURCE_DIR) / file);
        std::string line;
        // Counts from 1 so that the message gives the line as an editor shows it.
        for (int number = 1; std::getline(in, line); ++number)
            if (std::regex_search(line, untyped))
                found += file + ":" + std::to_string(number) + ": " + line + "\n";
    }
    EXPECT_TRUE(found.empty()) << found;
}

// A small tree: an interface, the panel's interface on it, a concrete store declared over two
// lines, a store without a split interface, a test double, and casts to each from the folders
// that may and may not name the concrete store.
TEST(StoreCasts, FindsTheCastsOutsideTheCompositionRoot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const fs::path root = folder.path().toStdString();
    plant(root, "Modules/Notes/NotesStore.h", "class NotesStore : public QObject {};\n");
    plant(root, "Modules/Notes/NotesPanelStore.h", "class NotesPanelStore : public NotesStore {};\n");
    plant(root, "Modules/Notes/NotesDocumentStore.h", "class NotesDocumentStore final\n    : public NotesPanelStore {};\n");
    plant(root, "Modules/Tray/TrayStore.h", "class TrayStore : public QObject {};\n");
    plant(root, "Modules/Tray/TrayDocumentStore.h", "class TrayDocumentStore : public TrayStore {};\n");
    plant(root, "tests/Modules/Notes/FakeNotes.h", "class FakeNotesStore final : public NotesPanelStore {};\n");
    // The two interfaces of the notes store and the test double must be absent from the map. Each
    // value is the folder of the class with its closing slash.
    EXPECT_EQ(concreteStoreClasses(root.string()),
              (std::map<std::string, std::string>{{"NotesDocumentStore", "Modules/Notes/"},
                                                  {"TrayDocumentStore", "Modules/Tray/"}}));

    struct Case {
        std::string file;
        std::string text;
        std::string store; // empty: no cast is reported
    };
    // Being in the store's own folder is no excuse, as both BadPanel.cpp cases show;
    // App/Composition/ is the one application folder here that may make the cast. The bad cases
    // also vary the spelling: const, a namespace, a space before the star, and a reference.
    const Case cases[] = {
        {"App/Rail/BadRail.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(&model.notes());\n", "NotesDocumentStore"},
        {"App/Shell/BadShell.cpp", "if (auto* s = dynamic_cast<const korvel::NotesDocumentStore *>(p)) {}\n",
         "NotesDocumentStore"},
        {"Meetings/Views/BadView.h", "auto& s = static_cast<NotesDocumentStore&>(store);\n", "NotesDocumentStore"},
        {"Modules/Notes/BadPanel.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(object);\n", "NotesDocumentStore"},
        {"Modules/Tray/BadPanel.cpp", "auto* s = qobject_cast<TrayDocumentStore*>(object);\n", "TrayDocumentStore"},
        {"App/Composition/GoodFactory.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(store);\n", ""},
        {"Modules/Notes/GoodPanel.cpp", "auto* s = qobject_cast<NotesPanelStore*>(object);\n", ""},
        {"App/Rail/GoodInterface.cpp", "auto* s = qobject_cast<NotesStore*>(object);\n", ""},
        {"App/Rail/GoodDouble.cpp", "auto* s = dynamic_cast<FakeNotesStore*>(object);\n", ""},
        {"App/Rail/GoodLongerName.cpp", "auto* s = qobject_cast<NotesDocumentStoreView*>(object);\n", ""},
        {"tests/App/GoodTest.cpp", "auto* s = qobject_cast<NotesDocumentStore*>(object);\n", ""},
    };
    for (const Case& c : cases)
        plant(root, c.file, c.text);
    const auto violations = concreteStoreCasts(root.string());
    for (const Case& c : cases) {
        // The spaces and the colon around the name make it match as a whole, so a report about a
        // longer class name would not count.
        const bool reported = std::any_of(violations.begin(), violations.end(), [&](const Violation& v) {
            return v.file == c.file && !c.store.empty() && v.message.find(" casts to " + c.store + ": ") != std::string::npos;
        });
        // For a case without a store, the check above is false whatever was found. This one
        // ignores the message, so it catches a report on a file that should have none.
        const bool anyReported = std::any_of(violations.begin(), violations.end(),
                                             [&](const Violation& v) { return v.file == c.file; });
        EXPECT_EQ(reported, !c.store.empty()) << c.file << describe(violations);
        EXPECT_EQ(anyReported, !c.store.empty()) << c.file << describe(violations);
    }
}
