/*
 * Checks that the recording settings survive in the JSON settings file and that damaged overrides
 * turn automatic recording off. seed() writes the file as found at launch, open() builds a store
 * and the preferences on top of it, and the assertions look either through the preferences or at
 * the file after a flush. The overrides are a single data value whose bytes are a JSON list, which
 * storedOverrides() unpacks. Consent to record automatically is derived from the setting and that
 * list together.
 */
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Platform/JsonFileUserDefaults.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace korvel;
using namespace korvel::test;

namespace {

// The tests that seed a file spell the keys out as literals, so a changed constant would show up
// there as a stored value that is no longer found.
const QString kAutomatic = QString::fromLatin1(kMeetingAutomaticallyRecordKey);
const QString kOffers = QString::fromLatin1(kMeetingOffersToRecordCallsKey);
const QString kStops = QString::fromLatin1(kMeetingStopsWhenCallEndsKey);
const QString kOverrides = QString::fromLatin1(kMeetingRecordingOverridesKey);

class RecordingPreferencesTest : public ::testing::Test {
protected:
    QString path() const { return home.configHome() + QStringLiteral("/korvel/defaults.json"); }

    // Writes the settings file as another run left it.
    void seed(const Json& document) { writeFile(path(), serializeJson(document)); }

    // Raw bytes are stored as an object whose "$data" member holds them in base64. A plain string
    // in that place does not count as data, which the "not data" case below relies on.
    static Json data(const QByteArray& bytes) { return Json{{"$data", bytes.toBase64().toStdString()}}; }

    // Stands for a launch on whatever the settings file holds now. A test that opens more than
    // once first drops both objects, the preferences before the store they were built on.
    MeetingRecordingPreferences& open()
    {
        defaults = std::make_unique<JsonFileUserDefaults>(path());
        preferences = std::make_unique<MeetingRecordingPreferences>(*defaults);
        return *preferences;
    }

    // The settings file as it is on disk now; an empty object when there is none.
    Json onDisk()
    {
        // Flushed first, so that what the store holds has reached the file. A file that does not
        // parse gives null instead of an empty object, so damage is not mistaken for a missing
        // file.
        defaults->flush();
        if (!QFile::exists(path()))
            return Json::object();
        return parseJson(readFile(path())).value_or(Json());
    }

    // Decodes twice: the store turns the stored value into bytes, and those bytes are parsed as
    // JSON.
    Json storedOverrides()
    {
        defaults->flush();
        return parseJson(defaults->dataValue(kOverrides).value_or(QByteArray())).value_or(Json());
    }

    // Each identifying part is optional so that a test can leave it out. The title is the same for
    // all, so it cannot be what tells two events apart.
    static MeetingEventContext occurrence(std::optional<QString> item, std::optional<QString> external,
                                          std::optional<QString> calendar, std::optional<double> start)
    {
        MeetingEventContext context;
        context.title = QStringLiteral("Sync");
        context.calendarItemIdentifier = std::move(item);
        context.externalIdentifier = std::move(external);
        context.calendarIdentifier = std::move(calendar);
        if (start)
            context.occurrenceStart = ReferenceDate{*start};
        return context;
    }

    // Members are destroyed in reverse order: the preferences, then their store, then the home
    // directory with the file. Another order could leave one of them working on something already
    // gone.
    TemporaryHome home;
    std::unique_ptr<JsonFileUserDefaults> defaults;
    std::unique_ptr<MeetingRecordingPreferences> preferences;
};

// An occurrence start with a fraction that a millisecond type would round.
constexpr double kStartSeconds = 794000000.1234567;

} // namespace

TEST_F(RecordingPreferencesTest, AFirstRunReadsTheDefaultsAndWritesNothing)
{
    // Reading a default must not store it: a single key written here would make the last
    // comparison fail.
    MeetingRecordingPreferences& prefs = open();
    EXPECT_FALSE(prefs.automaticallyRecordMeetings());
    EXPECT_TRUE(prefs.offersToRecordCalls());
    EXPECT_TRUE(prefs.stopsWhenCallEnds());
    EXPECT_FALSE(prefs.hasAutomaticRecordingConsent());
    EXPECT_EQ(onDisk(), Json::object());
}

