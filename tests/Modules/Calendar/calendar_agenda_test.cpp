#include "Modules/Calendar/CalendarAgenda.h"
#include "Modules/Calendar/CalendarAgendaText.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Platform/Calendar/CalendarSource.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

CalendarEvent timedEvent(const char* title, int fromHour, int fromMinute, int toHour, int toMinute, int day = 10)
{
    CalendarEvent event;
    event.itemIdentifier = QStringLiteral("home/%1.ics").arg(QLatin1String(title));
    event.title = QString::fromLatin1(title);
    event.start = berlinTime(2026, 3, day, fromHour, fromMinute);
    event.end = berlinTime(2026, 3, day, toHour, toMinute);
    return event;
}

CalendarEvent allDayEvent(const char* title)
{
    CalendarEvent event;
    event.title = QString::fromLatin1(title);
    event.isAllDay = true;
    event.start = berlinTime(2026, 3, 10);
    event.end = berlinTime(2026, 3, 11);
    return event;
}

QStringList titles(const std::vector<CalendarEvent>& events)
{
    QStringList result;
    for (const CalendarEvent& event : events)
        result << event.title;
    return result;
}

QString featured(const CalendarAgenda& agenda) { return agenda.featuredEvent ? agenda.featuredEvent->title : QString(); }

} // namespace

TEST(CalendarAgenda, FeaturesTheOngoingOrNextEventAndPlacesNow)
{
    const std::vector<CalendarEvent> day = {allDayEvent("holiday"), timedEvent("early", 9, 0, 9, 30),
                                            timedEvent("long", 9, 45, 11, 0), timedEvent("late", 14, 0, 15, 0)};
    const std::vector<CalendarEvent> timedOnly(day.begin() + 1, day.end());
    const ReferenceDate today = berlinTime(2026, 3, 10);
    struct Row {
        const char* name;
        std::vector<CalendarEvent> events;
        ReferenceDate selected;
        ReferenceDate now;
        QString featured;
        std::optional<int> nowPosition;
        bool finished;
    };
    const std::vector<Row> rows = {
        {"at ten", day, today, berlinTime(2026, 3, 10, 10), "long", 3, false},
        {"at four", day, today, berlinTime(2026, 3, 10, 16), "holiday", 4, false},
        {"at four, timed only", timedOnly, today, berlinTime(2026, 3, 10, 16), "", 3, true},
        {"only all-day", {allDayEvent("holiday")}, today, berlinTime(2026, 3, 10, 10), "holiday", std::nullopt, false},
        {"another day", day, today, berlinTime(2026, 3, 11, 10), "holiday", std::nullopt, false},
        {"empty", {}, today, berlinTime(2026, 3, 10, 10), "", std::nullopt, false},
        // Ending exactly now is over; starting exactly now has started.
        {"edges", timedOnly, today, berlinTime(2026, 3, 10, 9, 30), "long", 1, false},
        {"start now", timedOnly, today, berlinTime(2026, 3, 10, 9, 45), "long", 2, false},
    };
    for (const Row& row : rows) {
        const CalendarAgenda agenda(row.events, row.selected, berlin(), row.now);
        EXPECT_EQ(featured(agenda), row.featured) << row.name;
        EXPECT_EQ(agenda.nowPosition, row.nowPosition) << row.name;
        EXPECT_EQ(agenda.isFinishedToday, row.finished) << row.name;
    }
    const CalendarAgenda agenda(day, today, berlin(), berlinTime(2026, 3, 10, 10));
    EXPECT_EQ(titles(agenda.scheduleEvents), (QStringList{"holiday", "early", "long", "late"}));
    EXPECT_EQ(agenda.allDayCount, 1);
}

