/*
 * Drives the tray's document store against a temporary home and compares the entries in memory
 * with the JSON document and the import folders on disk. Additions and saves finish
 * asynchronously, so the tests call settle() before they look at added entries or at the disk,
 * while a removal shows in the rows at once. A restart is played by destroying the store and
 * opening another on the same home. Failures are made with real file system objects: a folder or a
 * FIFO in the document's place, a frozen ext4 mount, or a disk that fails writes.
 */
#include "Core/Json.h"
#include "Core/Uuid.h"
#include "tests/Modules/FileTray/FileTrayFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// An image the tray imports from image data alone: its copy's path, once added.
QString importImage(FileTrayDocumentStore& store, const QByteArray& bytes = "\x89PNG")
{
    QMimeData data;
    // There is no URL in the data, so the store has to make a file of its own. The default bytes
    // are only the start of a PNG, so an import can't depend on decoding the picture.
    data.setData(QStringLiteral("image/png"), bytes);
    // Additions still under way must land before the count is taken, or they would be mistaken for
    // this import.
    settle(store);
    const int before = store.fileCount();
    EXPECT_TRUE(store.accept(data));
    settle(store);
    EXPECT_EQ(store.fileCount(), before + 1);
    return store.files().constLast().resolvedPath();
}

// A small ext4 disk on a loop device whose writes can be held, as a snapshot tool freezes a
// disk: every write waits until it thaws. Needs root and a loop device; elsewhere
// `unavailable()` says why. A disk still held after ten seconds thaws by itself, so that a
// write on the main thread fails the test instead of hanging it.
class HeldDisk {
public:
    // Each step needs the one before it: mount point, image file, file system, mount. The first
    // that fails leaves its reason in m_unavailable and m_mounted false, so the destructor knows
    // there is nothing to unmount.
    HeldDisk()
    {
        const QString image = m_dir.filePath(QStringLiteral("disk.img"));
        QDir().mkpath(path());
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
            m_unavailable = QStringLiteral("no room for the disk image");
            return;
        }
        file.close();
        // findExecutable() searches only the folders it is given; the sbin folders are often
        // absent from an ordinary user's PATH.
        const QStringList sbin{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"), sbin);
        if (mkfs.isEmpty() || QProcess::execute(mkfs, {QStringLiteral("-q"), image}) != 0) {
            m_unavailable = QStringLiteral("mkfs.ext4 could not make the disk");
            return;
        }
        // execute() returns a negative number when the program can't start or crashes, so
        // comparing with 0 covers that as well as a refused mount.
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, path()}) != 0) {
            m_unavailable = QStringLiteral("the disk image could not be mounted on a loop device");
            return;
        }
        m_mounted = true;
    }
    // The order matters. Thawing ends the guard's wait, so the join returns soon; a thread still
    // joinable when destroyed would end the program. The unmount comes before m_dir is destroyed,
    // because its clean-up deletes the folder that holds the mount point.
    ~HeldDisk()
    {
        thaw();
        if (m_guard.joinable())
            m_guard.join();
        // A lazy unmount takes the mount out of the folder tree even if a file on it is still
        // open.
        if (m_mounted)
            ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
    }
    const QString& unavailable() const { return m_unavailable; }
    QString path() const { return m_dir.filePath(QStringLiteral("mnt")); }

    // Can be used once per object, since a promise gives out its future only once. If the freeze
    // fails, m_held stays false and no guard starts, so thaw() has nothing to undo.
    void hold()
    {
        ASSERT_TRUE(control(FIFREEZE));
        m_held = true;
        // The future is ready as soon as thaw() sets the promise, and the thread then ends without
        // touching the disk. Only a full ten seconds without that makes it thaw the disk itself.
        m_guard = std::thread([this, released = m_released.get_future()] {
            if (released.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
                // Set before the thaw, so that a thread let go by the thaw already sees it.
                m_thawedByGuard = true;
                control(FITHAW);
            }
        });
    }
    // Works once per hold and does nothing otherwise, which lets the destructor call it after a
    // test already has. Setting the promise a second time would throw.
    void thaw()
    {
        if (!m_held)
            return;
        m_held = false;
        // The guard is released before the disk thaws, so a thaw in time isn't recorded as the
        // guard's.
        m_released.set_value();
        control(FITHAW);
    }
    // A call waited on the held disk until the guard let it go.
    bool waitedForTheGuard() const { return m_thawedByGuard; }

