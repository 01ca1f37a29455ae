/*
 * Checks what the recording choice for one calendar event says and stores, first through plain
 * functions, then through a model bound to a preferences object. The functions turn an optional
 * override, the automatic setting and the event's eligibility into three texts. The model tests
 * run over in-memory defaults, so a choice made through one model goes through the preferences
 * that other models read too. Each model gets its preferences and its event before a choice is
 * made on it.
 */
#include "Core/UserDefaults.h"
#include "Meetings/Views/MeetingEventCardRules.h"
#include "Meetings/Views/MeetingRecordingChoiceModel.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

const QString kFollowsOn = QStringLiteral("Settings · On");
const QString kFollowsOff = QStringLiteral("Settings · Off");
const QString kWillRecord = QStringLiteral("Korvel will record microphone and computer audio at the scheduled start. "
                                           "Keep Korvel running, then stop and save when you’re done.");
const QString kNoAttendees =
    QStringLiteral("This event has no attendees or meeting link. Choose On to record it at its scheduled start.");
const QString kChooseOn = QStringLiteral("Choose On to record this occurrence at its scheduled start time.");

// An override decides the choice and the explanation, while the Use Settings title shows what
// dropping the override would give. That default is on only when the setting is on and the event
// is eligible: {false, true, false} reads "Off" and offers "Use Settings (Off)".
TEST(MeetingRecordingChoice, TextsFollowTheOverrideElseTheSettingsDefault)
{
    struct Case {
        std::optional<bool> override;
        bool automatic;
        bool eligible;
        QString choice;
        QString explanation;
        QString useSettings;
    };
    const QString useOn = QStringLiteral("Use Settings (On)");
    const QString useOff = QStringLiteral("Use Settings (Off)");
    // The third row alone expects kNoAttendees: the setting is on, but the event is not eligible,
    // so the text explains why it stays off. In the fourth row the setting is off as well, and the
    // ordinary kChooseOn text returns.
    const Case cases[] = {
        {std::nullopt, false, true, kFollowsOff, kChooseOn, useOff},
        {std::nullopt, true, true, kFollowsOn, kWillRecord, useOn},
        {std::nullopt, true, false, kFollowsOff, kNoAttendees, useOff},
        {std::nullopt, false, false, kFollowsOff, kChooseOn, useOff},
        {true, false, false, QStringLiteral("On"), kWillRecord, useOff},
        {true, true, true, QStringLiteral("On"), kWillRecord, useOn},
        {false, true, true, QStringLiteral("Off"), kChooseOn, useOn},
        {false, true, false, QStringLiteral("Off"), kChooseOn, useOff},
    };
    for (const Case& c : cases) {
        const auto texts = meetingRecordingChoice(c.override, c.automatic, c.eligible);
        const std::string at = "override " + std::string(c.override ? (*c.override ? "on" : "off") : "none")
                             + " automatic " + std::to_string(c.automatic) + " eligible " + std::to_string(c.eligible);
        EXPECT_EQ(texts.choice, c.choice) << at;
        EXPECT_EQ(texts.explanation, c.explanation) << at;
        EXPECT_EQ(texts.useSettingsTitle, c.useSettings) << at;
    }
}

TEST(MeetingEventCard, DefaultEligibilityNeedsALinkOrAnAttendee)
{
    MeetingEventContext withAttendee;
    withAttendee.attendees = {QStringLiteral("Ada")};
    EXPECT_TRUE(meetingIsDefaultEligible(true, MeetingEventContext{}));  // link only
    EXPECT_TRUE(meetingIsDefaultEligible(false, withAttendee));         // attendee only
    EXPECT_FALSE(meetingIsDefaultEligible(false, MeetingEventContext{})); // neither
}

// One occurrence of a weekly series.
MeetingEventContext occurrence(double start)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Weekly sync");
    event.calendarItemIdentifier = QStringLiteral("work/weekly.ics");
    event.calendarIdentifier = QStringLiteral("work");
    event.occurrenceStart = ReferenceDate{start};
    return event;
}

class RecordingChoiceModel : public ::testing::Test {
protected:
    MemoryUserDefaults defaults;
    // Built from defaults, so it has to be declared after it; members are destroyed in reverse
    // order, which lets defaults outlive it.
    MeetingRecordingPreferences preferences{defaults};
};

TEST_F(RecordingChoiceModel, MenuWritesTheOverrideOfThisOccurrenceOnly)
{
    MeetingRecordingChoiceModel thisWeek;
    thisWeek.setPreferences(&preferences);
    thisWeek.setEvent(QVariant::fromValue(occurrence(700000000)));
    thisWeek.setDefaultEligible(true);
    MeetingRecordingChoiceModel nextWeek;
    nextWeek.setPreferences(&preferences);
    // The start lies 604800 seconds later and both identifiers stay the same, so the occurrence
    // start alone tells this event from the other one.
    nextWeek.setEvent(QVariant::fromValue(occurrence(700000000 + 7 * 86400)));
    nextWeek.setDefaultEligible(true);

    int changes = 0;
    // Connected after the setup calls, so that their notifications are not counted.
    QObject::connect(&nextWeek, &MeetingRecordingChoiceModel::changed, [&] { ++changes; });
    thisWeek.turnOn();
    EXPECT_EQ(thisWeek.choice(), QStringLiteral("On"));
    EXPECT_EQ(nextWeek.choice(), kFollowsOff);
    EXPECT_TRUE(defaults.contains(QString::fromLatin1(kMeetingRecordingOverridesKey)));

    // A change made elsewhere reaches an open row.
    preferences.setAutomaticallyRecordMeetings(true);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(nextWeek.choice(), kFollowsOn);
    EXPECT_EQ(nextWeek.useSettingsTitle(), QStringLiteral("Use Settings (On)"));

    thisWeek.turnOff();
    EXPECT_EQ(thisWeek.choice(), QStringLiteral("Off"));
    EXPECT_EQ(thisWeek.explanation(), kChooseOn);
    thisWeek.useSettings();
    // Dropping the override uncovers the setting turned on above, hence On here, where the same
    // row would have read Off at the start.
    EXPECT_EQ(thisWeek.choice(), kFollowsOn);
    EXPECT_EQ(thisWeek.explanation(), kWillRecord);
}

TEST_F(RecordingChoiceModel, AnEventWithoutIdentifiersTakesNoOverride)
{
    MeetingEventContext unnamed = occurrence(700000000);
    // The calendar identifier and the start remain, so the missing item identifier alone is enough
    // to make turnOn() leave both the texts and the defaults unchanged.
    unnamed.calendarItemIdentifier.reset();
    MeetingRecordingChoiceModel model;
    model.setPreferences(&preferences);
    model.setEvent(QVariant::fromValue(unnamed));
    model.turnOn();
    EXPECT_EQ(model.choice(), kFollowsOff);
    EXPECT_EQ(model.explanation(), kChooseOn);
    EXPECT_FALSE(defaults.contains(QString::fromLatin1(kMeetingRecordingOverridesKey)));
}

} // namespace
} // namespace korvel
