/*
 * Checks what opening the history does with what it finds on disk: nothing yet, a usable history,
 * an unreadable one, a locked one, or another opener at work. A first start copies a template into
 * place. Something unreadable is moved aside under a new name and replaced by an empty history,
 * while a lock is reported as a failure and moves nothing. The tests prepare the folder first,
 * construct a HistoryDatabase on it, and then look at file types, modes, bytes and open
 * descriptors as well as at the rows.
 */
#include "tests/Storage/HistoryTestSupport.h"

#include "Platform/StandardLocations.h"

#include <QFileInfo>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Follows a link to its target, unlike entryType.
QFile::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions(); }

// Qt reports the rights of the file's owner and of the current user as separate flags. Both are
// set for a file of one's own, so an exact comparison needs both: this is mode 0600, and the
// folder's below is 0700.
constexpr QFile::Permissions kUserOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions kUserOnlyFolder = kUserOnlyFile | QFile::ExeOwner | QFile::ExeUser;

// The type bits of what is at `path`, the link itself for a link; 0 when nothing is there.
mode_t entryType(const QString& path)
{
    // lstat does not follow links, so a link moved aside can be told from a copy of its target,
    // and a link to nowhere still counts as present.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QString databasePathIn(const QString& base) { return base + QStringLiteral("/ClipboardHistory/history.sqlite3"); }

// A history with rows, closed, in `base`; returns the database's path.
QString historyWithRows(const QString& base, const Clock& clock)
{
    // The connection closes when the function returns. As the last one it moves the log's contents
    // into the main file, so a caller can read all 200 rows from that file alone. Each text has at
    // least 140 characters, which makes the file long enough for half of it to be a real loss.
    HistoryDatabase database(clock, base);
    for (int row = 0; row < 200; ++row)
        database.addClipboardEntry(ClipboardEntryKind::Text, QStringLiteral("entry %1").arg(row).repeated(20),
                                   QString::number(row));
    return database.databasePath();
}

} // namespace

