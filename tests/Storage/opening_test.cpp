#include "tests/Storage/HistoryTestSupport.h"

#include "Platform/StandardLocations.h"

#include <QFileInfo>

#include <functional>

using namespace korvel;
using namespace korvel::test;

namespace {

QFile::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions(); }

constexpr QFile::Permissions kUserOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions kUserOnlyFolder = kUserOnlyFile | QFile::ExeOwner | QFile::ExeUser;

} // namespace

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
    EXPECT_EQ(modeOf(database().databasePath() + QStringLiteral("-wal")), kUserOnlyFile);
    EXPECT_EQ(entry.createdAt, clock.now());
    EXPECT_EQ(modeOf(*entry.payloadPath), kUserOnlyFile);
    EXPECT_EQ(modeOf(*entry.thumbnailPath), kUserOnlyFile);
    EXPECT_EQ(readFile(*entry.thumbnailPath), QByteArray("thumb"));
    EXPECT_TRUE(entry.payloadPath->endsWith(QFileInfo(*entry.thumbnailPath).fileName().replace("-thumb", "")));

    // A second connection on the same file works beside the first.
    HistoryDatabase second(clock);
    EXPECT_EQ(second.countClipboardEntries(), 1);
}

TEST(HistoryDatabaseOpening, RefusesTemplatesItCannotUseAndLeavesNothingOpen)
{
    TemporaryHome home;
    ManualClock clock;
    const QString good = home.path() + QStringLiteral("/good.sqlite3");
    ASSERT_TRUE(QFile::copy(HistoryDatabase::bundledTemplatePath(), good));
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
    writeFile(notADatabase, QByteArray(4096, 'x'));

    struct Case {
        const char* name;
        QString templatePath;
        HistoryDatabaseError code;
        QString message;
    };
    const Case cases[] = {
        {"version 1", derived(QStringLiteral("v1.sqlite3"), QStringLiteral("PRAGMA user_version = 1")),
         HistoryDatabaseError::Open,
         QStringLiteral("The history database needs the version 2 migration before it can be opened.")},
        {"a trigger dropped", derived(QStringLiteral("t.sqlite3"), QStringLiteral("DROP TRIGGER transcripts_au")),
         HistoryDatabaseError::Open, QStringLiteral("The history database schema is incomplete.")},
        {"not a database", notADatabase, HistoryDatabaseError::Execute, QStringLiteral("file is not a database")},
        {"no template", home.path() + QStringLiteral("/missing.sqlite3"), HistoryDatabaseError::Open,
         QStringLiteral("The history database is missing from the app bundle.")},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString base = home.path() + QStringLiteral("/base") + QString::number(++folder);
        const QString databasePath = base + QStringLiteral("/ClipboardHistory/history.sqlite3");
        try {
            HistoryDatabase database(clock, base, c.templatePath);
            ADD_FAILURE() << "opened";
        } catch (const HistoryDatabaseFailure& failure) {
            EXPECT_EQ(failure.code(), c.code);
            EXPECT_EQ(failure.message(), c.message);
        }
        EXPECT_EQ(openDescriptorsOf(databasePath), 0);
    }

    // The good template opens in a folder of the caller's choice.
    HistoryDatabase database(clock, home.path() + QStringLiteral("/chosen"), good);
    EXPECT_EQ(database.countClipboardEntries(), 0);
    EXPECT_EQ(openDescriptorsOf(database.databasePath()), 1);
}