private:
    // Freezing and thawing act on the whole file system that the opened folder belongs to. Opening
    // read-only is enough and writes nothing, so it also works while the disk is frozen. Both the
    // guard and the test thread call this, so each call has its own descriptor.
    bool control(unsigned long request) const
    {
        const int folder = ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_DIRECTORY);
        const bool done = folder >= 0 && ::ioctl(folder, request, 0) == 0;
        if (folder >= 0)
            ::close(folder);
        return done;
    }

    // Holds both the disk image and the mount point.
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_held = false;
    QString m_unavailable;
    std::promise<void> m_released;
    // Written by the guard thread and read by the test thread, hence atomic.
    std::atomic<bool> m_thawedByGuard{false};
    std::thread m_guard;
};

// Gives the first visible file dialog or null, so callers can poll it while events run. Hidden
// ones are passed over because a closed dialog stays a top-level widget until it is deleted.
QFileDialog* openDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

TEST_F(FileTrayTest, WithoutADocumentTheTrayIsEmptyAndTheFirstFileWritesIt)
{
    auto store = openStore();
    EXPECT_TRUE(store->files().isEmpty());
    EXPECT_TRUE(store->persistenceError().isEmpty());
    EXPECT_TRUE(store->canWrite());
    // Opening an empty tray must not even create its data folder.
    EXPECT_FALSE(QFileInfo::exists(home.dataHome() + QStringLiteral("/Korvel")));

    const QString path = makeFile(QStringLiteral("report.pdf"));
    QSignalSpy additions(store.get(), &FileTrayStore::additionRevisionChanged);
    store->append({url(path)});
    settle(*store);
    EXPECT_EQ(additions.count(), 1);
    // The revision counts additions that added something, not files.
    EXPECT_EQ(store->additionRevision(), 1);

    // One compact array, keys in their order, the bookmark as Base64.
    const QByteArray text = readFile(documentPath());
    EXPECT_FALSE(text.contains('\n'));
    const auto document = parseJson(text);
    ASSERT_TRUE(document && document->is_array() && document->size() == 1);
    QStringList keys;
    for (const auto& item : document->at(0).items())
        keys.append(toQString(item.key()));
    // This order isn't alphabetical, so the check also relies on parseJson() keeping the keys as
    // the text has them.
    EXPECT_EQ(keys, (QStringList{"id", "bookmarkData", "fallbackPath", "displayName", "addedAt"}));
    EXPECT_EQ(toQString(document->at(0).at("fallbackPath").get<std::string>()), path);
    EXPECT_EQ(toQString(document->at(0).at("displayName").get<std::string>()), QStringLiteral("report.pdf"));
    EXPECT_EQ(QFileInfo(home.dataHome() + QStringLiteral("/Korvel")).permissions() & QFile::ReadOther, 0);

    // A second run reads it back as it was, without writing.
    const QDateTime written = QFileInfo(documentPath()).lastModified();
    const QList<TrayFile> files = store->files();
    // The first store is gone before the second opens, so the second can know the entries only
    // from the document.
    store.reset();
    store = openStore();
    EXPECT_EQ(store->files(), files);
    EXPECT_EQ(readFile(documentPath()), text);
    // Saving the same bytes again would pass the text comparison but change this time.
    EXPECT_EQ(QFileInfo(documentPath()).lastModified(), written);
}

