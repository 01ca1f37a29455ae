/*
 * Exercises the JSON settings store and the application support folder with real files under
 * temporary homes. The store tests tend to follow one path: put something where the settings
 * belong, open a store, change a value, flush, then check the file, its mode or its neighbours,
 * often through a second store on the same path. The store answers from memory and saves on a
 * writer of its own, so a flush or the store's destruction has to come before a look at the disk.
 * The last test covers where application support lies and who can open it.
 */
#include "Core/KorvelError.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/Fifo.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <memory>

using namespace korvel;

TEST(JsonFileUserDefaults, PersistsEveryKindOfValueAcrossInstances)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    EXPECT_EQ(path, home.configHome() + QStringLiteral("/korvel/defaults.json"));
    {
        // The inner scope ends this store before the next one opens. No flush is called, so its
        // destruction has to leave the values in the file.
        JsonFileUserDefaults defaults(path);
        QSignalSpy spy(&defaults, &UserDefaults::changed);
        defaults.setBool(QStringLiteral("meetingLiveTranscriptEnabled"), false);
        defaults.setNumber(QStringLiteral("volume"), 0.25);
        defaults.setString(QStringLiteral("korvel.whatsNew.seenFeatureVersion"), QStringLiteral("1.2.0"));
        // Two control bytes with an explicit length: they must come back unchanged although the
        // file is JSON text.
        defaults.setData(QStringLiteral("bookmark"), QByteArray("\x01\x02", 2));
        defaults.setValue(QStringLiteral("korvel.preferences.v1"), Json{{"railWidth", 52}, {"modules", {"calendar"}}});
        defaults.setNumber(QStringLiteral("bad"), std::nan(""));
        // Six setters ran but five signals are due: JSON has no NaN, so setting "bad" changes
        // nothing, reports no error and leaves no key behind.
        EXPECT_EQ(spy.count(), 5);
        EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("meetingLiveTranscriptEnabled"));
        EXPECT_TRUE(defaults.lastError().isEmpty());
    }
    JsonFileUserDefaults reopened(path);
    EXPECT_EQ(reopened.boolValue(QStringLiteral("meetingLiveTranscriptEnabled")), false);
    EXPECT_EQ(reopened.numberValue(QStringLiteral("volume")), 0.25);
    EXPECT_EQ(reopened.stringValue(QStringLiteral("korvel.whatsNew.seenFeatureVersion")), QStringLiteral("1.2.0"));
    EXPECT_EQ(reopened.dataValue(QStringLiteral("bookmark")), QByteArray("\x01\x02", 2));
    EXPECT_EQ((*reopened.value(QStringLiteral("korvel.preferences.v1")))["modules"][0], "calendar");
    EXPECT_FALSE(reopened.contains(QStringLiteral("bad")));
}

TEST(JsonFileUserDefaults, WritesOffTheCallerAndReportsAFailedWrite)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    {
        JsonFileUserDefaults defaults(path);
        // 101 quick changes of one key, from 0.00 to 1.00. However the writer groups them, the
        // file must end with the last, 100 / 100.0 = 1.0.
        for (int step = 0; step <= 100; ++step)
            defaults.setNumber(QStringLiteral("meetingVolume"), step / 100.0);
        // Waits for the writer; without it the read below could find an older value or no file.
        defaults.flush();
        EXPECT_EQ((*parseJson(test::readFile(path)))["meetingVolume"], 1.0);
        EXPECT_TRUE(defaults.lastError().isEmpty());
    }

    // The settings folder's place is taken by a file: the write fails, the value stays in memory.
    test::TemporaryHome other;
    test::writeFile(configHomeDirectory() + QStringLiteral("/korvel"), "not a folder");
    JsonFileUserDefaults defaults(userDefaultsFilePath());
    defaults.setBool(QStringLiteral("isPinned"), true);
    defaults.flush();
    EXPECT_TRUE(defaults.lastError().startsWith(QStringLiteral("Couldn't save defaults.json."))) << qPrintable(defaults.lastError());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true);
}

using JsonFileUserDefaultsOnAFailingDisk = test::FailingWritesTest<>;

