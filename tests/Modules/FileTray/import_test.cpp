/*
 * Exercises how a tray store takes dropped data: local files are listed under their own paths,
 * while bare image data is written to a file in a new folder below the imports directory and that
 * copy is listed. The store answers a drop at once through the return value of accept, but entries
 * and errors appear later, so the tests pump the event loop or settle the store before checking
 * them. Saved tray, imports and sample files share the fixture's temporary home, so a store opened
 * later in a test reads what is on disk by then.
 */
#include "Core/Uuid.h"
#include "Modules/FileTray/FileTrayImport.h"
#include "tests/Modules/FileTray/FileTrayFixture.h"

#include <QFile>
#include <QMimeData>
#include <QSignalSpy>

using namespace korvel;
using namespace korvel::test;

namespace {

// The drop format that carries a proposed file name next to the image bytes; without it the import
// falls back to "Dropped image".
const QString kSuggestedName = QStringLiteral("application/x-kde-suggestedfilename");

} // namespace

// The last path component loses its extension and gains the one of the MIME type, so "photo.heic"
// offered as image/jpeg becomes "photo.jpeg". Components that leave no usable base, such as "..",
// ".", ".png" or the empty one after "dir/", give "Dropped image". A type without a known
// extension leaves the name alone, as "a.b.c" shows.
TEST(FileTrayImportNames, OnlyTheLastComponentOfASuggestedNameIsUsedWithTheTypesExtension)
{
    const struct {
        std::optional<QString> suggested;
        const char* mimeType;
        const char* name;
    } cases[] = {
        {QStringLiteral("Screenshot"), "image/png", "Screenshot.png"},
        {QStringLiteral("photo.heic"), "image/jpeg", "photo.jpeg"},
        {QStringLiteral("scan"), "image/tiff", "scan.tiff"},
        {QStringLiteral("a/b.png"), "image/png", "b.png"},
        {QStringLiteral("a/../b.png"), "image/png", "b.png"},
        {QStringLiteral("/etc/.."), "image/png", "Dropped image.png"},
        {QStringLiteral("."), "image/gif", "Dropped image.gif"},
        {QStringLiteral("dir/"), "image/png", "Dropped image.png"},
        {QStringLiteral(".png"), "image/png", "Dropped image.png"},
        {std::nullopt, "image/webp", "Dropped image.webp"},
        {QStringLiteral("a.b.c"), "image/x-unknown-korvel", "a.b.c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(importedImageName(c.suggested, QString::fromLatin1(c.mimeType)), QString::fromUtf8(c.name));
    }
}

TEST_F(FileTrayTest, DroppedFilesAreKeptByReference)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.odt"));
    const QString png = makeFile(QStringLiteral("picture.png"), "\x89PNG");
    auto store = openStore();
    // Counts batches of additions, not files: a drop that adds three files at once must signal
    // once.
    QSignalSpy additions(store.get(), &FileTrayStore::additionRevisionChanged);

    QMimeData three;
    three.setUrls({url(a), url(b), url(png)});
    three.setData(QStringLiteral("image/png"), "\x89PNG"); // a file manager may offer both
    EXPECT_TRUE(store->accept(three));
    ASSERT_TRUE(pumpUntil([&] { return store->fileCount() == 3; }));
    EXPECT_EQ(trayPaths(*store), (QStringList{a, b, png}));
    // The PNG bytes offered beside the URLs were ignored: had they been imported, this folder
    // would exist.
    EXPECT_FALSE(QFileInfo::exists(importsPath()));

    // The same files again, and a file with a text snippet.
    EXPECT_TRUE(store->accept(three));
    const QString c = makeFile(QStringLiteral("c.txt"));
    QMimeData mixed;
    mixed.setText(QStringLiteral("a snippet"));
    // Only the local file counts here; the web link and the text snippet are passed over without
    // spoiling the drop.
    mixed.setUrls({QUrl(QStringLiteral("https://example.com/x.png")), url(c)});
    EXPECT_TRUE(store->accept(mixed));
    ASSERT_TRUE(pumpUntil([&] { return store->fileCount() == 4; }));
    settle(*store); // every drop answered: no addition is still to come
    EXPECT_EQ(trayPaths(*store), (QStringList{a, b, png, c}));
    // One for the first three files and one for c.txt. The repeated drop was accepted but added
    // nothing, so it did not signal.
    EXPECT_EQ(additions.count(), 2);
}

// Each case drops image bytes with no URLs and expects one new folder, named by an upper-case
// UUID, holding just the image file.
TEST_F(FileTrayTest, ImageDataIsCopiedIntoAFolderOfItsOwn)
{
    const struct {
        const char* name;
        QList<std::pair<QString, QByteArray>> formats;
        QString fileName;
        QByteArray bytes;
    } cases[] = {
        {"suggested name", {{kSuggestedName, "Screenshot"}, {"image/png", "png bytes"}}, "Screenshot.png", "png bytes"},
        {"TIFF before PNG",
         {{"text/plain", "x"}, {"image/tiff", "tiff bytes"}, {"image/png", "png bytes"}},
         "Dropped image.tiff",
         "tiff bytes"},
        {"a path as suggested name", {{kSuggestedName, "a/../b.png"}, {"image/jpeg", "jpeg"}}, "b.jpeg", "jpeg"},
    };
    auto store = openStore();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        for (const auto& [format, bytes] : c.formats)
            data.setData(format, bytes);
        // The store is shared by the cases, so entries and folders pile up; the state before each
        // drop lets the new folder be found by difference.
        const int before = store->fileCount();
        const QStringList foldersBefore = importFolders();
        EXPECT_TRUE(store->accept(data));
        ASSERT_TRUE(pumpUntil([&] { return store->fileCount() == before + 1; }));

        QStringList folders = importFolders();
        for (const QString& folder : foldersBefore)
            folders.removeOne(folder);
        ASSERT_EQ(folders.size(), 1);
        EXPECT_TRUE(parseUuid(folders[0], false));
        EXPECT_EQ(folders[0], folders[0].toUpper());
        const QString path = importsPath() + QLatin1Char('/') + folders[0] + QLatin1Char('/') + c.fileName;
        // The exact list also proves that no partial or helper file stays beside the image.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{c.fileName});
        EXPECT_EQ(readFile(path), c.bytes);
        EXPECT_EQ(store->files().constLast().resolvedPath(), path);
        EXPECT_EQ(store->files().constLast().displayName, c.fileName);
    }
}

