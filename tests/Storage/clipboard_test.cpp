/*
 * Checks how the history database stores, orders, favours and deletes clipboard entries, and how
 * it reads long texts. Tests move a manual clock by hand, so createdAt settles which row is
 * newest, and read the rows back newest first. An image entry is a row plus two files in the
 * assets folder, so several tests compare that folder with the rows after a change. Where a test
 * needs a row that the normal calls would not write, it plants one with raw SQL and then runs the
 * normal calls on it.
 */
#include "tests/Storage/HistoryTestSupport.h"

#include "Core/Text/DrawnText.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

using namespace korvel;
using namespace korvel::test;

namespace {

// The fixed name order lets two listings be compared as whole lists. In it X-thumb.png comes
// before X.png, because '-' sorts before '.'.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

} // namespace

// The third argument identifies the content: adding "same" twice must renew the first row's time
// and reuse its files, while the different "other" gets a row of its own.
TEST_F(HistoryDatabaseTest, SameContentKeepsOneRowMovedToTheTopWithoutANewFile)
{
    clock.advance(seconds(1));
    database().addClipboardEntry(ClipboardEntryKind::Image, QStringLiteral("Picture"), QStringLiteral("same"),
                                 QByteArray("png"), QByteArray("thumb"));
    addText(QStringLiteral("later"), QStringLiteral("other"));
    const QStringList files = filesIn(database().assetsDirectory());
    // One image makes two files, its payload and its thumbnail; the text entry adds none.
    ASSERT_EQ(files.size(), 2);

    clock.advance(seconds(5));
    database().addClipboardEntry(ClipboardEntryKind::Image, QStringLiteral("Picture"), QStringLiteral("same"),
                                 QByteArray("png"), QByteArray("thumb"));
    EXPECT_EQ(database().countClipboardEntries(), 2);
    EXPECT_EQ(texts({}), (QStringList{QStringLiteral("Picture"), QStringLiteral("later")}));
    EXPECT_EQ(database().clipboardEntries({}, false, 1).at(0).createdAt, clock.now());
    // Equal lists mean equal names, so the files were neither added to nor replaced under new
    // names.
    EXPECT_EQ(filesIn(database().assetsDirectory()), files);

    // Without this second the touched row would share its time with the picture, and the order
    // would not show that the touch worked.
    clock.advance(seconds(1));
    database().touchClipboardEntry(idOf(QStringLiteral("later")));
    EXPECT_EQ(texts({}).at(0), QStringLiteral("later"));
}

// The cap is a rule on the number of favourites, not on calls: the tests below separate a real
// 101st favourite from calls that add none.
TEST_F(HistoryDatabaseTest, FavouritesStopAtTheCapButAMissingRowChangesNothing)
{
    // The <= makes one entry more than the cap: with a limit of 100 these are "entry 0" to "entry
    // 100". The next loop favours the first 100 and leaves "entry 100" over.
    for (int i = 0; i <= HistoryDatabase::kFavouriteLimit; ++i)
        addText(QStringLiteral("entry %1").arg(i), QString::number(i));
    for (int i = 0; i < HistoryDatabase::kFavouriteLimit; ++i)
        database().setClipboardFavourite(idOf(QStringLiteral("entry %1").arg(i)), true);
    const qint64 extra = idOf(QStringLiteral("entry 100"));

    try {
        database().setClipboardFavourite(extra, true);
        ADD_FAILURE() << "the 101st favourite was kept";
    } catch (const HistoryDatabaseFailure& failure) {
        EXPECT_EQ(failure.code(), HistoryDatabaseError::Execute);
        EXPECT_EQ(failure.message(),
                  QStringLiteral("You can keep up to 100 favourites. Remove a favourite to save another."));
    }
    // The limit of 1000 lies well above the cap, so a 101st favourite would show here instead of
    // being cut off by the query.
    EXPECT_EQ(database().clipboardEntries({}, true, 1000).size(), 100u);

    // Setting a favourite again at the cap is fine; so is a row deleted meanwhile.
    EXPECT_NO_THROW(database().setClipboardFavourite(idOf(QStringLiteral("entry 0")), true));
    // This id lies beyond the rows added above, so it stands for a row that is gone. The cap must
    // not be reported for it, although 100 favourites exist.
    EXPECT_NO_THROW(database().setClipboardFavourite(extra + 1000, true));
    EXPECT_EQ(database().countClipboardEntries(), 101);

    // Taking one favourite away leaves 99, so the entry refused before now fits as the 100th.
    database().setClipboardFavourite(idOf(QStringLiteral("entry 0")), false);
    database().setClipboardFavourite(extra, true);
    // Search text, favourites filter and limit apply together: 100 favourites match "entry", and
    // one comes back.
    EXPECT_EQ(texts(QStringLiteral("entry"), true, 1).size(), 1);
    EXPECT_TRUE(texts({}, true).contains(QStringLiteral("entry 100")));
    EXPECT_FALSE(texts({}, true).contains(QStringLiteral("entry 0")));
}