// Opens at the default place, under the application support folder. The modes matter for each file
// that holds history: the database, its log and the images.
TEST_F(HistoryDatabaseTest, OpensACopyOfTheBundledTemplateThatOnlyTheUserCanRead)
{
    const QString assets = applicationSupportPath() + QStringLiteral("/ClipboardHistory");
    EXPECT_EQ(database().assetsDirectory(), assets);
    EXPECT_EQ(database().databasePath(), assets + QStringLiteral("/history.sqlite3"));
    EXPECT_EQ(modeOf(assets), kUserOnlyFolder);
    EXPECT_EQ(modeOf(database().databasePath()), kUserOnlyFile);
    EXPECT_EQ(raw().value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(raw().value(QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));

    clock.advance(seconds(1));
    database().addClipboardEntry(ClipboardEntryKind::Image, QStringLiteral("Image"), QStringLiteral("h"),
                                 QByteArray("png"), QByteArray("thumb"));
    const auto entry = database().clipboardEntries({}, false, 10).at(0);
    EXPECT_FALSE(entry.isFavourite); // the column's default
    // The log holds rows not yet moved into the database file, so it must be as private as that
    // file.
    EXPECT_EQ(modeOf(database().databasePath() + QStringLiteral("-wal")), kUserOnlyFile);
    EXPECT_EQ(entry.createdAt, clock.now());
    EXPECT_EQ(modeOf(*entry.payloadPath), kUserOnlyFile);
    EXPECT_EQ(modeOf(*entry.thumbnailPath), kUserOnlyFile);
    EXPECT_EQ(readFile(*entry.thumbnailPath), QByteArray("thumb"));
    // The two files of an image share a name: X-thumb.png belongs to X.png.
    EXPECT_TRUE(entry.payloadPath->endsWith(QFileInfo(*entry.thumbnailPath).fileName().replace("-thumb", "")));

    // A second connection on the same file works beside the first.
    HistoryDatabase second(clock);
    EXPECT_EQ(second.countClipboardEntries(), 1);
}

// A bad template is an error to report, not a damaged history to keep aside: the constructor
// throws, and the folder must look as if no opening had been tried.
TEST(HistoryDatabaseOpening, RefusesTemplatesItCannotUseAndLeavesNothingOpen)
{
    TemporaryHome home;
    ManualClock clock;
    const QString good = home.path() + QStringLiteral("/good.sqlite3");
    ASSERT_TRUE(QFile::copy(HistoryDatabase::bundledTemplatePath(), good));
    // The copy takes over the template's mode, which may forbid writing; the SQL run on files
    // derived from it needs write access.
    QFile::setPermissions(good, QFile::ReadOwner | QFile::WriteOwner);

    // A template made from the good one with SQLite's API.
    const auto derived = [&](const QString& name, const QString& sql) {
        const QString path = home.path() + QLatin1Char('/') + name;
        QFile::copy(good, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        RawDatabase(path).exec(sql);
        return path;
    };
    const QString notADatabase = home.path() + QStringLiteral("/text.sqlite3");
    // Long enough to hold a database header, but with the wrong bytes in it, so SQLite itself
    // refuses the file.
    writeFile(notADatabase, QByteArray(4096, 'x'));

    struct Case {
        const char* name;
        QString templatePath;
        HistoryDatabaseError code;
        QString message;
    };
    // The first two are sound SQLite files that fail on their version and their schema. The
    // message for the third is SQLite's own. The missing template has the code Open, since there
    // is no file to call unreadable.
    const Case cases[] = {
        {"version 1", derived(QStringLiteral("v1.sqlite3"), QStringLiteral("PRAGMA user_version = 1")),
         HistoryDatabaseError::Unreadable,
         QStringLiteral("The history database is of version 1; this version of Korvel reads version 2.")},
        {"a trigger dropped", derived(QStringLiteral("t.sqlite3"), QStringLiteral("DROP TRIGGER transcripts_au")),
         HistoryDatabaseError::Unreadable, QStringLiteral("The history database schema is incomplete.")},
        {"not a database", notADatabase, HistoryDatabaseError::Unreadable, QStringLiteral("file is not a database")},
        {"no template", home.path() + QStringLiteral("/missing.sqlite3"), HistoryDatabaseError::Open,
         QStringLiteral("The history database is missing from the app bundle.")},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that what one leaves behind cannot change the outcome of the
        // next.
        const QString base = home.path() + QStringLiteral("/base") + QString::number(++folder);
        const QString databasePath = databasePathIn(base);
        try {
            HistoryDatabase database(clock, base, c.templatePath);
            ADD_FAILURE() << "opened";
        } catch (const HistoryDatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), c.code);
            EXPECT_EQ(failure.message(), c.message);
        }
        // A constructor that throws never reaches the class's destructor, so the connection has to
        // be closed on the way out of the failure.
        EXPECT_EQ(openDescriptorsOf(databasePath), 0);
        // No copy stays behind to be taken for a damaged history at the next start.
        EXPECT_EQ(entryType(databasePath), 0u);
        EXPECT_EQ(entryType(databasePath + QStringLiteral("-wal")), 0u);
    }

    // The good template opens in a folder of the caller's choice.
    HistoryDatabase database(clock, home.path() + QStringLiteral("/chosen"), good);
    EXPECT_EQ(database.countClipboardEntries(), 0);
    EXPECT_EQ(openDescriptorsOf(database.databasePath()), 1);
}

