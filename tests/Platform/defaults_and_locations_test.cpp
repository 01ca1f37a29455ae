#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>

using namespace korvel;

TEST(JsonFileUserDefaults, PersistsEveryKindOfValueAcrossInstances)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    EXPECT_EQ(path, home.configHome() + QStringLiteral("/korvel/defaults.json"));
    {
        JsonFileUserDefaults defaults(path);
        QSignalSpy spy(&defaults, &UserDefaults::changed);
        defaults.setBool(QStringLiteral("meetingLiveTranscriptEnabled"), false);
        defaults.setNumber(QStringLiteral("volume"), 0.25);
        defaults.setString(QStringLiteral("korvel.whatsNew.seenFeatureVersion"), QStringLiteral("1.2.0"));
        defaults.setData(QStringLiteral("bookmark"), QByteArray("\x01\x02", 2));
        defaults.setValue(QStringLiteral("korvel.preferences.v1"), Json{{"railWidth", 52}, {"modules", {"calendar"}}});
        defaults.setNumber(QStringLiteral("bad"), std::nan(""));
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
        for (int step = 0; step <= 100; ++step)
            defaults.setNumber(QStringLiteral("meetingVolume"), step / 100.0);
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

TEST(JsonFileUserDefaults, AnUnreadableFileIsLeftAloneForTheRun)
{
    test::TemporaryHome home;
    const QString path = userDefaultsFilePath();
    test::writeFile(path, "{\"korvel.preferences.v1\": {oops");
    JsonFileUserDefaults defaults(path);
    EXPECT_TRUE(defaults.isReadOnlyForThisRun());
    QSignalSpy spy(&defaults, &UserDefaults::changed);
    defaults.setBool(QStringLiteral("isPinned"), true);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(defaults.boolValue(QStringLiteral("isPinned")), true); // kept in memory
    EXPECT_EQ(test::readFile(path), QByteArray("{\"korvel.preferences.v1\": {oops"));
}

TEST(StandardLocations, ApplicationSupportFollowsXdgAndIsPrivate)
{
    test::TemporaryHome home;
    const QString support = applicationSupportDirectory();
    EXPECT_EQ(support, home.dataHome() + QStringLiteral("/Korvel"));
    EXPECT_EQ(QFileInfo(support).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    EXPECT_EQ(applicationSupportDirectory(), support); // a second call finds it

    qputenv("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(applicationSupportPath(), home.path() + QStringLiteral("/.local/share/Korvel"));
}