// Opens the store on each broken document in turn, then tries to append, drop and clear. The tray
// must refuse them all, as one save would replace entries it could not read.
TEST_F(FileTrayTest, ADocumentThatDoesNotDecodeLeavesTheTrayEmptyReadOnlyAndUntouched)
{
    const QString file = makeFile(QStringLiteral("a.txt"));
    const struct {
        const char* name;
        QByteArray document;
    } cases[] = {
        {"an entry without displayName",
         R"([{"id":"0F3C2A9E-1B7D-4C55-9E0A-6A1D2B3C4D5E","fallbackPath":"/tmp/x","addedAt":1}])"},
        {"not an array", R"({"files":[]})"},
        {"not JSON", "[{"},
        {"bookmark not Base64",
         R"([{"id":"0F3C2A9E-1B7D-4C55-9E0A-6A1D2B3C4D5E","bookmarkData":"*","fallbackPath":"/tmp/x","displayName":"x","addedAt":1}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(documentPath(), c.document);
        auto store = openStore();
        EXPECT_TRUE(store->files().isEmpty());
        EXPECT_FALSE(store->canWrite());
        EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t restore saved file references."));

        store->append({url(file)});
        QMimeData data;
        data.setUrls({url(file)});
        // append() has no result to check, while accept() reports the refusal to the drop's
        // sender.
        EXPECT_FALSE(store->accept(data));
        store->clear();
        settle(*store);
        EXPECT_EQ(store->fileCount(), 0);
        // Clearing a writable tray saves "[]", so this comparison would catch a clear that got
        // through.
        EXPECT_EQ(readFile(documentPath()), c.document);
    }
}

// Opening a FIFO for reading normally blocks until somebody opens it for writing. Here nobody
// does, so a plain open at start-up would hang.
TEST_F(FileTrayTest, AFifoInPlaceOfTheDocumentLeavesTheTrayReadOnlyWithoutWaiting)
{
    makeFifo(documentPath());
    // Declared outside the lambda so that the store opened under the watch can be used afterwards.
    std::unique_ptr<FileTrayDocumentStore> store;
    EXPECT_TRUE(readsWithoutWaiting(documentPath(), [&] { store = openStore(); }));
    EXPECT_TRUE(store->files().isEmpty());
    EXPECT_FALSE(store->canWrite());
    EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t restore saved file references."));
    store->append({url(makeFile(QStringLiteral("a.txt")))});
    EXPECT_EQ(store->fileCount(), 0);
    // A save that renames a new file into place would have turned the FIFO into a regular file.
    EXPECT_TRUE(isFifo(documentPath()));
}

TEST_F(FileTrayTest, AddingStandardisesPathsAndSkipsDuplicatesAndOtherUrls)
{
    const QString b = makeFile(QStringLiteral("b.txt"));
    QDir().mkpath(home.path() + QStringLiteral("/files/a"));
    // Standardised, this is files/b.txt, the same path as b.
    const QString stepped = home.path() + QStringLiteral("/files/a/../b.txt");
    const QString linkPath = home.path() + QStringLiteral("/files/link.txt");
    QFile::link(b, linkPath);

    auto store = openStore();
    // Three URLs make one entry: the first and last are the same file once standardised, and the
    // https one isn't a local file.
    store->append({url(stepped), QUrl(QStringLiteral("https://example.com/b.txt")), url(b)});
    settle(*store);
    ASSERT_EQ(store->fileCount(), 1);
    EXPECT_EQ(store->files()[0].fallbackPath, b);
    EXPECT_EQ(store->files()[0].displayName, QStringLiteral("b.txt"));
    EXPECT_TRUE(store->persistenceError().isEmpty());
    EXPECT_EQ(store->additionRevision(), 1);

    // Nothing new: nothing is published or written.
    const QByteArray document = readFile(documentPath());
    // With the document gone, any save would show by bringing it back.
    QFile::remove(documentPath());
    QSignalSpy changes(store.get(), &FileTrayStore::filesChanged);
    store->append({url(b), QUrl(QStringLiteral("mailto:a@b.c"))});
    settle(*store);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store->additionRevision(), 1);
    EXPECT_FALSE(QFileInfo::exists(documentPath()));
    writeFile(documentPath(), document);

    // A symlink is its own entry; its path is not resolved.
    store->append({url(linkPath)});
    settle(*store);
    ASSERT_EQ(store->fileCount(), 2);
    EXPECT_EQ(store->files()[1].fallbackPath, linkPath);
}

TEST_F(FileTrayTest, EntriesFollowARenameInPlaceAndKeepTheirRowWhenTheFileIsGone)
{
    const QString original = makeFile(QStringLiteral("draft.txt"));
    const QString gone = makeFile(QStringLiteral("gone.txt"));
    const QString replaced = makeFile(QStringLiteral("replaced.txt"));
    auto store = openStore();
    store->append({url(original), url(gone), url(replaced)});
    // There is no settle() before this: destroying the store has to finish the pending additions
    // and save them, or the reopened tray would lack these three rows.
    store.reset();

    const QString renamed = home.path() + QStringLiteral("/files/final.txt");
    // The saved path now leads nowhere, so only the bookmark can find the file.
    ASSERT_TRUE(QFile::rename(original, renamed));
    QFile::remove(gone);
    // Replaced by another file of the same name: found by its path.
    QFile::remove(replaced);
    writeFile(replaced, "new");

    store = openStore();
    ASSERT_EQ(store->fileCount(), 3);
    // The three rows are found in three ways: by the bookmark, by nothing, which leaves the saved
    // path, and by the path of the new file.
    EXPECT_EQ(trayPaths(*store), (QStringList{renamed, gone, replaced}));
    // Only the resolved path follows the rename; the name and the saved path stay as they were
    // when the file was added.
    EXPECT_EQ(store->files()[0].displayName, QStringLiteral("draft.txt"));
    EXPECT_EQ(store->files()[0].fallbackPath, original);

    // Duplicates are checked against where entries are now.
    store->append({url(renamed), url(gone)});
    // The renamed file matches an entry's present path and the missing one its saved path, so
    // neither is added again.
    settle(*store);
    EXPECT_EQ(store->fileCount(), 3);
}

