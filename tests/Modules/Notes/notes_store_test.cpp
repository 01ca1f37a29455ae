/*
 * Tests a notes store that keeps its list in memory and reads and writes one JSON document on a
 * worker. A call changes the shown list at once, and the result of the load or save arrives later
 * through the event loop, so the tests settle the store before they look at the file. A failed
 * save takes back a create or a delete but keeps an edit and marks it unsaved. A document that
 * fails to load locks the store against writing. Blocked paths, held folders and failing disks
 * bring these cases about, and reopening the file shows what was really saved.
 */
#include "Core/Clock.h"
#include "Core/Uuid.h"
#include "Modules/Notes/NotesStore.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace korvel {
namespace {

using Note = NotesStore::Note;

// The tests compare only these openings, since the reason that follows depends on the failure.
const QString kOpenPrefix = QStringLiteral("Could not open your notes: ");
const QString kSavePrefix = QStringLiteral("Could not save your notes: ");

QByteArray noteJson(const char* id, const char* title, double updatedAt)
{
    // Nothing is escaped, so ids and titles must be plain text without quotes or backslashes.
    // Seventeen significant digits bring a double back unchanged.
    return QStringLiteral(R"({"id":"%1","title":"%2","body":"b","updatedAt":%3})")
        .arg(QString::fromLatin1(id), QString::fromLatin1(title), QString::number(updatedAt, 'g', 17))
        .toUtf8();
}

// In the order shown, so one comparison checks both content and sorting.
QStringList titles(const NotesStore& store)
{
    QStringList out;
    for (const Note& note : store.notes())
        out << note.title;
    return out;
}

Json fileJson(const QString& path) { return *parseJson(test::readFile(path)); }

// Runs the loop until the store has loaded and written what it was asked to.
void settle(const NotesStore& store) { ASSERT_TRUE(test::pumpUntil([&] { return store.isIdle(); })); }

// The notes a store reading `path` shows.
QList<Note> reopen(const QString& path)
{
    // A second store sees only what is on disk, so comparing its list with the first one's proves
    // the save. The list is returned by value because this store ends here.
    NotesStore store(path);
    settle(store);
    return store.notes();
}

// A store on "notes.json" in a temporary folder, with time moved by hand.
struct StoreFixture {
    // The order of the members matters. The path is built from the folder, and the store, declared
    // last, is destroyed first, while its clock and folder still exist.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("notes.json"));
    ManualClock clock{ReferenceDate{800000000.25}};
    std::unique_ptr<NotesStore> store;

