/*
 * Finds the earlier meetings of an event's series among the saved records and condenses them into
 * a brief. Records are filtered by time, state and content, then by the series test, which trusts
 * calendar identifiers first and falls back to titles and attendees. The matches are sorted newest
 * first; the first one supplies the points, and the first few supply the open actions.
 */
#include "Meetings/Brief/MeetingBrief.h"

#include "Core/Text/TextFolding.h"
#include "Core/Text/UnicodeProperties.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace korvel {

namespace {

bool hasNotesOrTranscript(const MeetingRecord& record)
{
    return record.summary.has_value() || !record.transcript.isEmpty();
}

bool bothEqual(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Two absent identifiers do not count as equal, otherwise events without identifiers would all
    // match each other.
    return a && b && *a == *b;
}

bool containsLetter(const QString& word)
{
    bool found = false;
    forEachCodePoint(word, [&](char32_t c) {
        // Each call overwrites found, so the walk has to end at the first letter, which returning
        // false asks for; in "a1" the digit would otherwise reset it.
        found = QChar::isLetter(c);
        return !found;
    });
    return found;
}

// The series test with `normalize` as the title and attendee normalization, so that make()
// can fold each distinct title once.
template <typename Normalize>
bool seriesMatch(const MeetingEventContext& earlier, const MeetingEventContext& event, Normalize&& normalize)
{
    const bool sameCalendar = bothEqual(earlier.calendarIdentifier, event.calendarIdentifier);
    if (sameCalendar
        && (bothEqual(earlier.calendarItemIdentifier, event.calendarItemIdentifier)
            || bothEqual(earlier.externalIdentifier, event.externalIdentifier)))
        return true;

    const QString title = normalize(earlier.title);
    // A title made only of punctuation normalizes to nothing, and without the empty test two such
    // titles would count as the same.
    if (title.isEmpty() || title != normalize(event.title))
        return false;

    const auto attendees = [&](const QStringList& list) {
        QSet<QString> out;
        for (const QString& attendee : list)
            out.insert(normalize(attendee));
        return out;
    };
    const QSet<QString> a = attendees(earlier.attendees);
    const QSet<QString> b = attendees(event.attendees);
    if (!a.isEmpty() && !b.isEmpty()) {
        const qsizetype shared = QSet<QString>(a).intersect(b).size();
        const qsizetype all = QSet<QString>(a).unite(b).size();
        // The shared attendees must make up at least half of the union, tested without division.
        // Lists a, b, c and b, c, d share 2 of 4, and 4 >= 4 passes; a, b and b, c share 1 of 3,
        // and 2 >= 3 fails.
        return 2 * shared >= all;
    }
    // One list is empty and the other is not, so the attendees can neither confirm nor replace the
    // title match.
    if (!a.isEmpty() || !b.isEmpty())
        return false;
    const QStringList words = title.split(QLatin1Char(' '));
    // With no attendees on either side, the title must carry more weight: "weekly sync" has two
    // words with letters and passes within one calendar, while "sync 12" has one and fails.
    return sameCalendar && std::count_if(words.cbegin(), words.cend(), containsLetter) > 1;
}

QList<MeetingInsight> briefPoints(const MeetingRecord& previous)
{
    // A record with only a transcript can be the previous meeting, and its brief then has no
    // points.
    if (!previous.summary)
        return {};
    QList<MeetingInsight> points = previous.summary->overview;
    if (points.isEmpty()) {
        for (const MeetingNoteSection& section : previous.summary->sections)
            points.append(section.points);
    }
    return points.mid(0, MeetingBrief::kMaximumPoints);
}

} // namespace

std::optional<MeetingBrief> MeetingBrief::make(const MeetingEventContext& event, const QList<MeetingRecord>& records,
                                               ReferenceDate now)
{
    const ReferenceDate reference = event.occurrenceStart.value_or(now);
    // A library repeats a few titles many times: each distinct text is folded once.
    QHash<QString, QString> normalized;
    // The lambda returns a copy of the text, so a later insertion that rearranges the hash cannot
    // invalidate a title already held by the series test.
    const auto normalize = [&](const QString& text) {
        auto found = normalized.constFind(text);
        if (found == normalized.constEnd())
            found = normalized.insert(text, normalizedTitle(text));
        return *found;
    };
    QList<const MeetingRecord*> candidates;
    for (const MeetingRecord& record : records) {
        // The cheap tests come first and the series test last, so titles of records already ruled
        // out are never folded. A meeting starting exactly at the reference time is not earlier.
        if (record.event.matches(event) || !(record.startedAt < reference) || record.status == MeetingStatus::recording
            || !hasNotesOrTranscript(record) || !seriesMatch(record.event, event, normalize))
            continue;
        // Points into the caller's list, which must stay unchanged until the brief has copied what
        // it needs.
        candidates.append(&record);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    // Newest first; records with equal start times keep their order from the list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const MeetingRecord* a, const MeetingRecord* b) { return b->startedAt < a->startedAt; });

    MeetingBrief brief;
    brief.previous = *candidates.front();
    brief.points = briefPoints(brief.previous);
    for (const MeetingRecord* record : candidates.mid(0, kActionMeetings)) {
        for (const MeetingActionItem& item : record->visibleActionItems()) {
            // Checked before each item, so newer meetings fill the list first: five open items in
            // the newest one leave no room for the others.
            if (brief.openActions.size() == kMaximumOpenActions)
                return brief;
            if (!item.isCompleted)
                brief.openActions.append(OpenAction{record->id, item, record->actionOwnerName(item)});
        }
    }
    return brief;
}

bool MeetingBrief::isSameSeries(const MeetingEventContext& earlier, const MeetingEventContext& event)
{
    return seriesMatch(earlier, event, &MeetingBrief::normalizedTitle);
}

QString MeetingBrief::normalizedTitle(const QString& title)
{
    // A mark stays with the letter it follows, so a word of a script with vowel signs is
    // not cut apart.
    QStringList pieces;
    QString piece;
    forEachCodePoint(foldedCaseDiacriticsAndWidth(title), [&](char32_t c) {
        // A mark with no letter or number before it in the piece is dropped rather than starting a
        // word.
        if (QChar::isLetterOrNumber(c) || (QChar::isMark(c) && !piece.isEmpty())) {
            piece.append(QString::fromUcs4(&c, 1));
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
        return true;
    });
    // A piece is otherwise stored only when a separator follows, so the last word of a title needs
    // this step.
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(QLatin1Char(' '));
}

} // namespace korvel
