/*
 * Pins the exact Markdown and plain text made from a meeting record, and the clock text made from
 * seconds. The fixture fixes time zone and locale so that the date line comes out the same on
 * every machine. Tests read that date line from the plain text output, check its parts, and then
 * build the full expected documents around it. The large test feeds one record to both renderers
 * and to the transcript-only text, so their differences in white space, marks and headings show
 * side by side.
 */
#include "Meetings/Export/MeetingNotesRendering.h"
#include "Meetings/Model/MeetingTexts.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ctime>

using namespace korvel;

namespace {

// Dates in these tests are read in English (United States) and UTC.
class NotesRendering : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedTimeZone = qgetenv("TZ");
        // Changing the variable is not enough: tzset makes the C library take up the new zone.
        // TearDown needs the same pair for the tests that follow in this process.
        qputenv("TZ", "UTC");
        ::tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        qputenv("TZ", m_savedTimeZone);
        ::tzset();
        QLocale::setDefault(QLocale::system());
    }

    // 2024-03-05 15:07 UTC.
    static MeetingRecord record()
    {
        // The value counts seconds from 2001-01-01 UTC: 8464 days lead to 2024-03-05, and the
        // remaining 54420 seconds are 15 hours and 7 minutes.
        MeetingRecord r;
        r.startedAt = ReferenceDate{731344020};
        r.status = MeetingStatus::ready;
        return r;
    }

private:
    QByteArray m_savedTimeZone;
};


MeetingTranscriptSegment renderedSegment(const QString& id, std::optional<QString> speaker, const QString& text, double start,
                                 double end, MeetingAudioTrack track = MeetingAudioTrack::system)
{
    return {id, std::move(speaker), text, start, end, track};
}

// The text doubles as the id, so insights in one record need different texts to have different
// ids.
MeetingInsight textInsight(const QString& text) { return {text, text, {}}; }

} // namespace

TEST_F(NotesRendering, AnUntitledMeetingWithoutNotesIsTitleAndDateLine)
{
    MeetingRecord meeting = record();
    meeting.duration = 42;
    // The title, an empty line and the date make the date the third line, which is index 2. A
    // duration of 42 s is under a minute and adds nothing to it.
    const QString date = meetingNotesPlainText(meeting, false, false).section(QLatin1Char('\n'), 2, 2);
    // Only the two ends are checked, because the space before PM is a different character in some
    // releases of the locale data.
    EXPECT_TRUE(date.startsWith(QStringLiteral("Tuesday, March 5, 2024 at 3:07"))) << date.toStdString();
    EXPECT_TRUE(date.endsWith(QStringLiteral("PM"))) << date.toStdString();

    // The transcript is asked for, but the record has none, so no heading for it appears.
    EXPECT_EQ(meetingNotesMarkdown(meeting, true, false), QStringLiteral("# Meeting\n\n") + date + QStringLiteral("\n"));
    EXPECT_EQ(meetingNotesMarkdown(meeting, true, true),
              QStringLiteral("# Meeting\n\n") + date
                  + QStringLiteral("\n\n---\n_Notes by [Korvel](https://korvel.app), recorded and written on this "
                                   "computer._\n"));
    EXPECT_EQ(meetingNotesPlainText(meeting, true, true),
              QStringLiteral("Meeting\n\n") + date
                  + QStringLiteral("\n\nNotes by Korvel (korvel.app), recorded and written on this computer.\n"));

    // Under 60 s the part is left out, not rounded up to 1 min. From there minutes are rounded to
    // the nearest: 89 s is 1.48 and gives 1, 90 s is 1.5 and gives 2. Hours are not split off, so
    // 7200 s stays 120 min.
    const struct {
        double duration;
        const char* part;
    } durations[] = {{59, ""}, {60, " · 1 min"}, {89, " · 1 min"}, {90, " · 2 min"}, {7200, " · 120 min"}};
    for (const auto& d : durations) {
        meeting.duration = d.duration;
        meeting.event.attendees = {};
        EXPECT_EQ(meetingNotesPlainText(meeting, false, false).section(QLatin1Char('\n'), 2, 2),
                  date + QString::fromUtf8(d.part))
            << d.duration;
    }
    // The duration is still 7200 from the last row of the table, hence 120 min in the expected
    // line.
    meeting.event.attendees = {QStringLiteral("Ann Lee"), QStringLiteral("bob@example.com")};
    EXPECT_EQ(meetingNotesPlainText(meeting, false, false).section(QLatin1Char('\n'), 2, 2),
              date + QStringLiteral(" · 120 min · Ann Lee, bob@example.com"));
}