TEST_F(FileTrayTest, DropsWithoutFilesOrImagesAndDropsOnAReadOnlyTrayTakeNothing)
{
    auto store = openStore();
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    text.setUrls({QUrl(QStringLiteral("https://example.com/"))});
    EXPECT_FALSE(store->accept(text));

    // Written only after the first store has read its empty tray. The second store finds a
    // document it cannot parse and becomes read-only, so it refuses even an image that a working
    // tray would take.
    writeFile(documentPath(), "not json");
    auto readOnly = openStore();
    QMimeData image;
    image.setData(QStringLiteral("image/png"), "png");
    EXPECT_FALSE(readOnly->accept(image));
    // Both stores must be idle before the counts mean anything; an import still running could add
    // an entry after the check.
    settle(*readOnly);
    settle(*store);
    EXPECT_EQ(store->fileCount(), 0);
    EXPECT_EQ(readOnly->fileCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(importsPath()));
}

TEST_F(FileTrayTest, AFailedCopyLeavesNoFolderAndSaysWhy)
{
    auto store = openStore();
    QMimeData data;
    // Longer than a file name may be: the folder is made, the file is not.
    data.setData(kSuggestedName, QByteArray(300, 'n'));
    data.setData(QStringLiteral("image/png"), "png");
    // Accepted although the copy will fail: the return value says only that the drop holds
    // something to import, and the failure arrives later as the error text.
    EXPECT_TRUE(store->accept(data));
    ASSERT_TRUE(pumpUntil([&] { return !store->persistenceError().isEmpty(); }));
    EXPECT_TRUE(store->persistenceError().startsWith(QStringLiteral("Couldn’t import the dropped image: ")))
        << store->persistenceError().toStdString();
    // Longer than the bare prefix, so a reason follows it.
    EXPECT_GT(store->persistenceError().size(), QStringLiteral("Couldn’t import the dropped image: ").size());
    // The folder made for the failed copy is removed again, which keeps empty UUID folders from
    // piling up.
    EXPECT_TRUE(importFolders().isEmpty());
    EXPECT_EQ(store->fileCount(), 0);

    // "TrayImports" taken by a file: the folder cannot be made.
    ASSERT_TRUE(QDir(importsPath()).removeRecursively());
    // The directory had to go first, since a file cannot be written over it.
    writeFile(importsPath(), "in the way");
    data.setData(kSuggestedName, "fine");
    EXPECT_TRUE(store->accept(data));
    // The earlier error still stands at this point, so waiting for any non-empty text would end at
    // once; the wait looks for words of the new one.
    ASSERT_TRUE(pumpUntil([&] { return store->persistenceError().contains(QStringLiteral("could not be created")); }));
    EXPECT_EQ(store->fileCount(), 0);

    // Image data that never arrives.
    QMimeData empty;
    empty.setData(QStringLiteral("image/png"), QByteArray());
    EXPECT_TRUE(store->accept(empty));
    // Compared whole: with no bytes there is no system error to quote, so the message ends in a
    // full stop instead of a colon and reason.
    ASSERT_TRUE(pumpUntil([&] { return store->persistenceError() == QStringLiteral("Couldn’t import the dropped image."); }));

    // The next successful save clears the message.
    store->append({url(makeFile(QStringLiteral("ok.txt")))});
    settle(*store);
    EXPECT_TRUE(store->persistenceError().isEmpty());
}

// Closing the tray finishes what its drops started: their entries are saved, none is lost.
TEST_F(FileTrayTest, DropsTakenJustBeforeTheTrayGoesAreSaved)
{
    const QString a = makeFile(QStringLiteral("a.txt"));
    auto store = openStore();
    QMimeData files;
    files.setUrls({url(a)});
    QMimeData image;
    image.setData(QStringLiteral("image/png"), "png");
    EXPECT_TRUE(store->accept(files));
    EXPECT_TRUE(store->accept(image));
    // Destroyed without pumping the event loop in between, so the destructor itself has to see
    // both drops through to the saved document.
    store.reset();

    store = openStore();
    ASSERT_EQ(store->fileCount(), 2);
    // The entries come back in the order of the drops, the file first and the image second.
    EXPECT_EQ(trayPaths(*store)[0], a);
    ASSERT_EQ(importFolders().size(), 1);
    EXPECT_EQ(trayPaths(*store)[1], importsPath() + QLatin1Char('/') + importFolders()[0] + QStringLiteral("/Dropped image.png"));
}
