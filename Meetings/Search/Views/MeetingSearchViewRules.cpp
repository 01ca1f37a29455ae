/*
 * Turns plain values such as queries, filters, hits, dates and sizes into the texts, measures and
 * lists the search window shows. The functions keep nothing between calls, so the same input,
 * locale and translations give the same result. Moments become calendar days only in the zone the
 * caller passes, which must be the same for the sections and the calendar if they are to agree.
 * Excerpts and highlights split the query through one helper, and the markup is built from the
 * highlight ranges.
 */
#include "Meetings/Search/Views/MeetingSearchViewRules.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/DrawnText.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"

#include <QCoreApplication>
#include <QMap>

#include <algorithm>
#include <utility>

namespace korvel {

namespace {

// Part of the key for every translation looked up here: changing it without the translation files
// makes the texts fall back to the source strings.
constexpr const char* kContext = "korvel::MeetingSearchView";

// The default n of -1 means no count, so %n is left alone; a count of 0 or more replaces %n and
// selects the plural form.
QString tr(const char* text, const char* comment = nullptr, int n = -1)
{
    return QCoreApplication::translate(kContext, text, comment, n);
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Splits by whole characters, so a combining mark stays with its letter. Runs of whitespace yield
// no empty pieces: "  plan  b " gives "plan" and "b", and a blank query gives an empty list.
QStringList terms(const QString& query)
{
    QStringList pieces;
    QString piece;
    for (const QString& character : graphemes(query)) {
        if (isWhitespaceCharacter(character)) {
            if (!piece.isEmpty())
                pieces << std::exchange(piece, QString());
        } else {
            piece += character;
        }
    }
    // The last piece has no whitespace after it to close it.
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

} // namespace

QString meetingSearchViewText(const char* text, const char* comment)
{
    return tr(text, comment);
}

QString meetingSearchDateText(const QDateTime& moment, const QString& skeleton, const QTimeZone& zone)
{
    return formatDate(ReferenceDate::fromDateTime(moment), skeleton, QLocale(), zone);
}

bool meetingSearchIsCompact(double height)
{
    // A height of 659 is compact and 660 is not, so the view's initial height of 640 starts out
    // compact.
    return height < 660;
}

double meetingSearchSidebarWidth(double width)
{
    // The share of 28 percent applies between widths of about 907 and 1000: a width of 950 gives
    // 266, while 800 stays at 254 and 1200 at 280.
    return std::clamp(width * 0.28, 254.0, 280.0);
}

double meetingSearchDetailHeight(double availableHeight)
{
    // Leaves 32 units around the sheet: a height of 640 gives 608. Below 512 the minimum of 480
    // takes over, from 692 on the maximum of 660.
    return std::clamp(availableHeight - 32, 480.0, 660.0);
}

QString meetingSearchMeetingCountText(int meetings)
{
    return meetings == 1 ? tr("1 meeting") : tr("%n meetings", nullptr, meetings);
}

QString meetingSearchHitCountText(const QString& query, int hits)
{
    // Without a query nothing was matched, so the hits are counted as items. Spaces alone count as
    // no query.
    if (isBlank(query))
        return hits == 1 ? tr("1 item", "Count of meeting notes, actions and passages")
                         : tr("%n items", "Count of meeting notes, actions and passages", hits);
    return hits == 1 ? tr("1 match", "Count of search matches") : tr("%n matches", "Count of search matches", hits);
}

QString meetingSearchListedText(int listed)
{
    return listed == 1 ? tr("Showing 1 item. Choose a day or refine your search to see more.")
                       : tr("Showing %n items. Choose a day or refine your search to see more.", nullptr, listed);
}

bool meetingSearchShowsHitCount(const QString& query, MeetingSearchScope scope)
{
    // Only the query and the scope count here; a category, person or day alone does not bring up
    // the count.
    return !isBlank(query) || scope != MeetingSearchScope::all;
}

QString meetingSearchScopeTitle(MeetingSearchScope scope)
{
    // There is no default label, so a compiler with switch warnings can point out a scope added
    // later. The empty return below serves only values outside the enumeration. The other switches
    // here follow the same pattern.
    switch (scope) {
    case MeetingSearchScope::all:
        return tr("All", "Meeting search filter: everything");
    case MeetingSearchScope::notes:
        return tr("Notes", "Meeting search filter: meeting notes and decisions (not a notes application)");
    case MeetingSearchScope::actions:
        return tr("Actions", "Meeting search filter: action items");
    case MeetingSearchScope::transcript:
        return tr("Transcript", "Meeting search filter: transcripts");
    }
    return {};
}

QString meetingSearchScopeSymbol(MeetingSearchScope scope)
{
    switch (scope) {
    case MeetingSearchScope::all:
        return QStringLiteral("square.stack");
    case MeetingSearchScope::notes:
        return QStringLiteral("text.alignleft");
    case MeetingSearchScope::actions:
        return QStringLiteral("checkmark.circle");
    case MeetingSearchScope::transcript:
        return QStringLiteral("quote.bubble");
    }
    return {};
}

QString meetingSearchScopeOverviewTitle(MeetingSearchScope scope)
{
    switch (scope) {
    case MeetingSearchScope::all:
        return tr("Overview", "Heading for all meetings in search");
    case MeetingSearchScope::notes:
        return tr("Notes & decisions");
    case MeetingSearchScope::actions:
        return tr("Action items");
    case MeetingSearchScope::transcript:
        return tr("Conversations");
    }
    return {};
}

QString meetingSearchScopeEmptyTitle(MeetingSearchScope scope)
{
    switch (scope) {
    case MeetingSearchScope::all:
        return tr("No saved meetings");
    case MeetingSearchScope::notes:
        return tr("No notes yet");
    case MeetingSearchScope::actions:
        return tr("No action items yet");
    case MeetingSearchScope::transcript:
        return tr("No transcripts yet");
    }
    return {};
}

QString meetingSearchKindTitle(MeetingSearchHitKind kind)
{
    constexpr const char* comment = "Kind of meeting search result";
    switch (kind) {
    case MeetingSearchHitKind::meeting:
        return tr("Meeting", comment);
    case MeetingSearchHitKind::note:
        return tr("Note", comment);
    case MeetingSearchHitKind::decision:
        return tr("Decision", comment);
    case MeetingSearchHitKind::action:
        return tr("Action", comment);
    case MeetingSearchHitKind::transcript:
        return tr("Transcript", comment);
    }
    return {};
}

QString meetingSearchKindSymbol(MeetingSearchHitKind kind)
{
    switch (kind) {
    case MeetingSearchHitKind::meeting:
        return QStringLiteral("waveform");
    case MeetingSearchHitKind::note:
        return QStringLiteral("text.alignleft");
    case MeetingSearchHitKind::decision:
        return QStringLiteral("arrow.triangle.branch");
    case MeetingSearchHitKind::action:
        return QStringLiteral("checkmark.circle");
    case MeetingSearchHitKind::transcript:
        return QStringLiteral("quote.bubble");
    }
    return {};
}

QString meetingSearchKindMatchingTitle(MeetingSearchHitKind kind)
{
    switch (kind) {
    case MeetingSearchHitKind::meeting:
        return tr("Matching meeting");
    case MeetingSearchHitKind::note:
        return tr("Matching note");
    case MeetingSearchHitKind::decision:
        return tr("Matching decision");
    case MeetingSearchHitKind::action:
        return tr("Matching action");
    case MeetingSearchHitKind::transcript:
        return tr("Matching transcript");
    }
    return {};
}

QString meetingSearchKindOpenLabel(MeetingSearchHitKind kind, const QString& meeting, const QString& text)
{
    constexpr const char* comment = "The first %1 is a meeting title, the second the result text";
    QString format;
    switch (kind) {
    case MeetingSearchHitKind::meeting:
        format = tr("Open meeting in %1: %2", comment);
        break;
    case MeetingSearchHitKind::note:
        format = tr("Open note in %1: %2", comment);
        break;
    case MeetingSearchHitKind::decision:
        format = tr("Open decision in %1: %2", comment);
        break;
    case MeetingSearchHitKind::action:
        format = tr("Open action in %1: %2", comment);
        break;
    case MeetingSearchHitKind::transcript:
        format = tr("Open transcript in %1: %2", comment);
        break;
    }
    // Both arguments go in with one call, so a meeting titled "Plan %2" keeps its "%2". Chained
    // calls would put the result text into the title.
    return format.arg(meeting, text);
}

bool MeetingSearchFilter::isActive() const
{
    return !query.isEmpty() || category || person || date || scope != MeetingSearchScope::all;
}

MeetingSearchEmptyState meetingSearchEmptyState(bool isSearching, bool hasRecords, const MeetingSearchFilter& filter)
{
    // Progress is shown only when there is something to search; with no records the invitation to
    // record stays, even during a search.
    const bool showsProgress = isSearching && hasRecords;
    MeetingSearchEmptyState state;
    state.symbol = showsProgress ? QStringLiteral("waveform") : QStringLiteral("text.magnifyingglass");
    // The order decides: progress, then no records, then a scope as the only possible limit, then
    // any other filter. With records, no query and the actions scope, the title is "No action
    // items yet" and the button to show all is offered, because the scope alone makes the filter
    // active.
    if (showsProgress)
        state.title = tr("Looking through your meetings");
    else if (!hasRecords)
        state.title = tr("A place for your conversations");
    else if (filter.query.isEmpty() && !filter.category && !filter.person && !filter.date)
        state.title = meetingSearchScopeEmptyTitle(filter.scope);
    else
        state.title = tr("No matching meetings");
    if (showsProgress)
        state.subtitle = tr("Finding the notes and moments you saved.");
    else if (hasRecords)
        state.subtitle = tr("Try another phrase, content type, topic, person, or date.");
    else
        state.subtitle = tr("Record from Agenda or Capture to start your timeline.");
    state.showsShowAll = !showsProgress && hasRecords && filter.isActive();
    return state;
}

int meetingSearchLeadingBlanks(const QDate& month, Qt::DayOfWeek firstDayOfWeek)
{
    const QDate start(month.year(), month.month(), 1);
    // Adding 7 keeps the difference from going negative, since % keeps the sign in C++. For a
    // month starting on Wednesday (3), a week from Sunday (7) gives (3 - 7 + 7) % 7 = 3 blanks,
    // and one from Monday (1) gives 2.
    return (start.dayOfWeek() - int(firstDayOfWeek) + 7) % 7;
}

// Returns 42 cells, six full weeks, with 0 for a blank. That is enough for any month, as at most 6
// blanks and 31 days need 37. With 3 blanks and 30 days, cell 3 holds 1, cell 32 holds 30 and cell
// 33 is blank again.
QList<int> meetingSearchMonthCells(const QDate& month, Qt::DayOfWeek firstDayOfWeek)
{
    const int offset = meetingSearchLeadingBlanks(month, firstDayOfWeek);
    const int days = QDate(month.year(), month.month(), 1).daysInMonth();
    QList<int> cells;
    cells.reserve(42);
    for (int n = 0; n < 42; ++n)
        cells << (n >= offset && n < offset + days ? n - offset + 1 : 0);
    return cells;
}

QStringList meetingSearchWeekdaySymbols(const QLocale& locale)
{
    QStringList symbols;
    const int first = int(locale.firstDayOfWeek());
    // Qt numbers days 1 to 7, so the sum is wrapped from zero and shifted back: a week starting on
    // Sunday (7) gives 7, 1, 2 and so on. The columns line up with the month cells only if those
    // use the same first day.
    for (int i = 0; i < 7; ++i)
        symbols << locale.standaloneDayName((first - 1 + i) % 7 + 1, QLocale::NarrowFormat);
    return symbols;
}

int meetingSearchMovedIndex(int index, int step, int count)
{
    // The upper bound is applied first, so a count of 0 gives 0 instead of -1. Callers must still
    // check for an empty list before using the index. With 5 entries, a step of 1 from index 4
    // stays at 4.
    return std::max(0, std::min(index + step, count - 1));
}

std::optional<QDate> meetingSearchNewestDay(const QList<QDateTime>& matchingDates, const QTimeZone& zone)
{
    if (matchingDates.isEmpty())
        return std::nullopt;
    // The latest moment is found first and only then converted to a day in the zone, so entries
    // given in different zones compare correctly.
    return std::max_element(matchingDates.begin(), matchingDates.end())->toTimeZone(zone).date();
}

std::optional<QDate> meetingSearchFollowedMonth(const QDate& month, const QList<QDateTime>& matchingDates,
                                                const QTimeZone& zone)
{
    // One match in the shown month is enough to stay there. The year is compared too, so the same
    // month of another year does not count. With April shown and matches in February and June, the
    // result is the first of June.
    for (const QDateTime& date : matchingDates) {
        const QDate day = date.toTimeZone(zone).date();
        if (day.year() == month.year() && day.month() == month.month())
            return std::nullopt;
    }
    const std::optional<QDate> newest = meetingSearchNewestDay(matchingDates, zone);
    // Without matches there is nowhere to go, and the caller keeps its month.
    if (!newest)
        return std::nullopt;
    return QDate(newest->year(), newest->month(), 1);
}

QList<MeetingSearchDaySection> meetingSearchDaySections(const QList<MeetingSearchHit>& hits, const QTimeZone& zone)
{
    // One pass: days in a map, newest first at the end; groups in order of first occurrence.
    QMap<QDate, MeetingSearchDaySection> byDay;
    for (const MeetingSearchHit& hit : hits) {
        // The day depends on the zone: a meeting at 23:30 UTC belongs to the next day at UTC+2.
        const QDate day = hit.startedAt.toTimeZone(zone).date();
        MeetingSearchDaySection& section = byDay[day];
        section.day = day;
        // Groups are searched within this day only, so hits of one meeting with different start
        // days would land in separate sections. Inside a group the hits keep their incoming order.
        auto group = std::find_if(section.groups.begin(), section.groups.end(),
                                  [&](const MeetingSearchGroup& g) { return g.meetingID == hit.meetingID; });
        if (group == section.groups.end()) {
            section.groups.append({hit.meetingID, {}});
            // Appending may move the list's storage, so the iterator is taken afresh.
            group = section.groups.end() - 1;
        }
        group->hits.append(hit);
    }
    QList<MeetingSearchDaySection> sections;
    sections.reserve(byDay.size());
    // The map sorts days in ascending order, so walking back from its end puts the newest first.
    // The iterator steps before it is read because end() holds no element. Sections are moved out,
    // and the map is not used afterwards.
    for (auto it = byDay.end(); it != byDay.begin();)
        sections.append(std::move(*--it));
    return sections;
}

// A meeting found only by its own entry has nothing beneath it to fold. With a meeting hit for A,
// and a meeting and a note hit for B, only B is returned.
QSet<QUuid> meetingSearchCollapsibleMeetings(const QList<MeetingSearchHit>& hits)
{
    QSet<QUuid> meetings;
    for (const MeetingSearchHit& hit : hits)
        if (hit.kind != MeetingSearchHitKind::meeting)
            meetings.insert(hit.meetingID);
    return meetings;
}

bool meetingSearchAllCollapsed(const QSet<QUuid>& collapsible, const QSet<QUuid>& collapsed)
{
    // The folded set may hold meetings that are not listed now, so containment is tested and not
    // equality. The empty check is needed because every set contains the empty one.
    return !collapsible.isEmpty() && collapsed.contains(collapsible);
}

std::optional<QString> meetingSearchFindingsLabel(const QString& query, int contentFindings)
{
    // No label at all, instead of a zero count, lets the facts line fall back to the meeting's own
    // detail.
    if (contentFindings == 0)
        return std::nullopt;
    return meetingSearchHitCountText(query, contentFindings);
}

// Joins the start time with one more fact at most, as in "10:00 · 3 matches". The findings label
// comes first; the detail is used only without a label and when the first hit is the meeting
// itself.
QString meetingSearchFactsLine(const QString& startTime, const std::optional<QString>& findingsLabel,
                               const MeetingSearchHit& first)
{
    QStringList parts{startTime};
    if (findingsLabel)
        parts << *findingsLabel;
    else if (first.kind == MeetingSearchHitKind::meeting && first.detail)
        parts << *first.detail;
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString meetingSearchDetailCaption(MeetingSearchHitKind kind, const QString& query)
{
    return query.isEmpty() ? meetingSearchKindTitle(kind) : meetingSearchKindMatchingTitle(kind);
}

QString meetingSearchDetailText(const QString& text, const QString& query)
{
    // Sizes are in UTF-16 units. Text up to the limit is returned whole; only longer text is cut
    // to an excerpt.
    if (text.size() <= kDrawnTextLength)
        return text;
    // Characters may take more than one unit each: the excerpt is drawn as well.
    return drawnText(meetingSearchSnippet(text, terms(query), kDrawnTextLength));
}

// Returns half-open ranges in UTF-16 units of the original text, one for the first occurrence of
// each term, in query order. Ranges may overlap, and a term that is not found adds none.
QList<MeetingSearchRange> meetingSearchHighlightRanges(const QString& text, const QString& query)
{
    const QStringList pieces = terms(query);
    if (pieces.isEmpty() || text.isEmpty())
        return {};
    // The folded text, with the character each folded unit came from.
    QList<qsizetype> starts;
    QString folded;
    QList<qsizetype> characterOf;
    forEachGrapheme(text, [&](QStringView character, qsizetype offset) {
        const QString piece = foldedCaseAndDiacritics(character.toString());
        // Adds one entry per folded unit, each holding this character's index. It must run before
        // the start is appended, while starts.size() is still that index. Characters that fold to
        // 1, 2 and 1 units give 0, 1, 1, 2.
        characterOf.insert(characterOf.size(), piece.size(), starts.size());
        starts.append(offset);
        folded += piece;
        return true;
    });
    QList<MeetingSearchRange> ranges;
    for (const QString& piece : pieces) {
        const QString term = foldedCaseAndDiacritics(piece);
        // A piece can fold to nothing. An empty term would be found at 0, and its last unit would
        // then be looked up at -1.
        if (term.isEmpty())
            continue;
        const qsizetype at = folded.indexOf(term);
        if (at < 0)
            continue;
        const qsizetype first = characterOf[at];
        const qsizetype last = characterOf[at + term.size() - 1];
        // The range runs to the next character's start, so whole characters are marked, combining
        // marks included. With starts 0 and 2, a match on the first character gives 0 to 2; the
        // last character ends with the text.
        const qsizetype end = last + 1 < starts.size() ? starts[last + 1] : text.size();
        ranges.append({starts[first], end});
    }
    return ranges;
}

QString meetingSearchHighlightedMarkup(const QString& text, const QString& query, const QColor& accent)
{
    // Marked units, then runs of equal marking; escaping happens on the plain text pieces.
    QList<bool> marked(text.size(), false);
    // Setting flags merges overlapping ranges. For "plan planning" on the text "planning", 0 to 4
    // and 0 to 8 become one run of 8, so the tags never nest.
    for (const MeetingSearchRange& range : meetingSearchHighlightRanges(text, query))
        for (qsizetype i = range.start; i < range.end; ++i)
            marked[i] = true;
    // Escaping lengthens the text, one ampersand becoming five units, so doing it before the split
    // would shift every marked position. Line breaks are replaced because rich text would collapse
    // them to spaces.
    const auto escaped = [](QStringView piece) {
        QString out;
        out.reserve(piece.size());
        for (const QChar c : piece) {
            switch (c.unicode()) {
            case '&': out += QLatin1String("&amp;"); break;
            case '<': out += QLatin1String("&lt;"); break;
            case '>': out += QLatin1String("&gt;"); break;
            case '"': out += QLatin1String("&quot;"); break;
            case '\n': out += QLatin1String("<br>"); break;
            default: out += c;
            }
        }
        return out;
    };
    // The color is written as six hex digits, so the accent's transparency is not carried over.
    const QString open = QStringLiteral("<b><font color=\"%1\">").arg(accent.name(QColor::HexRgb));
    QString markup;
    qsizetype i = 0;
    while (i < text.size()) {
        // A run holds at least its first unit, so each round advances. For "a plan" with the query
        // "plan", the runs are 0 to 2 as plain text and 2 to 6 in bold accent color.
        qsizetype j = i;
        while (j < text.size() && marked[j] == marked[i])
            ++j;
        const QString piece = escaped(QStringView(text).sliced(i, j - i));
        markup += marked[i] ? open + piece + QLatin1String("</font></b>") : piece;
        i = j;
    }
    return markup;
}

} // namespace korvel