// Whatever stands at the database's path, opening succeeds: the thing found is renamed with its
// type and bytes unchanged, and a new history is made in its place.
TEST(HistoryDatabaseOpening, AnUnreadableDatabaseIsKeptAsideAsItWasAndANewOneTakesItsPlace)
{
    TemporaryHome home;
    ManualClock clock;
    const QByteArray history = readFile(historyWithRows(home.path() + QStringLiteral("/full"), clock));
    QByteArray noise(8192, Qt::Uninitialized);
    // A fixed formula, so a failure can be repeated. It starts with the bytes 13 and 151, which is
    // not how a database file begins.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const QString newer = home.path() + QStringLiteral("/newer.sqlite3");
    QFile::copy(HistoryDatabase::bundledTemplatePath(), newer);
    QFile::setPermissions(newer, QFile::ReadOwner | QFile::WriteOwner);
    RawDatabase(newer).exec(QStringLiteral("PRAGMA user_version = 3"));
    // Another program's file, here a good history of its own: a link to it must not make
    // Korvel write there.
    const QString elsewhere = home.path() + QStringLiteral("/elsewhere.sqlite3");
    QFile::copy(HistoryDatabase::bundledTemplatePath(), elsewhere);
    // The extra right to read for others differs from the mode Korvel gives its own files, so a
    // change of mode made through the link would show in the check after the loop.
    QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);

    struct Case {
        const char* name;
        std::function<void(const QString& path)> place;
        mode_t keptType;
        std::optional<QByteArray> keptBytes; // of a file kept aside
    };
    // The inner function keeps its own copy of the bytes, because it runs long after the argument,
    // often a temporary, is gone.
    const auto file = [](const QByteArray& bytes) { return [bytes](const QString& path) { writeFile(path, bytes); }; };
    // QByteArray() as the last value demands that the kept file be empty, while {} means that no
    // bytes are compared. SQLite takes a file of zero bytes for a new, empty database, so that
    // case is not refused by SQLite itself.
    const Case cases[] = {
        {"truncated", file(history.left(history.size() / 2)), S_IFREG, history.left(history.size() / 2)},
        {"random bytes", file(noise), S_IFREG, noise},
        {"zero bytes", file({}), S_IFREG, QByteArray()},
        {"a newer version", file(readFile(newer)), S_IFREG, readFile(newer)},
        {"a folder", [](const QString& path) { QDir().mkpath(path + QStringLiteral("/inside")); }, S_IFDIR, {}},
        {"a FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         S_IFIFO, {}},
        {"a link to another file", [&](const QString& path) { ASSERT_TRUE(QFile::link(elsewhere, path)); }, S_IFLNK,
         {}},
        {"a link to nowhere",
         [&](const QString& path) { ASSERT_TRUE(QFile::link(home.path() + QStringLiteral("/nowhere"), path)); },
         S_IFLNK, {}},
    };
    const QByteArray elsewhereBytes = readFile(elsewhere);
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = home.path() + QStringLiteral("/base") + QString::number(++folder);
        const QString path = databasePathIn(base);
        // Creates the parent folder and leaves the path itself free for the case to fill.
        QDir().mkpath(QFileInfo(path).path());
        c.place(path);

        HistoryDatabase database(clock, base);
        const QString aside = path + QStringLiteral(".unreadable");
        EXPECT_EQ(database.keptAsidePath(), aside);
        EXPECT_EQ(entryType(aside), c.keptType);
        if (c.keptBytes) {
            EXPECT_EQ(readFile(aside), *c.keptBytes);
        }
        // The type is that of the entry itself, so a link left in place would fail here even if it
        // led to a good database.
        EXPECT_EQ(entryType(path), mode_t(S_IFREG));
        EXPECT_EQ(modeOf(path), kUserOnlyFile);
        database.addClipboardEntry(ClipboardEntryKind::Text, QStringLiteral("new"), QStringLiteral("new"));
        EXPECT_EQ(database.countClipboardEntries(), 1);
    }
    EXPECT_EQ(readFile(elsewhere), elsewhereBytes);
    EXPECT_EQ(modeOf(elsewhere), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                     | QFile::ReadOther);
    // A log here would mean that the other program's database had been opened for writing through
    // the link.
    EXPECT_EQ(entryType(elsewhere + QStringLiteral("-wal")), 0u);
    // Opening through the dangling link would have created its target.
    EXPECT_EQ(entryType(home.path() + QStringLiteral("/nowhere")), 0u);

    // A good history opens as it is.
    HistoryDatabase full(clock, home.path() + QStringLiteral("/full"));
    EXPECT_TRUE(full.keptAsidePath().isEmpty());
    EXPECT_EQ(full.countClipboardEntries(), 200);
}