// The view's rows follow the tray row by row: added files are inserted, a removed one is
// removed, and the rows left keep their place.
TEST_F(FileTrayTest, TheViewRowsFollowAdditionsAndRemovalsRowByRow)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.txt"));
    const QString c = makeFile(QStringLiteral("c.txt"));
    auto store = openStore();
    store->append({url(a)});
    store.reset();
    store = openStore();
    FileTrayModel& rows = *store->rows();
    ASSERT_EQ(rows.fileIds(), QStringList{uuidString(store->files()[0].id)}) << "the saved tray is published";
    // Checks the model's signals and indexes at every change from here on and aborts on the first
    // contradiction.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    // A persistent index moves with its row, so it shows whether the model announced the changes
    // properly; a reset would make it invalid.
    const QPersistentModelIndex first = rows.index(0);

    store->append({url(b), url(c)});
    settle(*store);
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.index(2).data(FileTrayModel::PathRole).toString(), c);
    EXPECT_EQ(rows.index(1).data(FileTrayModel::DisplayNameRole).toString(), QStringLiteral("b.txt"));
    const QPersistentModelIndex last = rows.index(2);
    // Taking out row 1 of a, b, c moves c from 2 to 1 and leaves a at 0. The checks come before
    // settle() because the rows must change at once.
    store->remove(store->files()[1]);
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(last.row(), 1);
    EXPECT_EQ(rows.pathOf(uuidString(store->files()[1].id)), c);
    settle(*store);
    EXPECT_EQ(rows.rowCount(), 2);
    store->clear();
    EXPECT_EQ(rows.rowCount(), 0);
    // The save that follows must not bring rows back.
    settle(*store);
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(FileTrayTest, RemovingDeletesOnlyTheTraysOwnImports)
{
    auto store = openStore();
    const QString userFile = makeFile(QStringLiteral("keep.txt"));
    // A user's file that happens to lie two levels below the imports folder's parent.
    const QString lookalike = home.dataHome() + QStringLiteral("/Korvel/Other/X/keep.png");
    writeFile(lookalike, "x");
    // The rows become 0 keep.txt, 1 the lookalike, then 2 and 3 the two imports.
    store->append({url(userFile), url(lookalike)});
    const QString imported = importImage(*store);
    const QString second = importImage(*store);
    // Equal bytes imported twice still get a folder each, so removing one can't take the other's
    // file.
    ASSERT_EQ(importFolders().size(), 2);

    store->remove(store->files()[2]);
    settle(*store);
    // The import's folder goes with its file.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(imported).absolutePath()));
    EXPECT_EQ(importFolders().size(), 1);

    store->remove(store->files()[0]);
    settle(*store);
    EXPECT_TRUE(QFileInfo::exists(userFile));

    // The lookalike and the second import are left here. Both entries go, but only the import's
    // file is deleted.
    store->clear();
    settle(*store);
    EXPECT_EQ(store->fileCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(lookalike));
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_TRUE(importFolders().isEmpty());
    EXPECT_TRUE(store->persistenceError().isEmpty());
    // An emptied tray is saved as an empty array; the document isn't deleted.
    EXPECT_EQ(readFile(documentPath()), QByteArray("[]"));
}