// A series repeating more often than the schedule has room for is one row: today the occurrence
// under way or next (the first once all ended), on another day the first, with how often it
// repeats.
TEST(CalendarAgenda, AFastRepeatingSeriesIsOneRowOfTheSchedule)
{
    // Every 15 minutes from 8:00 (56 starts), every 45 seconds from 9:00 to 9:30 with a gap
    // (uneven), and a series of a few occurrences that stays rows.
    std::vector<CalendarEvent> events;
    const auto series = [&](const char* title, ReferenceDate first, double step, int count, double length) {
        for (int index = 0; index < count; ++index) {
            if (QByteArray(title) == "uneven" && index == 10)
                continue;
            CalendarEvent event = timedEvent(title, 0, 0, 0, 0);
            event.externalIdentifier = QString::fromLatin1(title);
            event.start = first.addingSeconds(step * index);
            event.end = event.start.addingSeconds(length);
            events.push_back(event);
        }
    };
    series("quarterly", berlinTime(2026, 3, 10, 8), 900, 56, 300);
    series("uneven", berlinTime(2026, 3, 10, 9), 45, 41, 0);
    series("few", berlinTime(2026, 3, 10, 12), 3600, 3, 1800);
    events.push_back(timedEvent("lunch", 12, 30, 13, 0));
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

    const CalendarAgenda today(events, berlinTime(2026, 3, 10), berlin(), berlinTime(2026, 3, 10, 10, 2));
    EXPECT_EQ(titles(today.scheduleEvents), (QStringList{"uneven", "quarterly", "few", "lunch", "few", "few"}));
    EXPECT_EQ(today.scheduleEvents[1].start, berlinTime(2026, 3, 10, 10)); // the one under way
    EXPECT_EQ(today.scheduleEvents[0].start, berlinTime(2026, 3, 10, 9)); // all ended: the first
    EXPECT_EQ(today.repetitions[0], (CalendarRepetition{40, 0}));
    EXPECT_EQ(today.repetitions[1], (CalendarRepetition{56, 900}));
    EXPECT_EQ(today.repetitions[2], CalendarRepetition{});
    EXPECT_EQ(featured(today), QStringLiteral("quarterly"));
    EXPECT_EQ(today.nowPosition, 2);

    const CalendarAgenda earlier(events, berlinTime(2026, 3, 10), berlin(), berlinTime(2026, 3, 9, 10));
    EXPECT_EQ(titles(earlier.scheduleEvents), (QStringList{"quarterly", "uneven", "few", "lunch", "few", "few"}));
    EXPECT_EQ(earlier.scheduleEvents[0].start, berlinTime(2026, 3, 10, 8));
    EXPECT_EQ(earlier.repetitions.size(), earlier.scheduleEvents.size());
}

TEST(CalendarAgendaText, HowOftenARowsSeriesRepeats)
{
    const std::vector<std::pair<CalendarRepetition, QString>> rows = {
        {{86400, 1}, "Every second"},
        {{3000, 7}, "Every 7 seconds"},
        {{1440, 60}, "Every minute"},
        {{96, 900}, "Every 15 minutes"},
        {{24, 3600}, "Every hour"},
        {{30, 7200}, "Every 2 hours"},
        {{40, 0}, "40 times"},
        {{CalendarSource::kMaxOccurrencesPerSeries, 0}, "At least 5000 times"},
    };
    for (const auto& [repetition, text] : rows)
        EXPECT_EQ(repetitionText(repetition), text) << text.toStdString();
    CalendarEvent event = timedEvent("ping", 9, 0, 9, 0);
    EXPECT_EQ(timelineDetail(event, true, {86400, 1}), QStringLiteral("Every second · In progress"));
}

TEST(CalendarEventPresentation, JudgesWebAndMeetingLinks)
{
    const std::vector<std::tuple<const char*, bool, bool>> cases = {
        // URL, valid web link, meeting link
        {"HTTPS://acme.zoom.us/j/1", true, true},
        {"http://example.org", true, false},
        {"mailto:someone@zoom.us", false, false},
        {"ftp://meet.google.com/x", false, true},
        {"https://user@meet.google.com/x", false, true},
        {"https://user:secret@example.org/", false, false},
        {"https://notzoom.us/j/1", true, false},
        {"https://a.b.teams.microsoft.com/l", true, true},
        {"/just/a/path", false, false},
    };
    for (const auto& [text, web, meeting] : cases) {
        const QUrl url(QString::fromLatin1(text));
        EXPECT_EQ(validWebLink(url), web) << text;
        EXPECT_EQ(isMeetingLink(url), meeting) << text;
    }
}

