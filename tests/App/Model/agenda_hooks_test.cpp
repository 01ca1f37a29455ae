/*
 * Checks how calendar events and past meetings become agenda content, and where the agenda's links
 * go. The first tests pass hand-made events and records straight to the free functions; the later
 * ones take the hooks from a model built on fakes and look at what reached the meeting store and
 * the link opener. The outcome of openLink arrives as a posted call, so a test has to deliver it
 * before reading the notice.
 */
#include "App/Model/KorvelAgendaHooks.h"
#include "Core/UserDefaults.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

constexpr double kMonday = 700000000;

// The identifiers are the same on every call, so two results differ only in start, end and all-day
// flag and can serve as occurrences of one series. Each lasts 1800 seconds, thirty minutes,
// all-day events included.
CalendarEvent weeklySync(double start, bool allDay = false)
{
    CalendarEvent event;
    event.itemIdentifier = QStringLiteral("work/sync.ics");
    event.calendar = {QStringLiteral("work"), QStringLiteral("Work"), QString()};
    event.title = QStringLiteral("Weekly sync");
    event.start = ReferenceDate{start};
    event.end = ReferenceDate{start + 1800};
    event.isAllDay = allDay;
    return event;
}

MeetingRecord recordOf(const CalendarEvent& event)
{
    // The item and calendar identifiers are copied from the event, which ties the record to that
    // calendar item, and occurrenceStart ties it to the one occurrence. The ready status and the
    // single transcript segment make it a finished meeting with something said.
    MeetingRecord record;
    record.event.title = event.title;
    record.event.calendarItemIdentifier = event.itemIdentifier;
    record.event.calendarIdentifier = event.calendar.identifier;
    record.event.occurrenceStart = event.start;
    record.startedAt = event.start;
    record.status = MeetingStatus::ready;
    record.transcript.append(MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                      QStringLiteral("Let's ship it."), 0, 2, MeetingAudioTrack::microphone});
    return record;
}

} // namespace

TEST(AgendaHooks, MeetingContentTakesTheCalendarsEventsAndNoPreferencesForAnAllDayEvent)
{
    MemoryUserDefaults defaults;
    MeetingRecordingPreferences preferences(defaults);
    const CalendarEvent timed = weeklySync(kMonday);
    const CalendarEvent allDay = weeklySync(kMonday - 43200, true);

    // The all-day event starts 43200 seconds, twelve hours, before the timed one and is passed
    // first, so index 0 below shows that it is kept among the calendar's events.
    const AgendaMeetingContent content = agendaMeetingContent(timed, {allDay, timed}, preferences, true);
    EXPECT_EQ(content.event.calendarItemIdentifier, timed.itemIdentifier);
    EXPECT_EQ(content.event.occurrenceStart, timed.start);
    ASSERT_EQ(content.calendarEvents.size(), 2);
    EXPECT_EQ(content.calendarEvents.at(0).occurrenceStart, allDay.start);
    EXPECT_EQ(content.recordingPreferences, &preferences);
    EXPECT_TRUE(content.canJoinMeeting);

    EXPECT_EQ(agendaMeetingContent(allDay, {allDay, timed}, preferences, false).recordingPreferences, nullptr);
}

TEST(AgendaHooks, FeaturedContentIsTheBriefOfAnEarlierMeetingOfTheSeries)
{
    const CalendarEvent lastWeek = weeklySync(kMonday - 7 * 86400);
    const CalendarEvent today = weeklySync(kMonday);
    // Ten minutes before today's start. Last week's occurrence began 604800 seconds before
    // today's, so it is well in the past by now.
    const ReferenceDate now{kMonday - 600};

    EXPECT_FALSE(agendaFeaturedBrief(today, {}, now)); // no earlier meeting
    const auto brief = agendaFeaturedBrief(today, {recordOf(lastWeek)}, now);
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->previous.startedAt, lastWeek.start);
    EXPECT_FALSE(agendaFeaturedBrief(weeklySync(kMonday, true), {recordOf(lastWeek)}, now)); // all-day
}