TEST_F(FileTrayTest, AFailedSaveKeepsImportsUntilASaveWithoutThemSucceeds)
{
    const QString userFile = makeFile(QStringLiteral("keep.txt"));
    auto store = openStore();
    store->append({url(userFile)});
    const QString imported = importImage(*store);
    // Names both the user's file and the import, and later serves as the document found after a
    // restart.
    const QByteArray saved = readFile(documentPath());

    // A folder where the document goes makes every save fail, even for root.
    ASSERT_TRUE(QFile::remove(documentPath()));
    ASSERT_TRUE(QDir().mkpath(documentPath()));
    store->clear();
    settle(*store);
    EXPECT_EQ(store->fileCount(), 0);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t save file references."));
    // The last document saved still names the import, so deleting the file now would leave a
    // restart with an entry whose file is gone.
    EXPECT_TRUE(QFileInfo::exists(imported));

    // Appending keeps the new entry in memory and the message up.
    const QString later = makeFile(QStringLiteral("later.txt"));
    store->append({url(later)});
    settle(*store);
    EXPECT_EQ(trayPaths(*store), QStringList{later});
    EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t save file references."));
    EXPECT_TRUE(QFileInfo::exists(imported));

    // After a restart the old document brings the entries back, with their import.
    store.reset();
    // The store was destroyed while the folder still blocked saving, so its newer contents never
    // reached the disk.
    ASSERT_TRUE(QDir(documentPath()).removeRecursively());
    writeFile(documentPath(), saved);
    store = openStore();
    EXPECT_EQ(trayPaths(*store), (QStringList{userFile, imported}));

    // Removed while saving fails, then saved: the import goes with that later save.
    ASSERT_TRUE(QFile::remove(documentPath()));
    ASSERT_TRUE(QDir().mkpath(documentPath()));
    store->remove(store->files()[1]);
    settle(*store);
    EXPECT_TRUE(QFileInfo::exists(imported));
    ASSERT_TRUE(QDir(documentPath()).removeRecursively());
    // The append saves the whole tray, now without the import, and only that success lets the
    // import's folder go.
    store->append({url(later)});
    settle(*store);
    EXPECT_TRUE(store->persistenceError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(imported).absolutePath()));
    EXPECT_TRUE(importFolders().isEmpty());
    // A second store reads the document afresh, so this checks what was saved and not what the
    // first store remembers.
    EXPECT_EQ(trayPaths(*openStore()), (QStringList{userFile, later}));
}

// A disk held frozen makes every write of the tray wait; the waits are the worker's, so each
// call returns at once, a removal leaves the rows at once, and what was asked for meanwhile is
// shown and saved once the disk thaws.
TEST_F(FileTrayTest, WhileTheDiskIsHeldNoCallWaitsForIt)
{
    // Declared before the store and so destroyed after it: the unmount waits until the store is
    // gone. If a check ends the test early, the guard still thaws the disk.
    HeldDisk disk;
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    // Only the tray's data moves to the held disk. The files made below stay in the temporary home
    // and can be read throughout.
    qputenv("XDG_DATA_HOME", disk.path().toUtf8()); // put back by the temporary home
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.txt"));
    const QString c = makeFile(QStringLiteral("c.txt"));
    auto store = openStore();
    store->append({url(a), url(b)});
    settle(*store);
    ASSERT_EQ(store->fileCount(), 2);

    disk.hold();
    // The tray is a, b. Removing a leaves only b in the rows although the save is stuck.
    store->remove(store->files().constFirst());
    EXPECT_EQ(store->rows()->fileIds(), QStringList{uuidString(store->files().constFirst().id)});
    store->append({url(c)});
    QMimeData image;
    image.setData(QStringLiteral("image/png"), "png");
    // True means the drop was taken on; its image can't be written until the disk thaws.
    EXPECT_TRUE(store->accept(image));
    store->remove(store->files().constFirst());
    EXPECT_EQ(store->rows()->count(), 0);
    // settle() would wait for the worker, which is stuck on the disk, so only the calls already
    // posted are delivered.
    deliverPostedCalls();
    EXPECT_FALSE(store->isIdle());
    EXPECT_EQ(store->fileCount(), 0) << "additions wait for the disk";
    // Asked before the thaw: a call that had blocked this thread would have returned only after
    // the guard's ten seconds.
    EXPECT_FALSE(disk.waitedForTheGuard());

    disk.thaw();
    settle(*store);
    ASSERT_EQ(store->fileCount(), 2);
    // The additions appear in the order they were asked for, the file before the image.
    EXPECT_EQ(trayPaths(*store)[0], c);
    // An image dropped without a file has no name to take over, so the store gives it this one.
    EXPECT_EQ(store->files()[1].displayName, QStringLiteral("Dropped image.png"));
    EXPECT_TRUE(store->persistenceError().isEmpty());
    const QList<TrayFile> files = store->files();
    store.reset();
    EXPECT_EQ(openStore()->files(), files);
}