TEST_F(NotesRendering, RendersEveryBlockInMarkdownAndPlainText)
{
    MeetingRecord meeting = record();
    // Markdown needs the heading on one line and turns the line feed into a space; plain text
    // keeps it.
    meeting.event.title = QStringLiteral("Design\nreview");
    meeting.duration = 2700;
    meeting.speakers = {{QStringLiteral("you"), QStringLiteral("You")}, {QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")}};
    MeetingSummary summary;
    // Leading space, inner line feed and trailing tab: Markdown trims and joins them, plain text
    // passes them through unchanged.
    summary.overview = {textInsight(QStringLiteral(" Ship the beta\nnext week\t"))};
    // A section without insights is dropped together with its title, so "Empty topic" appears in
    // none of the expected texts.
    summary.sections = {{QStringLiteral("s1"), QStringLiteral("Roadmap"), {textInsight(QStringLiteral("Search first"))}},
                        {QStringLiteral("s2"), QStringLiteral("Empty topic"), {}}};
    summary.decisions = {textInsight(QStringLiteral("Drop the old importer"))};
    // The four items cover the owner cases: a written name with a due text, no owner at all, a
    // speaker id that is looked up as Ann Lee, and a dismissed item that must not appear.
    MeetingActionItem done;
    done.id = QStringLiteral("a1");
    done.text = QStringLiteral("Send deck");
    done.owner = QStringLiteral("Design team");
    done.dueText = QStringLiteral("Friday");
    done.isCompleted = true;
    MeetingActionItem open;
    open.id = QStringLiteral("a2");
    open.text = QStringLiteral("Send deck");
    // Copied from open before any owner is set, so only the speaker id can supply the name.
    MeetingActionItem mine = open;
    mine.id = QStringLiteral("a3");
    mine.text = QStringLiteral("Book room");
    mine.ownerSpeakerID = QStringLiteral("speaker-1");
    MeetingActionItem hidden = open;
    hidden.id = QStringLiteral("a4");
    hidden.text = QStringLiteral("Hidden");
    hidden.isDismissed = true;
    summary.actionItems = {done, open, mine, hidden};
    meeting.summary = summary;
    // m1 starts 3 s after m0 ends and joins its turn; m2 starts 5 s after m1 ends and opens a new
    // one. Speaker-9 is not in the speaker list and becomes "Speaker", no speaker id at all
    // becomes "Voice", and the segment with empty text vanishes. Start times are cut, not rounded:
    // 59.99 gives 0:59 and 3725.9 gives 1:02:05.
    meeting.transcript = {
        renderedSegment(QStringLiteral("m0"), QStringLiteral("you"), QStringLiteral("Hello"), 1, 2, MeetingAudioTrack::microphone),
        renderedSegment(QStringLiteral("m1"), QStringLiteral("you"), QStringLiteral("there."), 5, 6, MeetingAudioTrack::microphone),
        renderedSegment(QStringLiteral("m2"), QStringLiteral("you"), QStringLiteral("Later."), 11, 12, MeetingAudioTrack::microphone),
        renderedSegment(QStringLiteral("s0"), QStringLiteral("speaker-1"), QStringLiteral("Hi\nall"), 59.99, 62),
        renderedSegment(QStringLiteral("s1"), QStringLiteral("speaker-9"), QStringLiteral("Who?"), 70, 71),
        renderedSegment(QStringLiteral("s2"), std::nullopt, QString(), 80, 81),
        renderedSegment(QStringLiteral("s3"), std::nullopt, QStringLiteral("Bye"), 3725.9, 3727),
    };

    // The title keeps its line feed in plain text, so the date is the fourth line.
    const QString date = meetingNotesPlainText(meeting, false, false).section(QLatin1Char('\n'), 3, 3);
    ASSERT_TRUE(date.endsWith(QStringLiteral(" · 45 min"))) << date.toStdString();

    // The two spaces before each line feed in the transcript are a Markdown hard break; without
    // them the speaker and the words would flow into one line.
    EXPECT_EQ(meetingNotesMarkdown(meeting, true, false),
              QStringLiteral("# Design review\n\n") + date + QStringLiteral("\n\n"
                             "## Summary\n- Ship the beta next week\n\n"
                             "## Roadmap\n- Search first\n\n"
                             "## Decisions\n- Drop the old importer\n\n"
                             "## Action items\n"
                             "- [x] Send deck — **Design team** · Friday\n"
                             "- [ ] Send deck\n"
                             "- [ ] Book room — **Ann Lee**\n\n"
                             "## Transcript\n"
                             "**You** · 0:01  \nHello there.\n\n"
                             "**You** · 0:11  \nLater.\n\n"
                             "**Ann Lee** · 0:59  \nHi all\n\n"
                             "**Speaker** · 1:10  \nWho?\n\n"
                             "**Voice** · 1:02:05  \nBye\n"));

    EXPECT_EQ(meetingNotesPlainText(meeting, true, false),
              QStringLiteral("Design\nreview\n\n") + date + QStringLiteral("\n\n"
                             "Summary\n•  Ship the beta\nnext week\t\n\n"
                             "Roadmap\n• Search first\n\n"
                             "Decisions\n• Drop the old importer\n\n"
                             "Action items\n"
                             "☑ Send deck (Design team · Friday)\n"
                             "☐ Send deck\n"
                             "☐ Book room (Ann Lee)\n\n"
                             "Transcript\n"
                             "0:01  You\nHello there.\n\n"
                             "0:11  You\nLater.\n\n"
                             "0:59  Ann Lee\nHi\nall\n\n"
                             "1:10  Speaker\nWho?\n\n"
                             "1:02:05  Voice\nBye\n"));

    // The transcript alone has neither title nor heading, and ends without a line feed, unlike the
    // full notes.
    EXPECT_EQ(meetingTranscriptPlainText(meeting),
              QStringLiteral("0:01  You\nHello there.\n\n0:11  You\nLater.\n\n0:59  Ann Lee\nHi\nall\n\n"
                             "1:10  Speaker\nWho?\n\n1:02:05  Voice\nBye"));

    // Without the transcript, and with every action item dismissed, those blocks are gone.
    for (MeetingActionItem& item : meeting.summary->actionItems)
        item.isDismissed = true;
    // An "Action items" heading with nothing under it would show here, since the list itself is
    // not empty, only dismissed.
    EXPECT_EQ(meetingNotesMarkdown(meeting, false, false),
              QStringLiteral("# Design review\n\n") + date + QStringLiteral("\n\n"
                             "## Summary\n- Ship the beta next week\n\n"
                             "## Roadmap\n- Search first\n\n"
                             "## Decisions\n- Drop the old importer\n"));
}

TEST(NotesTimestamp, FormatsClockTimes)
{
    // Hours appear from 3600 s on, and only then are minutes padded to two digits. Fractions are
    // cut, so 3599.9 stays 59:59. Negative, NaN and infinite values give 0:00; the last two have
    // no defined conversion to an integer in C++, so they must be caught before one.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00"},         {7.9, "0:07"},      {59.99, "0:59"},     {750, "12:30"},
                 {3599.9, "59:59"},   {3600, "1:00:00"},  {3725.9, "1:02:05"}, {-3, "0:00"},
                 {std::nan(""), "0:00"}, {INFINITY, "0:00"}, {36000, "10:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(meetingDurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}