TEST(AgendaHooks, JoinHandsTheLinkToTheMeetingStore)
{
    test::ModelFixture fixture;
    KorvelAgendaHooks& hooks = fixture.model->agendaHooks();
    EXPECT_EQ(&hooks, &fixture.model->agendaHooks());
    // The identity matches no event, and the link must reach the store all the same.
    hooks.join(QStringLiteral("unknown-identity"), QUrl(QStringLiteral("https://meet.example.com/abc-defg")));
    EXPECT_EQ(fixture.stores->meetings.calls, QStringList{QStringLiteral("join https://meet.example.com/abc-defg")});
    // The fake calendar holds no events: nothing to show.
    EXPECT_TRUE(hooks.meetingContent(QStringLiteral("unknown-identity"), true).isEmpty());
    EXPECT_FALSE(hooks.featuredBrief(QStringLiteral("unknown-identity")).isValid());
}

TEST(AgendaHooks, EventLinksLeaveThroughTheLinkOpenerAsLinksFromOutside)
{
    test::ModelFixture fixture;
    KorvelAgendaHooks& hooks = fixture.model->agendaHooks();
    const QUrl web(QStringLiteral("https://example.org/agenda"));
    const QUrl file(QStringLiteral("file:///etc/passwd"));
    const QUrl mail(QStringLiteral("mailto:someone@example.org"));
    EXPECT_TRUE(hooks.openLink(web));
    EXPECT_FALSE(hooks.openLink(file));
    EXPECT_FALSE(hooks.openLink(mail)); // only mail links Korvel builds itself pass
    // Refused links are listed too, so this shows what was handed over, not what opened.
    EXPECT_EQ(fixture.stores->links.opened, (QList<QUrl>{web, file, mail}));
    EXPECT_TRUE(fixture.stores->meetings.calls.isEmpty());
}

// A link that does not open is said where it was clicked: the hooks keep the word for the view,
// with the address to copy when no application opens it, until another link is opened.
TEST(AgendaHooks, ALinkThatDoesNotOpenLeavesANoticeWithItsAddress)
{
    test::ModelFixture fixture;
    KorvelAgendaHooks& hooks = fixture.model->agendaHooks();
    const QString web = QStringLiteral("https://example.org/agenda");
    const QString file = QStringLiteral("file:///etc/passwd");
    const QString explanation = QStringLiteral(" No app on this computer opens it. Copy the address to open it elsewhere.");
    const auto notice = [&] {
        const QVariantMap map = hooks.linkNotice();
        return QStringList{map.value("link").toString(), map.value("message").toString(),
                           map.value("address").toString()};
    };

    fixture.stores->links.failure = LinkFailure::noApplication;
    // True although the opener is set to fail: the result only says the link was accepted, and the
    // failure follows later.
    EXPECT_TRUE(hooks.openLink(QUrl(web)));
    EXPECT_TRUE(hooks.linkNotice().isEmpty()) << "told on a later turn";
    test::deliverPostedCalls();
    EXPECT_EQ(notice(), (QStringList{web, QStringLiteral("The link couldn’t be opened.") + explanation, web}));

    EXPECT_FALSE(hooks.openLink(QUrl(file)));
    EXPECT_TRUE(hooks.linkNotice().isEmpty()) << "a new link clears the notice";
    test::deliverPostedCalls();
    EXPECT_EQ(notice(), (QStringList{file, QStringLiteral("The link couldn’t be opened."), QString()}))
        << "a refused link has no address to copy";

    // A meeting link: the meeting store's own sentence leads.
    const QString meeting = QStringLiteral("https://meet.example.com/abc-defg");
    hooks.join(QStringLiteral("unknown-identity"), QUrl(meeting));
    EXPECT_TRUE(hooks.linkNotice().isEmpty());
    // The sentence has to be in the store before joinFailed runs, as the notice made there begins
    // with it. No posted call is delivered afterwards, so the notice must be ready when the
    // callback returns.
    fixture.stores->meetings.setError(QStringLiteral("The meeting link couldn’t be opened."));
    // Calling an empty std::function would throw, so the test stops here if no callback was set.
    ASSERT_TRUE(fixture.stores->meetings.joinFailed);
    fixture.stores->meetings.joinFailed(LinkFailure::noApplication);
    EXPECT_EQ(notice(), (QStringList{meeting, QStringLiteral("The meeting link couldn’t be opened.") + explanation, meeting}));

    fixture.stores->links.failure.reset();
    EXPECT_TRUE(hooks.openLink(QUrl(web)));
    // openLink clears the old notice at once, so only a check after delivery shows that no new one
    // follows.
    test::deliverPostedCalls();
    EXPECT_TRUE(hooks.linkNotice().isEmpty()) << "a link that opens leaves none";
}