// The tray's data folder on the failing disk.
class FileTrayOnAFailingDisk : public FailingWritesTest<FileTrayTest> {
protected:
    void SetUp() override
    {
        FailingWritesTest::SetUp();
        // A skip in the base's SetUp() returns only from that function, so it has to be asked
        // about before the disk is used.
        if (!IsSkipped())
            qputenv("XDG_DATA_HOME", disk->path().toUtf8()); // put back by the temporary home
    }
    QString trayDocumentPath() const { return disk->path() + QStringLiteral("/Korvel/file-tray.json"); }
};

// The running tray goes from first, to first and second, to second alone, while the document stays
// at first. The next save that works writes the whole tray and so catches up on both failed
// changes.
TEST_P(FileTrayOnAFailingDisk, AFailedSaveIsReportedAndTheDocumentStaysWhole)
{
    const QString first = makeFile(QStringLiteral("first.txt"));
    const QString second = makeFile(QStringLiteral("second.txt"));
    auto store = openStore();
    store->append({url(first)});
    settle(*store);
    ASSERT_TRUE(store->persistenceError().isEmpty());
    const QByteArray saved = readFile(trayDocumentPath());

    disk->begin();
    store->append({url(second)});
    settle(*store);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t save file references."));
    store->remove(store->files().constFirst());
    settle(*store);
    EXPECT_EQ(store->persistenceError(), QStringLiteral("Couldn’t save file references."));
    disk->end();
    // Equal bytes rule out a half-written document as well as a changed one.
    EXPECT_EQ(readFile(trayDocumentPath()), saved);
    EXPECT_EQ(trayPaths(*openStore()), QStringList{first});

    const QString third = makeFile(QStringLiteral("third.txt"));
    store->append({url(third)});
    settle(*store);
    EXPECT_TRUE(store->persistenceError().isEmpty());
    // The file second was added while writes failed and is saved only now, along with third.
    EXPECT_EQ(trayPaths(*openStore()), (QStringList{second, third}));
}

// Runs the test once for each kind of write fault, named by writeFaultName.
INSTANTIATE_TEST_SUITE_P(, FileTrayOnAFailingDisk, ::testing::ValuesIn(kWriteFaults), writeFaultName);

TEST_F(FileTrayTest, TheFileDialogsAddThePickedFilesOrFolderWithoutBlocking)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString folder = home.path() + QStringLiteral("/files/Folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    // One way to open a dialog, the mode it must have and the path to pick in it.
    struct Case {
        void (FileTrayDocumentStore::*choose)();
        QFileDialog::FileMode mode;
        QString picked;
    };
    auto store = openStore();
    for (const Case& each : {Case{&FileTrayDocumentStore::chooseFiles, QFileDialog::ExistingFiles, a},
                             Case{&FileTrayDocumentStore::chooseFolder, QFileDialog::Directory, folder}}) {
        SCOPED_TRACE(each.picked.toStdString());
        const int before = store->fileCount();
        (store.get()->*each.choose)(); // returns with the dialog open
        QFileDialog* dialog = nullptr;
        // The dialog appears only as events run; the condition stores the pointer as it finds it.
        ASSERT_TRUE(pumpUntil([&] { return (dialog = openDialog()) != nullptr; }));
        EXPECT_EQ(dialog->fileMode(), each.mode);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Add"));
        // Goes to the folder that holds the pick before selecting it there.
        dialog->setDirectory(QFileInfo(each.picked).absolutePath());
        dialog->selectFile(each.picked);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept() is protected
        ASSERT_TRUE(pumpUntil([&] { return store->fileCount() == before + 1; }));
        EXPECT_EQ(trayPaths(*store).constLast(), each.picked);
        // The old dialog must be gone before the next round, or openDialog() could find it instead
        // of the new one.
        ASSERT_TRUE(pumpUntil([] { return openDialog() == nullptr; }));
    }

    // A dialog closed without "Add" adds nothing.
    store->chooseFiles();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = openDialog()) != nullptr; }));
    dialog->reject();
    deliverPostedCalls();
    // The two entries are the file and the folder picked in the loop.
    EXPECT_EQ(store->fileCount(), 2);
}