// A folder at the database's path makes the history unreadable, an earlier kept copy already holds
// the first name, and a foreign log lies beside it. The new copy must take the next name, and the
// log must move with it.
TEST(HistoryDatabaseOpening, EachKeptCopyStaysAndTheLogBesideItGoesWithIt)
{
    TemporaryHome home;
    ManualClock clock;
    // The write-ahead log of another history, taken while that one is open.
    QByteArray log;
    {
        HistoryDatabase other(clock, home.path() + QStringLiteral("/other"));
        other.addClipboardEntry(ClipboardEntryKind::Text, QStringLiteral("old"), QStringLiteral("old"));
        // Read while the connection is open, as closing the last one removes the log.
        log = readFile(other.databasePath() + QStringLiteral("-wal"));
    }
    ASSERT_FALSE(log.isEmpty());
    const QString base = home.path() + QStringLiteral("/data");
    const QString path = databasePathIn(base);
    QDir().mkpath(path);
    writeFile(path + QStringLiteral(".unreadable"), "earlier");
    writeFile(path + QStringLiteral("-wal"), log);

    HistoryDatabase database(clock, base);
    // The log holds the row "old". Left in place, SQLite could replay it into the new database,
    // and the count would be 1.
    EXPECT_EQ(database.countClipboardEntries(), 0) << "the new history starts empty";
    const QString aside = path + QStringLiteral(".unreadable-2");
    EXPECT_EQ(database.keptAsidePath(), aside);
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), QByteArray("earlier"));
    EXPECT_EQ(entryType(aside), mode_t(S_IFDIR));
    // The log is renamed after the kept copy, so the two still belong together by name.
    EXPECT_EQ(entryType(aside + QStringLiteral("-wal")), mode_t(S_IFREG));
    EXPECT_EQ(readFile(aside + QStringLiteral("-wal")), log);
}

// A lock passes, so it must not be treated as damage: moving the file aside would hide 200 good
// rows behind an empty history.
TEST(HistoryDatabaseOpening, AHistoryThatIsOnlyLockedStaysInPlace)
{
    TemporaryHome home;
    ManualClock clock;
    const QString base = home.path() + QStringLiteral("/data");
    const QString path = historyWithRows(base, clock);
    {
        RawDatabase other(path);
        // In write-ahead mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking
        // mode, set before the first access, keeps them out altogether.
        other.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE"));
        try {
            HistoryDatabase database(clock, base);
            ADD_FAILURE() << "opened";
        } catch (const HistoryDatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), HistoryDatabaseError::Execute);
            EXPECT_EQ(failure.message(), QStringLiteral("database is locked"));
        }
        EXPECT_EQ(entryType(path + QStringLiteral(".unreadable")), 0u);
    }
    // With the other connection gone, the same file opens with its rows.
    EXPECT_EQ(HistoryDatabase(clock, base).countClipboardEntries(), 200);
}

// The clipboard history and the voice recorder's library open the one file from workers of
// their own: on a first start both find it missing, and neither may fail or take the other's
// half-written copy for an unreadable history.
TEST_F(HistoryDatabaseTest, TwoOpenersOfAFreshHistoryAtOnceBothOpenIt)
{
    // The clash depends on timing, so it gets 40 tries, each in a folder that does not exist yet.
    for (int round = 0; round < 40; ++round) {
        const QString base = home.path() + QStringLiteral("/fresh-%1").arg(round);
        std::atomic<int> opened{0};
        // Each thread writes to its own element, so the strings need no lock; they are read after
        // both threads have been joined.
        std::vector<std::string> failures(2);
        std::vector<std::thread> openers;
        for (int i = 0; i < 2; ++i)
            openers.emplace_back([&, i] {
                // An exception that left the thread's function would end the whole program, so it
                // is turned into text for the check below.
                try {
                    HistoryDatabase database(clock, base);
                    ++opened;
                } catch (const std::exception& error) {
                    failures[i] = error.what();
                }
            });
        for (std::thread& opener : openers)
            opener.join();
        ASSERT_EQ(opened, 2) << "round " << round << ": " << failures[0] << failures[1];
        EXPECT_FALSE(QFileInfo::exists(databasePathIn(base) + QStringLiteral(".unreadable")));
        // SQLite removes its write-ahead log and shared-memory index only when a closing
        // connection finds itself the last; two that close at once may both leave them.
        QStringList files = QDir(base + QStringLiteral("/ClipboardHistory")).entryList(QDir::Files);
        files.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
        EXPECT_EQ(files, QStringList{QStringLiteral("history.sqlite3")}) << "no staged copy stays";
    }
}