// A file entry's payload path is the user's own file, while an image entry's paths are files the
// database wrote. Deletion must tell the two apart, both when clearing and when removing one row.
TEST_F(HistoryDatabaseTest, ClearKeepsFavouritesWithTheirFilesAndRemovalNeverTouchesTheUsersFile)
{
    const QString usersFile = home.path() + QStringLiteral("/report.pdf");
    writeFile(usersFile, "mine");
    clock.advance(seconds(1));
    database().addClipboardEntry(ClipboardEntryKind::File, usersFile, QStringLiteral("file"), std::nullopt,
                                 std::nullopt, QUrl::fromLocalFile(usersFile));
    clock.advance(seconds(1));
    database().addClipboardEntry(ClipboardEntryKind::Image, QStringLiteral("kept"), QStringLiteral("kept"),
                                 QByteArray("1"), QByteArray("1t"));
    clock.advance(seconds(1));
    database().addClipboardEntry(ClipboardEntryKind::Image, QStringLiteral("gone"), QStringLiteral("gone"),
                                 QByteArray("2"), QByteArray("2t"));
    addText(QStringLiteral("text"), QStringLiteral("text"));
    database().setClipboardFavourite(idOf(QStringLiteral("kept")), true);
    // Read before the clear, since the paths are needed afterwards to name the files that must
    // remain.
    const auto kept = database().clipboardEntries(QStringLiteral("kept"), false, 1).at(0);
    EXPECT_EQ(database().clipboardEntries(usersFile, false, 1).at(0).payloadPath, usersFile);

    database().clearClipboardHistory();
    EXPECT_EQ(texts({}), QStringList{QStringLiteral("kept")});
    // The thumbnail is listed first to match the name order of filesIn.
    EXPECT_EQ(filesIn(database().assetsDirectory()),
              (QStringList{QFileInfo(*kept.thumbnailPath).fileName(), QFileInfo(*kept.payloadPath).fileName()}));
    EXPECT_TRUE(QFile::exists(usersFile));

    // Being a favourite protects a row from the clear, not from its own removal, which takes both
    // files with it.
    database().removeClipboardEntry(kept.id);
    EXPECT_EQ(database().countClipboardEntries(), 0);
    EXPECT_TRUE(filesIn(database().assetsDirectory()).isEmpty());

    clock.advance(seconds(1));
    // The clear deleted the first file entry, so it is added again to try the removal of a single
    // row on it.
    database().addClipboardEntry(ClipboardEntryKind::File, usersFile, QStringLiteral("file"), std::nullopt,
                                 std::nullopt, QUrl::fromLocalFile(usersFile));
    database().removeClipboardEntry(idOf(usersFile));
    EXPECT_EQ(database().countClipboardEntries(), 0);
    EXPECT_EQ(readFile(usersFile), QByteArray("mine"));
}

// Each case pairs a good payload path with a bad thumbnail path. Both paths must be checked before
// anything is deleted, or own.png would be lost when the thumbnail is refused.
TEST_F(HistoryDatabaseTest, AssetPathsOutsideThePrivateFolderStopRemovalAndClear)
{
    const QString assets = database().assetsDirectory();
    const QString outside = home.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    writeFile(outside + QStringLiteral("/victim.png"), "precious");
    ASSERT_TRUE(QFile::link(outside, assets + QStringLiteral("/linked")));
    writeFile(assets + QStringLiteral("/own.png"), "own");

    // The last two paths begin with the assets folder's own path, so comparing the beginning of
    // the text is not enough: one leaves through the link, the other through "..".
    const QString cases[] = {
        outside + QStringLiteral("/victim.png"),
        assets + QStringLiteral("/linked/victim.png"),
        assets + QStringLiteral("/../../../../outside/victim.png"),
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        raw().exec(QStringLiteral("DELETE FROM clipboard_entries"));
        raw().exec(QStringLiteral("INSERT INTO clipboard_entries(kind, text, payload_path, thumbnail_path, "
                                  "created_at, content_hash) VALUES ('image', 'x', %1, %2, 1, 'x')")
                       .arg(sqlText(assets + QStringLiteral("/own.png")), sqlText(path)));
        const qint64 id = idOf(QStringLiteral("x"));
        // Both operations run on the same row, so the first must leave it whole for the second to
        // be tested at all.
        for (const auto& operation : {std::function<void()>([&] { database().removeClipboardEntry(id); }),
                                      std::function<void()>([&] { database().clearClipboardHistory(); })}) {
            try {
                operation();
                ADD_FAILURE() << "removed";
            } catch (const HistoryDatabaseFailure& failure) {
                EXPECT_EQ(failure.message(),
                          QStringLiteral("A clipboard asset path is outside Korvel’s private storage."));
            }
            EXPECT_EQ(database().countClipboardEntries(), 1);
            EXPECT_TRUE(QFile::exists(assets + QStringLiteral("/own.png")));
            EXPECT_EQ(readFile(outside + QStringLiteral("/victim.png")), QByteArray("precious"));
        }
    }
}