TEST_F(RecordingPreferencesTest, ReadsStoredValuesAndMistypedBooleansAsTheirDefaults)
{
    // A string where a boolean belongs reads as the default, true. The false in the third key is
    // kept although its default is true as well, so stored values do win when their type is right.
    seed({{"meetingAutomaticallyRecordJoinedMeetings", true},
          {"meetingOffersToRecordCalls", "no"},
          {"meetingStopsWhenCallEnds", false},
          {"meetingRecordingOverrides", data("[]")}});
    MeetingRecordingPreferences& prefs = open();
    EXPECT_TRUE(prefs.automaticallyRecordMeetings()); // "[]" is a valid empty list
    EXPECT_TRUE(prefs.offersToRecordCalls());
    EXPECT_FALSE(prefs.stopsWhenCallEnds());
    EXPECT_EQ(onDisk()["meetingOffersToRecordCalls"], "no"); // nothing rewritten
}

TEST_F(RecordingPreferencesTest, UnreadableOverridesSwitchAutomaticRecordingOffAndAreRepairedAtOnce)
{
    // One bad entry spoils the whole list: a missing value or a number as identifier has the same
    // effect as bytes that are not JSON at all.
    const struct {
        const char* name;
        Json stored;
    } cases[] = {
        {"garbage", data("garbage")},
        {"entry without value", data(R"([{"externalIdentifier":"a","occurrenceStart":1}])")},
        {"mistyped identifier", data(R"([{"externalIdentifier":7,"occurrenceStart":1,"value":true}])")},
        {"not data", Json("[]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seed({{"meetingAutomaticallyRecordJoinedMeetings", true}, {"meetingRecordingOverrides", c.stored}});
        MeetingRecordingPreferences& prefs = open();
        EXPECT_FALSE(prefs.automaticallyRecordMeetings());
        EXPECT_FALSE(prefs.hasAutomaticRecordingConsent());
        // Opening the preferences has already rewritten the two affected keys. The key for
        // offering to record was not in the file and must stay absent, so the repair does not
        // write out unrelated defaults.
        const Json disk = onDisk();
        EXPECT_EQ(disk["meetingAutomaticallyRecordJoinedMeetings"], false);
        EXPECT_EQ(defaults->dataValue(kOverrides), QByteArray("[]"));
        EXPECT_FALSE(disk.contains("meetingOffersToRecordCalls"));
        // The preferences go before their store, and both before the next case seeds the file, so
        // no earlier store is still open on it.
        preferences.reset();
        defaults.reset();
    }
}

TEST_F(RecordingPreferencesTest, AnOverrideIsKeptPerOccurrenceAndReplacedOrRemoved)
{
    MeetingRecordingPreferences& prefs = open();
    int notified = 0;
    QObject::connect(&prefs, &MeetingRecordingPreferences::overridesChanged, [&] { ++notified; });
    const MeetingEventContext event = occurrence("work/sync.ics", "uid-1", "work", kStartSeconds);

    prefs.setOverride(true, event);
    EXPECT_TRUE(prefs.hasAutomaticRecordingConsent());
    // The same occurrence again replaces its entry, hence the list size of one below. With only a
    // refusal left and the setting off, consent is gone.
    prefs.setOverride(false, event);
    EXPECT_EQ(prefs.override(event), false);
    EXPECT_FALSE(prefs.hasAutomaticRecordingConsent());
    const Json stored = storedOverrides();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["value"], false);
    EXPECT_EQ(stored[0]["occurrenceStart"].get<double>(), kStartSeconds); // exact, not rounded
    EXPECT_EQ(stored[0]["calendarIdentifier"], "work");

    // Read back by the next run.
    preferences.reset();
    defaults.reset();
    MeetingRecordingPreferences& again = open();
    EXPECT_EQ(again.override(event), false);

    again.setOverride(std::nullopt, event);
    EXPECT_EQ(again.override(event), std::nullopt);
    // Removing the last override leaves an empty list, not a missing value.
    EXPECT_EQ(storedOverrides(), Json::array());
    // Only the two assignments through the first object are counted. The connection ended with
    // that object, so the removal through the second is not heard.
    EXPECT_EQ(notified, 2);
}

TEST_F(RecordingPreferencesTest, OverridesMatchByEitherIdentityWithinTheCalendarAndOccurrence)
{
    MeetingRecordingPreferences& prefs = open();
    prefs.setOverride(true, occurrence("work/sync.ics", "uid-1", "work", kStartSeconds));

    // Calendar and occurrence start must both agree, and at least one of the two identifiers. In
    // the calendar case the external identifier is the same, so only the calendar prevents a
    // match. 7 * 86400 s is the occurrence a week later. Even 0.001 s counts, because doubles of
    // this size are about 0.0000001 s apart.
    const struct {
        const char* name;
        MeetingEventContext event;
        std::optional<bool> expected;
    } cases[] = {
        {"item identifier changed", occurrence("work/renamed.ics", "uid-1", "work", kStartSeconds), true},
        {"external identifier lost", occurrence("work/sync.ics", std::nullopt, "work", kStartSeconds), true},
        {"another calendar", occurrence("home/sync.ics", "uid-1", "home", kStartSeconds), std::nullopt},
        {"another occurrence", occurrence("work/sync.ics", "uid-1", "work", kStartSeconds + 7 * 86400), std::nullopt},
        {"a millisecond apart", occurrence("work/sync.ics", "uid-1", "work", kStartSeconds + 0.001), std::nullopt},
        {"no occurrence start", occurrence("work/sync.ics", "uid-1", "work", std::nullopt), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prefs.override(c.event), c.expected);
    }
}

TEST_F(RecordingPreferencesTest, AnOverrideWithoutOccurrenceOrIdentityIsNotStored)
{
    MeetingRecordingPreferences& prefs = open();
    // The first lacks the occurrence start. The second has calendar and start but neither
    // identifier, so no later event could be matched to it.
    prefs.setOverride(true, occurrence("work/sync.ics", "uid-1", "work", std::nullopt));
    prefs.setOverride(true, occurrence(std::nullopt, std::nullopt, "work", kStartSeconds));
    EXPECT_FALSE(prefs.hasAutomaticRecordingConsent());
    EXPECT_EQ(onDisk(), Json::object());
}

TEST_F(RecordingPreferencesTest, ConsentComesFromTheSettingOrAnyOverrideToRecord)
{
    const struct {
        bool automatic;
        std::vector<bool> overrides;
        bool expected;
    } cases[] = {
        {false, {}, false},
        {true, {}, true},
        {false, {true}, true},
        {false, {false, false}, false},
        {false, {false, true}, true},
    };
    for (const auto& c : cases) {
        // The preferences end with the loop body, before the next pass replaces the store they
        // were built on.
        MeetingRecordingPreferences prefs(*(defaults = std::make_unique<JsonFileUserDefaults>(path())));
        prefs.setAutomaticallyRecordMeetings(c.automatic);
        // Shifting the start by i seconds gives each override an occurrence of its own. At one
        // shared start, {false, true} would leave one entry instead of two.
        for (std::size_t i = 0; i < c.overrides.size(); ++i)
            prefs.setOverride(c.overrides[i], occurrence("work/sync.ics", "uid", "work", kStartSeconds + double(i)));
        EXPECT_EQ(prefs.hasAutomaticRecordingConsent(), c.expected) << c.automatic << c.overrides.size();
        // The cases share one settings file, so both keys are removed and the next case starts
        // with neither stored.
        defaults->remove(kOverrides);
        defaults->remove(kAutomatic);
    }
}

TEST_F(RecordingPreferencesTest, EveryAssignmentNotifiesAndWritesAlsoAnUnchangedValue)
{
    MeetingRecordingPreferences& prefs = open();
    int offers = 0, stops = 0, automatic = 0;
    QObject::connect(&prefs, &MeetingRecordingPreferences::offersToRecordCallsChanged, [&] { ++offers; });
    QObject::connect(&prefs, &MeetingRecordingPreferences::stopsWhenCallEndsChanged, [&] { ++stops; });
    QObject::connect(&prefs, &MeetingRecordingPreferences::automaticallyRecordMeetingsChanged, [&] { ++automatic; });

    // All three values are already the defaults. A setter that skipped equal values would store no
    // key and send no signal, and the checks below would fail.
    prefs.setOffersToRecordCalls(true);
    prefs.setStopsWhenCallEnds(true);
    prefs.setAutomaticallyRecordMeetings(false);
    const Json disk = onDisk();
    EXPECT_EQ(disk[kOffers.toStdString()], true);
    EXPECT_EQ(disk[kStops.toStdString()], true);
    EXPECT_EQ(disk[kAutomatic.toStdString()], false);
    EXPECT_EQ(offers + stops + automatic, 3);

    prefs.setAutomaticallyRecordMeetings(true);
    EXPECT_TRUE(prefs.hasAutomaticRecordingConsent());
    EXPECT_EQ(onDisk()[kAutomatic.toStdString()], true);
}