TEST_P(JsonFileUserDefaultsOnAFailingDisk, AFailedWriteIsReportedAndTheFileStaysWhole)
{
    const QString path = disk->path() + QStringLiteral("/defaults.json");
    {
        // Saves a good file before the faults start; its bytes are what the failed write must
        // leave in place.
        JsonFileUserDefaults defaults(path);
        defaults.setString(QStringLiteral("appearance"), QStringLiteral("dark"));
    }
    const QByteArray saved = test::readFile(path);

    JsonFileUserDefaults defaults(path);
    // The fault is active between begin and end. The flush has to stay inside, or the write could
    // run after the fault is lifted and succeed.
    disk->begin();
    defaults.setString(QStringLiteral("appearance"), QStringLiteral("light"));
    defaults.flush();
    disk->end();
    EXPECT_TRUE(defaults.lastError().startsWith(QStringLiteral("Couldn't save defaults.json. "))) << qPrintable(defaults.lastError());
    EXPECT_EQ(test::readFile(path), saved);

    // The failed change is still in memory, so saving another key writes both: "light" and
    // isPinned reach the file, and the earlier error is cleared.
    defaults.setBool(QStringLiteral("isPinned"), true);
    defaults.flush();
    EXPECT_TRUE(defaults.lastError().isEmpty()) << qPrintable(defaults.lastError());
    JsonFileUserDefaults reopened(path);
    EXPECT_TRUE(reopened.keptAsidePath().isEmpty());
    EXPECT_EQ(reopened.stringValue(QStringLiteral("appearance")), QStringLiteral("light"));
    EXPECT_EQ(reopened.boolValue(QStringLiteral("isPinned")), true);
}

// The empty first argument gives the suite no prefix; the test runs once for each fault, named by
// writeFaultName.
INSTANTIATE_TEST_SUITE_P(, JsonFileUserDefaultsOnAFailingDisk, ::testing::ValuesIn(test::kWriteFaults),
                         test::writeFaultName);

