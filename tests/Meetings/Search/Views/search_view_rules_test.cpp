/*
 * Checks the functions that turn sizes, filters and hits into what the search window shows, from
 * column widths and counts to day groups, row texts and highlighted markup. They take plain values
 * and need no model, store or clock, so most tests are tables of inputs and expected results. Some
 * results feed other functions: the findings label goes into the facts line, and the shortened
 * detail text is searched again for its highlight.
 */
#include "Core/Text/DrawnText.h"
#include "Meetings/Search/Views/MeetingSearchViewRules.h"
#include "tests/Meetings/Search/SearchFixtures.h"

#include <gtest/gtest.h>

#include <QColor>

namespace korvel {
namespace {

using korvel::test::kBerlin;

// Builds a hit with just the fields that grouping needs. The id is made from meeting, kind and
// item, so two meetings can both use the item n.
MeetingSearchHit hit(int meeting, const QString& startedAtUtc, MeetingSearchHitKind kind, const QString& item)
{
    MeetingSearchHit h;
    h.meetingID = test::searchUuid(meeting);
    h.startedAt = QDateTime::fromString(startedAtUtc, Qt::ISODate);
    h.kind = kind;
    h.id = meetingSearchHitID(h.meetingID, kind, item);
    return h;
}

TEST(MeetingSearchViewRules, LayoutFollowsTheMeasuredSize)
{
    // 660 is the first width that is no longer compact.
    EXPECT_TRUE(meetingSearchIsCompact(659));
    EXPECT_FALSE(meetingSearchIsCompact(660));
    // The values fit 28 percent of the width, kept between 254 and 280: 950 gives 266, while 800
    // would give 224 and 1100 would give 308, so these two end at the limits.
    const struct { double width; double sidebar; } widths[] = {{800, 254}, {950, 266}, {1100, 280}};
    for (const auto& c : widths)
        EXPECT_DOUBLE_EQ(meetingSearchSidebarWidth(c.width), c.sidebar) << c.width;
    // The values fit the available height less 32, kept between 480 and 660: 640 gives 608, and
    // 900 stops at 660. At 400 the lower limit wins, and the sheet is higher than the space.
    const struct { double available; double sheet; } heights[] = {{640, 608}, {400, 480}, {900, 660}};
    for (const auto& c : heights)
        EXPECT_DOUBLE_EQ(meetingSearchDetailHeight(c.available), c.sheet) << c.available;
}

TEST(MeetingSearchViewRules, CountsAndTheirTexts)
{
    // A query of spaces counts as no query here. The scope decides whether the count is shown, but
    // not its wording: without a query it speaks of items even when the scope is actions.
    const struct {
        QString query;
        MeetingSearchScope scope;
        bool showsHits;
        QString hitText;
    } cases[] = {
        {QString(), MeetingSearchScope::all, false, QStringLiteral("7 items")},
        {QStringLiteral("   "), MeetingSearchScope::all, false, QStringLiteral("7 items")},
        {QString(), MeetingSearchScope::actions, true, QStringLiteral("7 items")},
        {QStringLiteral("budget"), MeetingSearchScope::all, true, QStringLiteral("7 matches")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(meetingSearchShowsHitCount(c.query, c.scope), c.showsHits);
        EXPECT_EQ(meetingSearchHitCountText(c.query, 7), c.hitText);
    }
    EXPECT_EQ(meetingSearchMeetingCountText(3), QStringLiteral("3 meetings"));
}

TEST(MeetingSearchViewRules, CountsReadRightForOneAndMany)
{
    // Zero takes the plural like the larger numbers. 21 ends in 1 but is plural too, which catches
    // a rule that looks at the last digit.
    const struct {
        int count;
        const char* meetings;
        const char* items;
        const char* matches;
        const char* listed;
    } cases[] = {
        {0, "0 meetings", "0 items", "0 matches", "Showing 0 items."},
        {1, "1 meeting", "1 item", "1 match", "Showing 1 item."},
        {2, "2 meetings", "2 items", "2 matches", "Showing 2 items."},
        {21, "21 meetings", "21 items", "21 matches", "Showing 21 items."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(meetingSearchMeetingCountText(c.count), QString::fromUtf8(c.meetings));
        EXPECT_EQ(meetingSearchHitCountText(QString(), c.count), QString::fromUtf8(c.items));
        EXPECT_EQ(meetingSearchHitCountText(QStringLiteral("budget"), c.count), QString::fromUtf8(c.matches));
        // Just the start is compared, because the sentence with the count is followed by advice on
        // narrowing the search.
        EXPECT_TRUE(meetingSearchListedText(c.count).startsWith(QString::fromUtf8(c.listed)))
            << meetingSearchListedText(c.count).toStdString();
    }
}

TEST(MeetingSearchViewRules, EmptyStates)
{
    using F = MeetingSearchFilter;
    const QString showAll = QStringLiteral("show all");
    // An empty library wins over a running search, and a running search wins over the texts about
    // the filter. Once a search over saved meetings is done, the button to show all is offered as
    // soon as the query, scope or day differs from its default, since otherwise it would change
    // nothing.
    const struct {
        const char* name;
        bool searching;
        bool records;
        F filter;
        QString title;
        QString subtitle;
        bool showsAll;
    } cases[] = {
        {"empty library", false, false, F{}, QStringLiteral("A place for your conversations"),
         QStringLiteral("Record from Agenda or Capture to start your timeline."), false},
        {"empty library while searching", true, false, F{QStringLiteral("x"), MeetingSearchScope::all, {}, {}, {}},
         QStringLiteral("A place for your conversations"),
         QStringLiteral("Record from Agenda or Capture to start your timeline."), false},
        {"searching", true, true, F{}, QStringLiteral("Looking through your meetings"),
         QStringLiteral("Finding the notes and moments you saved."), false},
        {"all, nothing set", false, true, F{}, QStringLiteral("No saved meetings"),
         QStringLiteral("Try another phrase, content type, topic, person, or date."), false},
        {"notes, nothing set", false, true, F{QString(), MeetingSearchScope::notes, {}, {}, {}}, QStringLiteral("No notes yet"),
         QStringLiteral("Try another phrase, content type, topic, person, or date."), true},
        {"a query", false, true, F{QStringLiteral("zzz"), MeetingSearchScope::all, {}, {}, {}}, QStringLiteral("No matching meetings"),
         QStringLiteral("Try another phrase, content type, topic, person, or date."), true},
        {"spaces only", false, true, F{QStringLiteral(" "), MeetingSearchScope::all, {}, {}, {}}, QStringLiteral("No matching meetings"),
         QStringLiteral("Try another phrase, content type, topic, person, or date."), true},
        {"a day", false, true, F{QString(), MeetingSearchScope::all, {}, {}, QDate(2026, 3, 2)},
         QStringLiteral("No matching meetings"), QStringLiteral("Try another phrase, content type, topic, person, or date."),
         true},
    };
    // A query of one space counts as set here, unlike in the count texts, so it gets the title for
    // no matches and the button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeetingSearchEmptyState state = meetingSearchEmptyState(c.searching, c.records, c.filter);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(state.subtitle, c.subtitle);
        EXPECT_EQ(state.showsShowAll, c.showsAll);
        // The waveform needs both a running search and saved meetings; searching in an empty
        // library keeps the magnifying glass.
        EXPECT_EQ(state.symbol, c.searching && c.records ? QStringLiteral("waveform") : QStringLiteral("text.magnifyingglass"));
    }
}

TEST(MeetingSearchViewRules, MonthGridAndWeekdays)
{
    // The last day sits in the cell blanks + days - 1, as cells count from 0: February has 0 + 28
    // - 1 = 27 and May has 5 + 31 - 1 = 35.
    const struct {
        QDate month;
        Qt::DayOfWeek first;
        int blanks;
        int lastDayCell;
    } cases[] = {
        {QDate(2026, 2, 1), Qt::Sunday, 0, 27},   // starts on Sunday, Sunday first
        {QDate(2026, 3, 1), Qt::Monday, 6, 36},   // starts on Sunday, Monday first
        {QDate(2026, 5, 15), Qt::Sunday, 5, 35},  // any day of the month names it
        {QDate(2026, 8, 1), Qt::Sunday, 6, 36},   // 31 days from Saturday: 37 cells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.month.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(meetingSearchLeadingBlanks(c.month, c.first), c.blanks);
        // A cell holds its day number, or 0 when it lies before or after the month. The list keeps
        // 42 cells even for February 2026, which fills just 28 of them.
        const QList<int> cells = meetingSearchMonthCells(c.month, c.first);
        ASSERT_EQ(cells.size(), 42);
        EXPECT_EQ(cells[c.blanks], 1);
        EXPECT_EQ(cells[c.lastDayCell], c.month.daysInMonth());
        // Counts the blanks on both sides together: 14 for February and 11 for a month of 31 days.
        EXPECT_EQ(cells.count(0), 42 - c.month.daysInMonth());
    }
    // The symbols start with the first day of the week of the locale, Monday for Germany and
    // Sunday for the United States, so that they line up with the columns of the grid.
    const QStringList monday = meetingSearchWeekdaySymbols(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(monday.size(), 7);
    EXPECT_EQ(monday.first(), QLocale(QLocale::German).standaloneDayName(1, QLocale::NarrowFormat));
    const QStringList sunday = meetingSearchWeekdaySymbols(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(sunday, (QStringList{"S", "M", "T", "W", "T", "F", "S"}));
}

TEST(MeetingSearchViewRules, PickerMovesStopAtTheEnds)
{
    // The arguments are the current index, the step and the number of entries. With four entries 3
    // is the last index, so a step forward stays there and does not wrap to 0.
    EXPECT_EQ(meetingSearchMovedIndex(3, 1, 4), 3);
    EXPECT_EQ(meetingSearchMovedIndex(0, -1, 4), 0);
    EXPECT_EQ(meetingSearchMovedIndex(1, 1, 4), 2);
}

TEST(MeetingSearchViewRules, TheMonthFollowsTheNewestMatchOnlyWhenNoneIsShown)
{
    const auto at = [](const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate); };
    const QDate march(2026, 3, 1);
    // No value means that the calendar stays. January also has a match, but 20 March lies in the
    // month on show, and that is enough.
    EXPECT_EQ(meetingSearchFollowedMonth(march, {at("2026-01-05T10:00:00Z"), at("2026-03-20T10:00:00Z")}, kBerlin),
              std::nullopt);
    // March has no match, so the newest one, on 10 February, decides. The result is the first day
    // of its month.
    EXPECT_EQ(meetingSearchFollowedMonth(march, {at("2026-01-05T10:00:00Z"), at("2026-02-10T10:00:00Z")}, kBerlin),
              QDate(2026, 2, 1));
    EXPECT_EQ(meetingSearchFollowedMonth(march, {}, kBerlin), std::nullopt);
    // Late on the last day of February in UTC is already March in Berlin.
    EXPECT_EQ(meetingSearchFollowedMonth(march, {at("2026-02-28T23:30:00Z")}, kBerlin), std::nullopt);
}

TEST(MeetingSearchViewRules, HitsGroupIntoDaysAndMeetings)
{
    using K = MeetingSearchHitKind;
    // Response order: meeting 2's note, meeting 1's note, meeting 2's transcript, all on
    // 10 March; then meeting 3 (a meeting hit only) on 2 March.
    const QList<MeetingSearchHit> hits = {
        hit(2, QStringLiteral("2026-03-10T15:00:00Z"), K::note, QStringLiteral("n")),
        hit(1, QStringLiteral("2026-03-10T09:00:00Z"), K::note, QStringLiteral("n")),
        hit(2, QStringLiteral("2026-03-10T15:00:00Z"), K::transcript, QStringLiteral("t")),
        hit(3, QStringLiteral("2026-03-02T09:00:00Z"), K::meeting, QString()),
    };
    // Days, and the meetings within a day, keep the order in which the response first mentions
    // them. The input is expected newest first, as nothing here shows it being sorted.
    const QList<MeetingSearchDaySection> days = meetingSearchDaySections(hits, kBerlin);
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].day, QDate(2026, 3, 10));
    ASSERT_EQ(days[0].groups.size(), 2);
    EXPECT_EQ(days[0].groups[0].meetingID, test::searchUuid(2));
    // The third hit joins the group its meeting opened with the first, although a hit of meeting 1
    // lies between them.
    EXPECT_EQ(days[0].groups[0].hits, (QList<MeetingSearchHit>{hits[0], hits[2]}));
    EXPECT_EQ(days[0].groups[1].meetingID, test::searchUuid(1));
    EXPECT_EQ(days[1].day, QDate(2026, 3, 2));

    // Meeting 3 is missing because its one hit is the meeting itself, which leaves nothing below
    // it to fold.
    EXPECT_EQ(meetingSearchCollapsibleMeetings(hits), (QSet<QUuid>{test::searchUuid(1), test::searchUuid(2)}));
    const QSet<QUuid> none = meetingSearchCollapsibleMeetings({hits[3]});
    EXPECT_TRUE(none.isEmpty());
    // With nothing to fold the answer is no, even though meeting 3 is in the folded set. A plain
    // subset test would say yes for an empty set.
    EXPECT_FALSE(meetingSearchAllCollapsed(none, {test::searchUuid(3)}));
    // A folded meeting that is not among the results, such as 9, does not count against the
    // others.
    EXPECT_TRUE(meetingSearchAllCollapsed({test::searchUuid(1)}, {test::searchUuid(1), test::searchUuid(9)}));
}

TEST(MeetingSearchViewRules, RowAndDetailTexts)
{
    MeetingSearchHit meeting = hit(1, QStringLiteral("2026-03-10T09:00:00Z"), MeetingSearchHitKind::meeting, QString());
    meeting.detail = QStringLiteral("Ana Lima, Ben Okafor");
    // Without a findings label the attendees follow the time; the next check shows that a label
    // takes their place.
    EXPECT_EQ(meetingSearchFactsLine(QStringLiteral("10:00"), std::nullopt, meeting),
              QStringLiteral("10:00 \u00B7 Ana Lima, Ben Okafor"));
    EXPECT_EQ(meetingSearchFactsLine(QStringLiteral("10:00"), meetingSearchFindingsLabel(QStringLiteral("  "), 2), meeting),
              QStringLiteral("10:00 \u00B7 2 items"));
    EXPECT_EQ(meetingSearchFindingsLabel(QStringLiteral("budget"), 1), QStringLiteral("1 match"));
    // Zero findings give no label at all, so the facts line can fall back to the attendees.
    EXPECT_EQ(meetingSearchFindingsLabel(QStringLiteral("budget"), 0), std::nullopt);
    meeting.detail.reset();
    // With neither a label nor attendees the time stands alone, without a separator after it.
    EXPECT_EQ(meetingSearchFactsLine(QStringLiteral("10:00"), std::nullopt, meeting), QStringLiteral("10:00"));

    EXPECT_EQ(meetingSearchDetailCaption(MeetingSearchHitKind::note, QString()), QStringLiteral("Note"));
    // A single space already counts as a query for the caption, while the findings label above
    // treats spaces as none.
    EXPECT_EQ(meetingSearchDetailCaption(MeetingSearchHitKind::note, QStringLiteral(" ")), QStringLiteral("Matching note"));
    EXPECT_EQ(meetingSearchKindOpenLabel(MeetingSearchHitKind::action, QStringLiteral("Sync"), QStringLiteral("Send it")),
              QStringLiteral("Open action in Sync: Send it"));
}

// The match card of a hit in a long text shows the stretch around the match, as long as a
// view draws; a text that fits shows whole.
TEST(MeetingSearchViewRules, DetailTextOfALongTextShowsItsMatch)
{
    // The phrase has 23 characters, so 460,000 of them stand on either side of the one match, and
    // neither the beginning nor the end of the text would contain it.
    const QString words = QStringLiteral("alpha beta gamma delta ").repeated(20000);
    const QString text = words + QStringLiteral("Réunion") + words;
    const QString shown = meetingSearchDetailText(text, QStringLiteral("reunion"));
    // The one character above the limit leaves room for the ellipsis that marks the cut.
    EXPECT_LE(shown.size(), kDrawnTextLength + 1);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("\u2026")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Réunion")));
    // The shortened text is searched again for its highlight, so the cut must keep the matching
    // word whole. It is found without regard to accents and capitals.
    EXPECT_EQ(meetingSearchHighlightRanges(shown, QStringLiteral("reunion")).size(), 1);
    // With an empty query there is no match to centre on, so the text is shown from its beginning.
    EXPECT_TRUE(meetingSearchDetailText(text, QString()).startsWith(QStringLiteral("alpha beta")));
    EXPECT_EQ(meetingSearchDetailText(QStringLiteral("Short"), QStringLiteral("reunion")), QStringLiteral("Short"));
}

TEST(MeetingSearchViewRules, HighlightMarksTheFirstOccurrenceOfEachTerm)
{
    using R = QList<MeetingSearchRange>;
    // A range runs from its first position up to but not including its end, and the list follows
    // the order of the query: flat covers 13 to 17 and comes before budget at 0 to 6. Positions
    // count in the original text, so a separate accent mark makes the four letters of cafe a range
    // of five.
    const struct {
        const char* name;
        QString text;
        QString query;
        R ranges;
    } cases[] = {
        {"two words", QStringLiteral("Budget stays flat"), QStringLiteral("flat  budget"), R{{13, 17}, {0, 6}}},
        {"a repeated word", QStringLiteral("memo, memo"), QStringLiteral("memo"), R{{0, 4}}},
        {"accents and capitals", QStringLiteral("Café RÉSUMÉ"), QStringLiteral("cafe resume"), R{{0, 4}, {5, 11}}},
        {"decomposed accent", QStringLiteral("Cafe\u0301 ok"), QStringLiteral("CAFE"), R{{0, 5}}},
        {"no match", QStringLiteral("Budget"), QStringLiteral("zzz"), R{}},
        {"blank query", QStringLiteral("Budget"), QStringLiteral("   "), R{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(meetingSearchHighlightRanges(c.text, c.query), c.ranges);
    }
}

TEST(MeetingSearchViewRules, MarkupEscapesTheTextBeforeMarking)
{
    // In hexadecimal 230, 183 and 149 are e6, b7 and 95, the colour expected in the markup below.
    const QColor accent(230, 183, 149);
    // The query is matched against the original text and the pieces are escaped afterwards. A
    // search for an ampersand therefore marks the whole escaped form, and tags in the text show as
    // characters. A line break becomes a tag, as rich text would otherwise draw it as a space.
    const struct {
        QString text;
        QString query;
        QString markup;
    } cases[] = {
        {QStringLiteral("<b>bold</b> & <img src=\"http://x/y.png\">"), QStringLiteral("bold"),
         QStringLiteral("&lt;b&gt;<b><font color=\"#e6b795\">bold</font></b>&lt;/b&gt; &amp; &lt;img src=&quot;http://x/y.png&quot;&gt;")},
        {QStringLiteral("a & b"), QStringLiteral("&"),
         QStringLiteral("a <b><font color=\"#e6b795\">&amp;</font></b> b")},
        {QStringLiteral("line\nbreak"), QString(), QStringLiteral("line<br>break")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingSearchHighlightedMarkup(c.text, c.query, accent), c.markup) << c.text.toStdString();
}

} // namespace
} // namespace korvel