TEST(CalendarEventPresentation, PicksTheEventLink)
{
    struct Row {
        const char* name;
        std::optional<QString> url;
        std::optional<QString> location;
        std::optional<QString> notes;
        std::optional<QString> link;
    };
    const std::vector<Row> rows = {
        {"own meeting link", "https://meet.google.com/own", "https://acme.zoom.us/j/1", std::nullopt,
         "https://meet.google.com/own"},
        {"notes beat a plain page", "https://example.org/page", std::nullopt, "Dial in: https://acme.zoom.us/j/2 ok",
         "https://acme.zoom.us/j/2"},
        {"location before notes", std::nullopt, "Room 4, meet.google.com/abc-defg", "https://acme.zoom.us/j/3",
         "https://meet.google.com/abc-defg"},
        {"plain page stays", "https://example.org/page", std::nullopt, "see https://example.org/other",
         "https://example.org/page"},
        {"plain link in notes is not used", std::nullopt, std::nullopt, "see https://example.org/other", std::nullopt},
        {"invalid own link", "https://user@example.org/", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        CalendarEvent event;
        event.url = row.url;
        event.location = row.location;
        event.notes = row.notes;
        const auto link = eventLink(event);
        EXPECT_EQ(link ? std::optional<QString>(link->toString()) : std::nullopt, row.link) << row.name;
    }
}

TEST(CalendarEventPresentation, NamesTimesPeopleAndOccurrences)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(eventTime(allDayEvent("holiday"), english, berlin()), QStringLiteral("All day"));
    // The times read as the schedule's rows write them, also in the C locale (LANG=C.UTF-8).
    const struct {
        QLocale locale;
        const char16_t* range;
    } locales[] = {
        {english, u"9:45\u202fAM–11:00\u202fAM"},
        {QLocale::c(), u"9:45\u202fAM–11:00\u202fAM"},
        {QLocale(QLocale::German, QLocale::Germany), u"09:45–11:00"},
    };
    for (const auto& row : locales) {
        const CalendarEvent event = timedEvent("long", 9, 45, 11, 0);
        EXPECT_EQ(eventTime(event, row.locale, berlin()), QString::fromUtf16(row.range) + QStringLiteral(" · 1h 15m"))
            << row.locale.name().toStdString();
        EXPECT_EQ(eventTime(event, row.locale, berlin()).section(u'–', 0, 0), shortTime(event.start, row.locale, berlin()));
    }

    const auto named = [](std::optional<QString> name, QString url) {
        return participantName(CalendarParticipant{std::move(name), std::move(url)});
    };
    EXPECT_EQ(named(QStringLiteral("  Ada Lovelace \n"), QStringLiteral("mailto:ada@example.org")),
              QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(named(QStringLiteral("   "), QStringLiteral("mailto:first%2Blast@example.org")),
              QStringLiteral("first+last@example.org"));
    EXPECT_EQ(named(std::nullopt, QStringLiteral("MAILTO:x@example.org")), QStringLiteral("MAILTO:x@example.org"));
    EXPECT_EQ(named(std::nullopt, QStringLiteral("mailto:bad%zzescape@example.org")), QStringLiteral("Attendee"));

    CalendarEvent first = timedEvent("weekly", 9, 0, 9, 30, 2);
    CalendarEvent second = timedEvent("weekly", 9, 0, 9, 30, 9);
    EXPECT_NE(eventIdentity(first), eventIdentity(second));
    first.start = ReferenceDate{700000000};
    EXPECT_EQ(eventIdentity(first), QStringLiteral("home/weekly.ics-700000000.0"));
    first.start = ReferenceDate{700000000.25};
    EXPECT_EQ(eventIdentity(first), QStringLiteral("home/weekly.ics-700000000.25"));
}