    // Opens the store and waits until its list has loaded.
    void open()
    {
        // A test that opens twice resets the store first, so that the old one has finished its
        // writes before the new one reads.
        store = std::make_unique<NotesStore>(path, nullptr, clock);
        settle(*store);
    }
    // A new note a second after the last one, once it is written.
    QUuid create()
    {
        // Each note gets a later time than the one before, which makes newest first a definite
        // order.
        clock.advance(seconds(1));
        const QUuid id = store->create().value();
        settle(*store);
        return id;
    }
    // Puts a folder where the document goes: every save fails, also for root.
    void blockSaves()
    {
        // The saved document is lost here, so whatever is found after unblockSaves() was written
        // by a later save.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/blocker")));
    }
    void unblockSaves() { ASSERT_TRUE(QDir(path).removeRecursively()); }
};

TEST(NotesStore, FirstCreateMakesThePrivateFolderAndACompactDocument)
{
    // Set up before the store, which is given no path and works out its own from the data folder.
    test::TemporaryHome home;
    NotesStore store;
    settle(store);
    const QString folder = home.dataHome() + QStringLiteral("/Korvel");
    EXPECT_EQ(store.filePath(), folder + QStringLiteral("/notes.json"));
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_TRUE(store.error().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing is created at start-up";

    const auto id = store.create();
    ASSERT_TRUE(id);
    settle(store);
    // Neither the group nor others may read the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    const QByteArray bytes = test::readFile(store.filePath());
    EXPECT_FALSE(bytes.contains('\n')) << bytes.toStdString();
    const Json document = *parseJson(bytes);
    ASSERT_TRUE(document.is_array());
    ASSERT_EQ(document.size(), 1u);
    // Together these two lines require the id in upper case, both from uuidString() and in the
    // file.
    EXPECT_EQ(document[0]["id"], toStdString(uuidString(*id)));
    EXPECT_EQ(document[0]["id"], toStdString(uuidString(*id).toUpper()));
    EXPECT_EQ(document[0]["title"], "");
    EXPECT_EQ(document[0]["body"], "");
    EXPECT_TRUE(document[0]["updatedAt"].is_number());
    EXPECT_EQ(store.notes().front().id, *id);
}

TEST(NotesStore, ADocumentItCannotReadIsKeptAndNeverWritten)
{
    // A well-formed id, so that a case using it is refused for its other defect alone.
    const char* valid = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    enum class Place { file, folder, fifo };
    const struct {
        const char* name;
        QByteArray bytes;
        Place place = Place::file;
    } cases[] = {
        {"empty file", ""},
        {"an object", "{}"},
        {"not JSON", "[{\"id\":"},
        {"an array of strings", "[\"a\"]"},
        {"body missing", QByteArray(R"([{"id":")") + valid + R"(","title":"t","updatedAt":1}])"},
        {"updatedAt a string", QByteArray(R"([{"id":")") + valid + R"(","title":"t","body":"b","updatedAt":"1"}])"},
        {"title null", QByteArray(R"([{"id":")") + valid + R"(","title":null,"body":"b","updatedAt":1}])"},
        {"id not a UUID", R"([{"id":"note-1","title":"t","body":"b","updatedAt":1}])"},
        {"one good note and one bad",
         "[" + noteJson(valid, "good", 5) + R"(,{"id":"x","title":"t","body":"b","updatedAt":1}])"},
        {"a folder in its place", "", Place::folder},
        {"a FIFO in its place", "", Place::fifo},
    };
    // One bad note is enough to refuse the whole document. Showing only the good ones would lose
    // the rest at the next save.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture fixture;
        if (c.place == Place::folder)
            ASSERT_TRUE(QDir().mkpath(fixture.path));
        else if (c.place == Place::fifo)
            test::makeFifo(fixture.path);
        else
            test::writeFile(fixture.path, c.bytes);
        // Opening a FIFO for reading normally blocks until a writer appears, so the read has to
        // get past that case without waiting.
        EXPECT_TRUE(test::readsWithoutWaiting(fixture.path, [&] { fixture.open(); }));
        NotesStore& store = *fixture.store;
        EXPECT_TRUE(store.notes().isEmpty());
        EXPECT_TRUE(store.error().startsWith(kOpenPrefix)) << store.error().toStdString();
        EXPECT_GT(store.error().size(), kOpenPrefix.size()) << "the reason follows";

        // With no document loaded there is no list to add to, so no id comes back.
        EXPECT_FALSE(store.create());
        store.remove(QUuid::createUuid());
        store.retrySave();
        EXPECT_TRUE(store.error().startsWith(kOpenPrefix)) << "the open message stays";
        EXPECT_FALSE(store.hasUnsavedChanges());
        if (c.place == Place::file) {
            // Byte for byte, so even rewriting the same content in another form would show.
            EXPECT_EQ(test::readFile(fixture.path), c.bytes);
        }
        if (c.place == Place::fifo) {
            EXPECT_TRUE(test::isFifo(fixture.path));
        }
    }
}

TEST(NotesStore, ReadsNewestFirstKeepingTiesAndIgnoringExtraKeys)
{
    StoreFixture fixture;
    // The id is in lower case, which must be accepted on reading although the store writes upper
    // case.
    const QByteArray extra = R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3304","title":"d","body":"b","updatedAt":20,"pinned":true})";
    test::writeFile(fixture.path, "[" + noteJson("3F2504E0-4F89-11D3-9A0C-0305E82C3301", "a", 10) + ","
                                      + noteJson("3F2504E0-4F89-11D3-9A0C-0305E82C3302", "b", 30.5) + ","
                                      + noteJson("3F2504E0-4F89-11D3-9A0C-0305E82C3303", "c", 10) + "," + extra + "]");
    fixture.open();
    EXPECT_TRUE(fixture.store->error().isEmpty());
    // b has 30.5 and d has 20. Both a and c have 10 and keep the order they have in the file.
    EXPECT_EQ(titles(*fixture.store), (QStringList{"b", "d", "a", "c"}));
    EXPECT_EQ(fixture.store->notes()[0].updatedAt.seconds, 30.5);
}

TEST(NotesStore, AnEditMovesTheNoteFirstAndSavesTheNewOrder)
{
    StoreFixture fixture;
    fixture.open();
    NotesStore& store = *fixture.store;
    const QUuid first = fixture.create();
    fixture.create();
    fixture.create();
    // The oldest of three notes is last, so an edit has to carry it all the way to the front.
    ASSERT_EQ(store.notes()[2].id, first);

    // Created after the setup, so it counts only the signals of the edit.
    QSignalSpy changed(&store, &NotesStore::notesChanged);
    fixture.clock.advance(seconds(0.5));
    store.update(first, QStringLiteral("Groceries"), std::nullopt);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(store.notes()[0].id, first);
    EXPECT_EQ(store.notes()[0].title, "Groceries");
    EXPECT_EQ(store.notes()[0].body, "") << "an absent body stays";
    EXPECT_EQ(store.notes()[0].updatedAt, fixture.clock.now());
    // The shown list changed at once, but the file follows when the worker has written it.
    ASSERT_TRUE(test::pumpUntil([&] { return fileJson(fixture.path)[0]["title"] == "Groceries"; }));
    const Json saved = fileJson(fixture.path);
    EXPECT_EQ(saved[0]["id"], toStdString(uuidString(first)));
    EXPECT_EQ(saved[0]["title"], "Groceries");
    EXPECT_EQ(saved[0]["updatedAt"], fixture.clock.now().seconds) << "seconds since 2001 with the fraction";

    // Nothing given still stamps the note and saves.
    const QUuid last = store.notes()[2].id;
    fixture.clock.advance(seconds(1));
    store.update(last, std::nullopt, std::nullopt);
    // This note was the oldest after the first edit, and the new stamp alone brings it to the
    // front.
    EXPECT_EQ(store.notes()[0].id, last);
    EXPECT_TRUE(test::pumpUntil([&] { return fileJson(fixture.path)[0]["id"] == toStdString(uuidString(last)); }));

    // An unknown id changes and writes nothing.
    settle(store);
    const QByteArray before = test::readFile(fixture.path);
    changed.clear();
    store.update(QUuid::createUuid(), QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(test::readFile(fixture.path), before);

    // Reading the file back gives the same list.
    settle(store);
    EXPECT_EQ(reopen(fixture.path), store.notes());
}

TEST(NotesStore, DeletingWritesTheListEvenForAnUnknownId)
{
    StoreFixture fixture;
    fixture.open();
    const QUuid kept = fixture.create();
    const QUuid gone = fixture.create();
    fixture.store->remove(gone);
    EXPECT_EQ(fixture.store->noteCount(), 1);
    settle(*fixture.store);
    EXPECT_EQ(fileJson(fixture.path).size(), 1u);

    test::writeFile(fixture.path, "[ ]"); // a mark the next write replaces
    // The list in memory is what gets written. The store does not read the file again, so the mark
    // is replaced by the one note it knows.
    fixture.store->remove(QUuid::createUuid());
    settle(*fixture.store);
    EXPECT_EQ(fileJson(fixture.path).size(), 1u);
    EXPECT_EQ(fileJson(fixture.path)[0]["id"], toStdString(uuidString(kept)));
}

TEST(NotesStore, AFailedSaveKeepsTheEditShownUntilALaterSaveSucceeds)
{
    StoreFixture fixture;
    fixture.open();
    NotesStore& store = *fixture.store;
    // The list now reads b, a. The checks after the failed saves expect exactly this order.
    const QUuid a = fixture.create();
    const QUuid b = fixture.create();
    fixture.blockSaves();

    // Create and delete are taken back, leave the list as it was and do not mark unsaved changes.
    const QUuid created = store.create().value();
    EXPECT_EQ(store.notes()[0].id, created) << "shown at once";
    store.remove(a);
    // Two notes plus the new one less a is two, the same count as after both are taken back, so
    // the ids are compared below.
    EXPECT_EQ(store.noteCount(), 2);
    settle(store);
    EXPECT_EQ(store.noteCount(), 2);
    EXPECT_EQ(store.notes()[0].id, b);
    EXPECT_EQ(store.notes()[1].id, a);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.error().startsWith(kSavePrefix)) << store.error().toStdString();

    // An edit stays on screen.
    fixture.clock.advance(seconds(1));
    // Unlike a create or a delete, text typed by the user is not taken back when its save fails.
    store.update(a, std::nullopt, QStringLiteral("typed"));
    EXPECT_EQ(store.notes()[0].body, "typed");
    EXPECT_TRUE(test::pumpUntil([&] { return store.hasUnsavedChanges(); }));
    EXPECT_TRUE(store.error().startsWith(kSavePrefix));
    // The path is still blocked, so this attempt fails too and must not clear the flag.
    store.retrySave();
    settle(store);
    EXPECT_TRUE(store.hasUnsavedChanges()) << "a failed retry keeps the flag";

    fixture.unblockSaves();
    QSignalSpy errorChanged(&store, &NotesStore::errorChanged);
    fixture.clock.advance(seconds(1));
    // Saving an edit to b writes the whole list, so the earlier text typed into a reaches the disk
    // with it.
    store.update(b, QStringLiteral("later"), std::nullopt);
    EXPECT_TRUE(test::pumpUntil([&] { return !store.hasUnsavedChanges(); }));
    EXPECT_TRUE(store.error().isEmpty());
    // The message is cleared once, with no repeated signal along the way.
    EXPECT_EQ(errorChanged.count(), 1);
    EXPECT_EQ(reopen(fixture.path), store.notes());

    // Retry Save after a failure writes the shown list.
    fixture.blockSaves();
    fixture.clock.advance(seconds(1));
    // This edit puts the note first, which is why the last check looks at entry 0.
    store.update(a, QStringLiteral("again"), std::nullopt);
    ASSERT_TRUE(test::pumpUntil([&] { return store.hasUnsavedChanges(); }));
    fixture.unblockSaves();
    store.retrySave();
    settle(store);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.error().isEmpty());
    EXPECT_EQ(fileJson(fixture.path)[0]["title"], "again");
}

// Typing writes on a worker: a burst of keystrokes ends with the last one on disk, also when
// the store goes (Korvel quits) before the worker got to it.
TEST(NotesStore, AKeystrokeBurstEndsWithTheLastOneOnDiskEvenWhenTheStoreGoesAtOnce)
{
    StoreFixture fixture;
    fixture.open();
    const QUuid note = fixture.create();
    // The event loop does not run between these calls, so writes pile up behind the worker.
    for (int length = 1; length <= 50; ++length)
        fixture.store->update(note, std::nullopt, QString(length, u'x'));
    // The destructor has to see the last text onto the disk before it returns, since the file is
    // read straight afterwards.
    fixture.store.reset();
    EXPECT_EQ(reopen(fixture.path)[0].body, QString(50, u'x'));

    fixture.open();
    for (int length = 1; length <= 20; ++length)
        fixture.store->update(note, std::nullopt, QString(length, u'y'));
    // This time the store stays alive and the last text has to arrive by the normal route.
    ASSERT_TRUE(test::pumpUntil([&] { return fileJson(fixture.path)[0]["body"] == std::string(20, 'y'); }));
    EXPECT_FALSE(fixture.store->hasUnsavedChanges());
    // A delete lands after the writes still in flight.
    fixture.store->remove(note);
    // Answers of earlier writes come in, and the store's end writes whatever still waits.
    test::deliverPostedCalls();
    fixture.store.reset();
    // An earlier write landing after the delete would bring the note back, so an empty list shows
    // that the order held.
    EXPECT_EQ(fileJson(fixture.path).size(), 0u);
}

// The document is read and written on the store's worker: while every open in its folder is
// held, each call returns and the list shows the change, and changes made before the list has
// loaded apply to the notes on disk rather than to the empty list shown meanwhile.
TEST(NotesStore, WhileItsFolderIsHeldNoCallWaitsForIt)
{
    // Both notes have stamps far before the clock's time, so anything created or edited here sorts
    // above them.
    StoreFixture fixture;
    const char* a = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    const char* b = "3F2504E0-4F89-11D3-9A0C-0305E82C3302";
    test::writeFile(fixture.path, "[" + noteJson(a, "a", 20) + "," + noteJson(b, "b", 10) + "]");
    test::HeldFolder folder(fixture.folder.path());
    // Some systems cannot hold a folder like this. The test is skipped there, as it would prove
    // nothing.
    if (!folder.unavailable().isEmpty())
        GTEST_SKIP() << folder.unavailable().toStdString();
    // The file on disk is the list shown.
    const auto written = [&] {
        // Compares whole notes and their order. It also opens the file on this thread, which
        // matters for the counts below.
        return test::pumpUntil([&] { return notesFromJson(fileJson(fixture.path)) == fixture.store->notes(); });
    };

    // Held before the store exists, so that its very first read gets stuck.
    folder.hold();
    fixture.store = std::make_unique<NotesStore>(fixture.path, nullptr, fixture.clock);
    NotesStore& store = *fixture.store;
    EXPECT_TRUE(store.notes().isEmpty());
    // Waits until the worker is really stuck, so the calls below are made while the load is under
    // way.
    ASSERT_TRUE(test::pumpUntil([&] { return folder.waiting() > 0; })) << "the read waits on the worker";
    fixture.clock.advance(seconds(1));
    const QUuid created = store.create().value();
    store.update(created, QStringLiteral("while loading"), std::nullopt);
    // This note is not in the shown list yet. The removal has to be remembered and applied once
    // the document is read.
    store.remove(*parseUuid(QString::fromLatin1(b)));
    store.retrySave();
    EXPECT_EQ(titles(store), QStringList{"while loading"});
    // No open came from the calling thread, so none of the calls above touched the folder
    // themselves.
    EXPECT_EQ(folder.ownThreadOpens(), 0);
    folder.release();
    // Two notes on disk, plus the one created, less the one removed.
    ASSERT_TRUE(test::pumpUntil([&] { return store.noteCount() == 2; }));
    EXPECT_EQ(titles(store), (QStringList{"while loading", "a"}));
    EXPECT_TRUE(written());

    const int ownOpens = folder.ownThreadOpens(); // the check above read the file
    folder.hold();
    fixture.clock.advance(seconds(1));
    store.update(*parseUuid(QString::fromLatin1(a)), std::nullopt, QStringLiteral("typed"));
    ASSERT_TRUE(test::pumpUntil([&] { return folder.waiting() > 0; })) << "the write waits on the worker";
    // The clock has not moved since the edit, so the new note has the same stamp as that one and
    // still goes first.
    store.create();
    store.remove(created);
    store.retrySave();
    // The untitled note is the new one. The note created during the load is gone although an
    // earlier write is still waiting.
    EXPECT_EQ(titles(store), (QStringList{"", "a"}));
    EXPECT_EQ(store.notes()[1].body, "typed");
    EXPECT_EQ(folder.ownThreadOpens(), ownOpens);
    folder.release();
    // Several changes gathered during the hold, and the file must end up equal to the list after
    // the last of them.
    EXPECT_TRUE(written());
    EXPECT_TRUE(store.error().isEmpty()) << store.error().toStdString();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_FALSE(folder.timedOut());
}

// A document that fails to load is never written, also by changes asked for while it loaded.
TEST(NotesStore, ChangesAskedForWhileAnUnreadableDocumentLoadsLeaveItAsItIs)
{
    StoreFixture fixture;
    test::writeFile(fixture.path, "{}");
    test::HeldFolder folder(fixture.folder.path());
    if (!folder.unavailable().isEmpty())
        GTEST_SKIP() << folder.unavailable().toStdString();
    folder.hold();
    fixture.store = std::make_unique<NotesStore>(fixture.path, nullptr, fixture.clock);
    NotesStore& store = *fixture.store;
    // Attached while the store is already loading, so the one signal expected is the end of the
    // load.
    QSignalSpy loading(&store, &NotesStore::isLoadingChanged);
    EXPECT_TRUE(store.isLoading());
    // The outcome of the load is not known yet, so an id is returned, unlike a create after the
    // load has failed.
    const QUuid created = store.create().value();
    store.update(created, QStringLiteral("typed"), std::nullopt);
    store.retrySave();
    folder.release();
    settle(store);
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(loading.count(), 1);
    // The note shown while loading is dropped along with the failed load, and with it the edit and
    // the unsaved mark.
    EXPECT_TRUE(store.notes().isEmpty());
    EXPECT_TRUE(store.error().startsWith(kOpenPrefix)) << store.error().toStdString();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(test::readFile(fixture.path), "{}");
}

using NotesStoreOnAFailingDisk = test::FailingWritesTest<>;

TEST_P(NotesStoreOnAFailingDisk, AFailedSaveKeepsTheDocumentAndRetrySaveWritesTheEditLater)
{
    const QString path = disk->path() + QStringLiteral("/notes.json");
    ManualClock clock{ReferenceDate{800000000}};
    QUuid groceries, errands;
    {
        // This store is never settled. Leaving the scope destroys it, and its destructor has to
        // load and write before the file is read below.
        NotesStore first(path, nullptr, clock);
        groceries = first.create().value();
        first.update(groceries, QStringLiteral("Groceries"), QStringLiteral("milk"));
        errands = first.create().value();
    }
    // The exact bytes of the good document, to compare with after the failures.
    const QByteArray saved = test::readFile(path);

    NotesStore store(path, nullptr, clock);
    settle(store);
    // Writes start to fail only after the list has loaded, so the store is in its normal state.
    disk->begin();
    store.create();
    settle(store);
    EXPECT_EQ(store.noteCount(), 2) << "the new note is taken back";
    EXPECT_TRUE(store.error().startsWith(kSavePrefix)) << store.error().toStdString();
    // The failed delete puts the note back, so the count is two again.
    store.remove(errands);
    settle(store);
    EXPECT_EQ(store.noteCount(), 2);
    clock.advance(seconds(1));
    // The new body is longer than the saved one, so the document to be written is larger than the
    // one on disk.
    store.update(groceries, std::nullopt, QStringLiteral("milk, eggs, flour and a loaf of rye bread"));
    EXPECT_TRUE(test::pumpUntil([&] { return store.hasUnsavedChanges(); }));
    store.retrySave();
    settle(store);
    EXPECT_TRUE(store.hasUnsavedChanges());
    disk->end();
    // The failed saves left the old document whole, neither cut short nor partly replaced.
    EXPECT_EQ(test::readFile(path), saved);

    // No further edit is made. The retry alone has to write the text kept since the failure.
    store.retrySave();
    settle(store);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.error().isEmpty()) << store.error().toStdString();
    NotesStore reopened(path, nullptr, clock);
    settle(reopened);
    EXPECT_TRUE(reopened.error().isEmpty()) << reopened.error().toStdString();
    EXPECT_EQ(reopened.notes(), store.notes());
}

// Runs the test once for each kind of write fault and names each run after its fault.
INSTANTIATE_TEST_SUITE_P(, NotesStoreOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults), test::writeFaultName);

TEST(NotesDocument, EncodesAndDecodesEveryField)
{
    // Covers what an encoder easily loses: outer spaces, a line break, a non-ASCII letter, markup,
    // empty strings, a fraction and a time before the reference date.
    const QList<Note> notes = {
        {QUuid::createUuid(), QStringLiteral(" Café \n"), QStringLiteral("line 1\nline 2 <b>x</b>"), {789012345.678901}},
        {QUuid::createUuid(), QString(), QString(), {-5}},
    };
    const Json document = notesToJson(notes);
    const QByteArray text = serializeJson(document);
    // These patterns would show a space after a colon or comma. The sample texts contain neither,
    // so a match could only come from the layout.
    EXPECT_FALSE(text.contains("\": ") || text.contains(", \"")) << "compact";
    EXPECT_EQ(notesFromJson(*parseJson(serializeJson(document))), notes);
    // Sorted keys would put "body" first, so this shows that the keys keep the order in which they
    // were written.
    EXPECT_EQ(document[0].begin().key(), "id");
}

} // namespace
} // namespace korvel