TEST(JsonFileUserDefaults, ADamagedFileIsKeptAsideAndSettingsStartFromDefaults)
{
    struct Case {
        const char* name;
        QByteArray damaged;
        bool earlierCopy; // a copy kept aside by an earlier run is there already
    };
    // Damaged means anything but a readable JSON object. The array, the string and null are valid
    // JSON with the wrong kind of root, and the 60,000 brackets are balanced, so that text is
    // refused for its depth.
    const Case cases[] = {
        {"malformed", "{\"korvel.preferences.v1\": {oops", false},
        {"an array", "[1, 2]", false},
        {"a string", "\"isPinned\"", false},
        {"empty", "", false},
        {"an earlier copy is kept too", "null", true},
        {"nested 60,000 deep",
         "{\"korvel.preferences.v1\": " + QByteArray(60'000, '[') + QByteArray(60'000, ']') + "}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryHome home;
        const QString path = userDefaultsFilePath();
        test::writeFile(path, c.damaged);
        if (c.earlierCopy)
            test::writeFile(path + QStringLiteral(".unreadable"), "earlier");
        // An earlier copy is not overwritten: with ".unreadable" taken, the new one goes to
        // ".unreadable-2".
        const QString aside = path + (c.earlierCopy ? QStringLiteral(".unreadable-2") : QStringLiteral(".unreadable"));
        {
            JsonFileUserDefaults defaults(path);
            // Once the damaged file is out of the way its place is free, so this run may save as
            // usual.
            EXPECT_FALSE(defaults.isReadOnlyForThisRun());
            EXPECT_EQ(defaults.keptAsidePath(), aside);
            EXPECT_EQ(test::readFile(aside), c.damaged);
            EXPECT_FALSE(defaults.contains(QStringLiteral("isPinned")));
            defaults.setBool(QStringLiteral("isPinned"), true);
            defaults.flush();
            EXPECT_TRUE(defaults.lastError().isEmpty()) << qPrintable(defaults.lastError());
        }
        EXPECT_EQ(*parseJson(test::readFile(path)), (Json{{"isPinned", true}}));
        EXPECT_EQ(test::readFile(aside), c.damaged);
        if (c.earlierCopy) {
            EXPECT_EQ(test::readFile(path + QStringLiteral(".unreadable")), QByteArray("earlier"));
        }
        JsonFileUserDefaults reopened(path);
        // The path tells what this opening moved. The copy from the previous one still lies in the
        // folder, yet a good file leaves the path empty.
        EXPECT_TRUE(reopened.keptAsidePath().isEmpty());
        EXPECT_EQ(reopened.boolValue(QStringLiteral("isPinned")), true);
    }
}

// A FIFO where the settings belong is never waited on: it is kept aside like a damaged file.
TEST(JsonFileUserDefaults, AFifoInPlaceOfTheFileIsKeptAsideWithoutWaiting)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    test::makeFifo(path);
    std::unique_ptr<JsonFileUserDefaults> defaults;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so the
    // constructor itself runs under the check. The pointer lets the store outlive the lambda.
    EXPECT_TRUE(test::readsWithoutWaiting(path, [&] { defaults = std::make_unique<JsonFileUserDefaults>(path); }));
    EXPECT_FALSE(defaults->isReadOnlyForThisRun());
    EXPECT_EQ(defaults->keptAsidePath(), path + QStringLiteral(".unreadable"));
    // Still a FIFO under the new name: it was moved, not read and copied.
    EXPECT_TRUE(test::isFifo(path + QStringLiteral(".unreadable")));
    defaults->setBool(QStringLiteral("isPinned"), true);
    defaults->flush();
    EXPECT_TRUE(defaults->lastError().isEmpty()) << qPrintable(defaults->lastError());
    EXPECT_EQ(*parseJson(test::readFile(path)), (Json{{"isPinned", true}}));
}

// A value this version does not know is written back as it was read, however it is nested:
// indenting it would multiply its size by its depth.
TEST(JsonFileUserDefaults, AValueThisVersionDoesNotKnowIsKeptAtTheSizeItWasRead)
{
    Json deepArrays = 0;
    Json deepObjects = "end";
    // Builds the deepest values the reader takes. The loop adds kMaxJsonDepth - 1 levels and the
    // root object adds the last: with a limit of 4, three nested arrays inside the root make 4.
    for (int depth = 1; depth < kMaxJsonDepth; ++depth) {
        deepArrays = Json::array({std::move(deepArrays), depth});
        deepObjects = Json{{"k", std::move(deepObjects)}};
    }
    // The opposite shape: 2000 small entries such as [[7]], where a line break and indent per
    // level would cost more than the content.
    Json wide = Json::array();
    for (int i = 0; i < 2000; ++i)
        wide.push_back(Json::array({Json::array({i})}));
    const Json read = {
        {"isPinned", false}, {"later.arrays", deepArrays}, {"later.objects", deepObjects}, {"later.wide", wide}};
    const QByteArray text = serializeJson(read);

    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    test::writeFile(path, text);
    {
        JsonFileUserDefaults defaults(path);
        EXPECT_TRUE(defaults.keptAsidePath().isEmpty());
        defaults.setBool(QStringLiteral("isPinned"), true);
        defaults.flush();
        EXPECT_TRUE(defaults.lastError().isEmpty()) << qPrintable(defaults.lastError());
    }
    const QByteArray written = test::readFile(path);
    // Turning false into true shortens the text by one byte, so the 100 bytes are room for small
    // layout differences, far less than indenting these values would add.
    EXPECT_LE(written.size(), text.size() + 100) << "written " << written.size() << " bytes from " << text.size();
    Json expected = read;
    expected["isPinned"] = true;
    EXPECT_EQ(parseJson(written), std::optional<Json>(expected));
    JsonFileUserDefaults reopened(path);
    EXPECT_EQ(reopened.value(QStringLiteral("later.arrays")), std::optional<Json>(deepArrays));
}

TEST(JsonFileUserDefaults, AFileThatCannotBeOpenedIsLeftAloneForTheRun)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    // Writing a file below the settings path turns that path into a folder.
    test::writeFile(path + QStringLiteral("/inside"), "kept"); // a folder stands where the file belongs
    JsonFileUserDefaults defaults(path);
    // Unlike a damaged file, this one is not moved aside; the store gives up saving instead, while
    // changes still signal and read back.
    EXPECT_TRUE(defaults.isReadOnlyForThisRun());
    EXPECT_TRUE(defaults.keptAsidePath().isEmpty());
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setBool(QStringLiteral("isPinned"), true);
    defaults.flush();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true); // kept in memory
    EXPECT_TRUE(defaults.lastError().isEmpty()) << "tried to write: " << qPrintable(defaults.lastError());
    // The folder holds its one original entry: no temporary and no copy set aside.
    EXPECT_EQ(QDir(configDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("defaults.json")});
    EXPECT_EQ(test::readFile(path + QStringLiteral("/inside")), QByteArray("kept"));
}

// The settings and their folder are the owner's alone: new ones, and ones an earlier version
// left open, made private on the writer when the file is opened.
TEST(JsonFileUserDefaults, TheFileAndItsFolderAreTheOwnersAlone)
{
    // The modes of new files depend on the process's mask. Declared first, it stays in force until
    // both homes are gone.
    test::UsualFileModeMask mask;
    {
        test::TemporaryHome home;
        JsonFileUserDefaults defaults(userDefaultsFilePath());
        defaults.setBool(QStringLiteral("isPinned"), true);
        defaults.flush();
        EXPECT_EQ(test::fileMode(configDirectory()), 0700);
        EXPECT_EQ(test::fileMode(userDefaultsFilePath()), 0600);
    }
    test::TemporaryHome home;
    test::writeFile(userDefaultsFilePath(), R"({"isPinned": true})");
    // Opens both to other users explicitly, so the change to 0700 and 0600 below must come from
    // opening the store.
    ASSERT_EQ(::chmod(QFile::encodeName(configDirectory()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(userDefaultsFilePath()).constData(), 0644), 0);
    JsonFileUserDefaults defaults(userDefaultsFilePath());
    // No value was changed; the flush is here to wait for the writer's mode change.
    defaults.flush();
    EXPECT_EQ(test::fileMode(configDirectory()), 0700);
    EXPECT_EQ(test::fileMode(userDefaultsFilePath()), 0600);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true);
}