// A missing file cannot be resolved to its real path, so a check that a path lies inside the
// assets folder must still accept it, even when that folder is itself reached through a link.
TEST(HistoryDatabaseAssets, AFileThatIsGoneIsNoObstacleAlsoBehindALinkedFolder)
{
    TemporaryHome home;
    ManualClock clock;
    // The data folder reached through a symbolic link, as with a linked home folder.
    QDir().mkpath(home.path() + QStringLiteral("/real"));
    ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/real"), home.path() + QStringLiteral("/link")));
    HistoryDatabase database(clock, home.path() + QStringLiteral("/link/Korvel"));

    for (const char* name : {"a", "b", "c"}) {
        clock.advance(seconds(1));
        database.addClipboardEntry(ClipboardEntryKind::Image, QString::fromLatin1(name), QString::fromLatin1(name),
                                   QByteArray("png"), QByteArray("thumb"));
    }
    const auto entries = database.clipboardEntries({}, false, 10);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].payloadPath->startsWith(home.path() + QStringLiteral("/link/")));
    // Every thumbnail goes, and the newest entry, "c", also loses its payload. Removal then meets
    // an entry with no files left, and the clear meets two with a payload but no thumbnail.
    for (const auto& entry : entries)
        QFile::remove(*entry.thumbnailPath);
    QFile::remove(*entries[0].payloadPath);

    database.removeClipboardEntry(entries[0].id);
    EXPECT_EQ(database.countClipboardEntries(), 2);
    database.clearClipboardHistory();
    EXPECT_EQ(database.countClipboardEntries(), 0);
    EXPECT_TRUE(QDir(database.assetsDirectory()).entryList(QDir::Files).filter(QStringLiteral(".png")).isEmpty());
}

// A row carries what a view draws of its text: a longer text comes cut, as drawnText cuts it,
// with only its beginning read; the whole text, NUL bytes and all, is read apart.
TEST_F(HistoryDatabaseTest, ALongTextsRowHoldsItsBeginningAndTheWholeTextIsReadApart)
{
    // One UTF-16 unit but three bytes in UTF-8, so 50000 of them take 150000 bytes; lengths in
    // units and in bytes must not be mixed up.
    const QString euro(QChar(0x20AC));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x99\x82"); // two UTF-16 units, four bytes
    // The first two cases stand on either side of the limit: exactly kDrawnTextLength units is
    // whole, one more is cut. The NUL case gives its length of 11, as the literal would otherwise
    // end at "hello".
    const struct {
        const char* name;
        QString text;
        bool cut;
    } cases[] = {
        {"as long as drawn", QString(kDrawnTextLength, QLatin1Char('a')), false},
        {"one longer", QString(kDrawnTextLength + 1, QLatin1Char('a')), true},
        {"three bytes a character", euro.repeated(50000), true},
        {"four bytes a character", emoji.repeated(50000), true},
        {"NUL bytes", QString::fromUtf8(QByteArray("hello\0world", 11)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray utf8 = c.text.toUtf8();
        clock.advance(seconds(1));
        database().addClipboardText(ClipboardEntryKind::Text, utf8, QString::fromLatin1(c.name));
        const ClipboardEntry entry = database().clipboardEntries({}, false, 1).at(0);
        EXPECT_EQ(entry.isTextCut, c.cut);
        EXPECT_EQ(entry.text, drawnText(c.text));
        EXPECT_EQ(database().clipboardEntryText(entry.id), utf8);
    }
    // A missing row gives no value at all, which keeps it apart from a row whose text is empty.
    EXPECT_EQ(database().clipboardEntryText(-1), std::nullopt) << "no such row";
}

// The page of a history that holds a text of 20 MB never loads that text: SQLite's memory
// stays far below its size, where a column read would take it whole.
TEST_F(HistoryDatabaseTest, ThePageNeverLoadsALongTextWhole)
{
    const QByteArray huge = QByteArray("words and more words ").repeated(1'000'000);
    database().addClipboardText(ClipboardEntryKind::Text, huge, QStringLiteral("huge"));
    addText(QStringLiteral("short"), QStringLiteral("short"));
    // Resets the peak to the memory in use now, so that what storing the huge text took does not
    // count against reading the page.
    sqlite3_memory_highwater(1);
    const auto entries = database().clipboardEntries({}, false, 10);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[1].isTextCut);
    // The text is 21 bytes repeated a million times, so the peak must stay under 5250000 bytes.
    // This has to come before the next line, which loads the whole text and raises the peak.
    EXPECT_LT(sqlite3_memory_highwater(0), huge.size() / 4);
    EXPECT_EQ(database().clipboardEntryText(entries[1].id)->size(), huge.size());
}
