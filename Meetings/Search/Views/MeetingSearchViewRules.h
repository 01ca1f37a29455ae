#pragma once
// The rules the meeting search window's views show: layout sizes, counts and their texts,
// which empty state shows, the month grid, the scope picker's moves, the month that follows
// the matches, hits grouped into days and meetings, and where the query's terms are marked.

#include "Meetings/Search/MeetingSearchIndex.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <optional>

namespace korvel {

// A text of the search view, translated in the view's context.
QString meetingSearchViewText(const char* text, const char* comment = nullptr);
// `moment` in `zone` by a date skeleton, in the user's locale.
QString meetingSearchDateText(const QDateTime& moment, const QString& skeleton, const QTimeZone& zone);

// Layout of the window content for its measured size.
bool meetingSearchIsCompact(double height);            // below 660
double meetingSearchSidebarWidth(double width);        // 0.28 of the width, 254 to 280
double meetingSearchDetailHeight(double availableHeight); // 32 less, 480 to 660

// "1 meeting" or "%n meetings"; "%n items" (empty query) or "%n matches", each with its singular.
QString meetingSearchMeetingCountText(int meetings);
QString meetingSearchHitCountText(const QString& query, int hits);
// The footer below a list cut short: "Showing %n items. …", with its singular.
QString meetingSearchListedText(int listed);
// The hit count shows beside the meetings while the trimmed query is not empty or the
// scope is not `all`.
bool meetingSearchShowsHitCount(const QString& query, MeetingSearchScope scope);

// Titles, symbols and empty-state titles of the scopes and the hit kinds.
QString meetingSearchScopeTitle(MeetingSearchScope scope);
QString meetingSearchScopeSymbol(MeetingSearchScope scope);
QString meetingSearchScopeOverviewTitle(MeetingSearchScope scope);
QString meetingSearchScopeEmptyTitle(MeetingSearchScope scope);
QString meetingSearchKindTitle(MeetingSearchHitKind kind);
QString meetingSearchKindSymbol(MeetingSearchHitKind kind);
QString meetingSearchKindMatchingTitle(MeetingSearchHitKind kind);
QString meetingSearchKindOpenLabel(MeetingSearchHitKind kind, const QString& meeting, const QString& text);

// The filters the view shows; `date` is the selected day.
struct MeetingSearchFilter {
    QString query;
    MeetingSearchScope scope = MeetingSearchScope::all;
    std::optional<QString> category;
    std::optional<QString> person;
    std::optional<QDate> date;
    bool operator==(const MeetingSearchFilter&) const = default;

    // A query (untrimmed), topic, person or day is set, or the scope is not `all`.
    bool isActive() const;
};

// What the timeline shows instead of results.
struct MeetingSearchEmptyState {
    QString symbol;
    QString title;
    QString subtitle;
    bool showsShowAll = false; // the "Show all meetings" button
    bool operator==(const MeetingSearchEmptyState&) const = default;
};
// Progress needs at least one record; without records the library's welcome shows.
MeetingSearchEmptyState meetingSearchEmptyState(bool isSearching, bool hasRecords, const MeetingSearchFilter& filter);

// The month grid: 42 cells, each the day of the month or 0 for a blank.
int meetingSearchLeadingBlanks(const QDate& month, Qt::DayOfWeek firstDayOfWeek);
QList<int> meetingSearchMonthCells(const QDate& month, Qt::DayOfWeek firstDayOfWeek);
// The seven narrow standalone day names, from the first day of the week.
QStringList meetingSearchWeekdaySymbols(const QLocale& locale);

// The segment a step of the arrow keys lands on; no wrap-around.
int meetingSearchMovedIndex(int index, int step, int count);

// The month to show when the set of matching meetings changed: none when a match lies in
// `month` or nothing matches, else the first day of the newest match's month.
std::optional<QDate> meetingSearchFollowedMonth(const QDate& month, const QList<QDateTime>& matchingDates,
                                                const QTimeZone& zone);
// The newest matching date's day; none when nothing matches.
std::optional<QDate> meetingSearchNewestDay(const QList<QDateTime>& matchingDates, const QTimeZone& zone);

// Hits grouped for the timeline: days newest first, in a day the meetings in the order they
// first occur, in a meeting its hits in response order.
struct MeetingSearchGroup {
    QUuid meetingID;
    QList<MeetingSearchHit> hits;
};
struct MeetingSearchDaySection {
    QDate day;
    QList<MeetingSearchGroup> groups;
};
QList<MeetingSearchDaySection> meetingSearchDaySections(const QList<MeetingSearchHit>& hits, const QTimeZone& zone);
// Meetings with at least one hit that is not the meeting itself.
QSet<QUuid> meetingSearchCollapsibleMeetings(const QList<MeetingSearchHit>& hits);
bool meetingSearchAllCollapsed(const QSet<QUuid>& collapsible, const QSet<QUuid>& collapsed);

// A group's count: none without item hits, else "%n items" (empty query) or "%n matches".
std::optional<QString> meetingSearchFindingsLabel(const QString& query, int contentFindings);
// The header's facts: the start time, then the count, or the meeting hit's detail.
QString meetingSearchFactsLine(const QString& startTime, const std::optional<QString>& findingsLabel,
                               const MeetingSearchHit& first);
// The caption of the detail's match card: "Matching …" with a query (as typed), else the kind.
QString meetingSearchDetailCaption(MeetingSearchHitKind kind, const QString& query);
// The text of the detail's match card, as drawn: a text longer than a view draws is shown
// around the first match of `query` (`meetingSearchSnippet`), else from its start.
QString meetingSearchDetailText(const QString& text, const QString& query);

// The first occurrence of each term of `query` in `text`, case and diacritics ignored, as
// UTF-16 ranges [start, end) of `text`, in term order; overlaps are kept.
struct MeetingSearchRange {
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const MeetingSearchRange&) const = default;
};
QList<MeetingSearchRange> meetingSearchHighlightRanges(const QString& text, const QString& query);
// `text` as rich text for a QML Text in styled format: escaped first, then the ranges in
// bold and `accent`. Nothing of the text itself can become markup.
QString meetingSearchHighlightedMarkup(const QString& text, const QString& query, const QColor& accent);

} // namespace korvel