// A write cut off by a kill left its temporary beside the settings: opening them removes it,
// and nothing of another file.
TEST(JsonFileUserDefaults, OpeningRemovesATemporaryACutOffWriteLeft)
{
    test::TemporaryHome home;
    test::writeFile(userDefaultsFilePath(), R"({"isPinned": true})");
    // A temporary is the settings file's name plus a dot and six characters. The second file has
    // the same ending after another name, so matching on the ending alone would delete it too.
    const QString leftover = userDefaultsFilePath() + QStringLiteral(".Ab12Cd");
    const QString another = configDirectory() + QStringLiteral("/language-model.json.Ab12Cd");
    test::writeFile(leftover, R"({"isPinned": fa)");
    test::writeFile(another, "{}");
    JsonFileUserDefaults defaults(userDefaultsFilePath());
    defaults.flush();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(another));
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true);
}

// A settings file that is a link to a file elsewhere: its settings are read, but neither the
// mode change nor a write goes through the link; the write replaces the link.
TEST(JsonFileUserDefaults, ALinkedFileIsNeverWrittenThroughNorMadePrivate)
{
    test::UsualFileModeMask mask;
    test::TemporaryHome home;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("defaults.json"));
    test::writeFile(target, R"({"isPinned": true})");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    // The link is made by hand before any store exists, so its folder must be too.
    ASSERT_TRUE(QDir().mkpath(configDirectory()));
    ASSERT_TRUE(QFile::link(target, userDefaultsFilePath()));

    JsonFileUserDefaults defaults(userDefaultsFilePath());
    // Gives the writer the chance to change modes before any value is set, so the 0644 below shows
    // that opening alone leaves the target as it was.
    defaults.flush();
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true);
    EXPECT_EQ(test::fileMode(target), 0644);
    defaults.setNumber(QStringLiteral("volume"), 0.5);
    defaults.flush();
    EXPECT_TRUE(defaults.lastError().isEmpty()) << qPrintable(defaults.lastError());
    // The new volume is absent here: the save went to a new file in the link's place, with the
    // private mode 0600.
    EXPECT_EQ(test::readFile(target), QByteArray(R"({"isPinned": true})"));
    EXPECT_EQ(test::fileMode(target), 0644);
    EXPECT_FALSE(QFileInfo(userDefaultsFilePath()).isSymLink());
    EXPECT_EQ(test::fileMode(userDefaultsFilePath()), 0600);
    EXPECT_EQ(JsonFileUserDefaults(userDefaultsFilePath()).numberValue(QStringLiteral("volume")), 0.5);
}

TEST(StandardLocations, ApplicationSupportFollowsXdgAndIsPrivate)
{
    // Picks out the read and enter bits of group and others: 0755 gives a nonzero result, 0700
    // gives zero.
    const auto openToOthers = [](const QString& path) {
        return QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    };
    test::TemporaryHome home;
    const QString support = applicationSupportDirectory();
    EXPECT_EQ(support, home.dataHome() + QStringLiteral("/Korvel"));
    EXPECT_EQ(openToOthers(support), 0);
    EXPECT_EQ(applicationSupportDirectory(), support); // a second call finds it

    // A folder made earlier with the usual 0755 is made private, its content untouched.
    ASSERT_EQ(::chmod(QFile::encodeName(support).constData(), 0755), 0);
    test::writeFile(support + QStringLiteral("/Meetings/kept.json"), "{}");
    // Checks the setup: had the folder not been open here, the test below would prove nothing.
    ASSERT_NE(openToOthers(support), 0);
    EXPECT_EQ(applicationSupportDirectory(), support);
    // Closing the folder to others must leave the owner's three rights whole.
    EXPECT_EQ(QFileInfo(support).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(openToOthers(support), 0);
    EXPECT_EQ(test::readFile(support + QStringLiteral("/Meetings/kept.json")), QByteArray("{}"));

    // The XDG rules have a relative path ignored, so the default under the home folder applies.
    qputenv("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(applicationSupportPath(), home.path() + QStringLiteral("/.local/share/Korvel"));

    // A file where the folder belongs is an error, not a folder.
    test::TemporaryHome other;
    // applicationSupportPath names the place without making the folder, which leaves it free for a
    // file.
    test::writeFile(applicationSupportPath(), "not a folder");
    EXPECT_THROW(applicationSupportDirectory(), KorvelError);
}
