/*
 * Turns meeting records into folded, searchable documents and answers queries over them with hits
 * and short snippets. The constructor works out each record's folded texts, person keys and start
 * times once and then sorts the meetings. search() folds the query in the same way, rules out
 * whole meetings first and single documents after, and cuts snippets just for the hits it returns.
 * Index keys and query keys have to come from the same folding functions, or lookups stop
 * matching. After construction search() only reads the members, and a cancelled token ends either
 * job by an exception.
 */
#include "Meetings/Search/MeetingSearchIndex.h"

#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Core/Uuid.h"
#include "Meetings/Model/MeetingSpeakerNames.h"

#include <QCollator>

#include <algorithm>
#include <cstring>

namespace korvel {
namespace {

// Counted in user-perceived characters, not UTF-16 units: how much text the snippet keeps ahead of
// the match when there is enough of it.
constexpr qsizetype kSnippetLead = 80;
// UTF-16 units of a long text whose folded form is searched at once for the snippet's match.
constexpr qsizetype kSnippetScanWindow = 4096;
const QString kEllipsis = QStringLiteral("\u2026");
const QString kDetailSeparator = QStringLiteral(" \u00B7 ");

using StartTable = QHash<QString, double>;

// Maps segment ids to start times in one pass, so that the insights and action items of a record
// need no scan of the transcript each. When an id occurs twice, the earliest start wins, whatever
// the order of the segments.
StartTable segmentStarts(const MeetingRecord& record, const CancellationToken& token)
{
    StartTable starts;
    starts.reserve(record.transcript.size());
    for (const MeetingTranscriptSegment& segment : record.transcript) {
        token.throwIfCancelled();
        auto found = starts.find(segment.id);
        if (found == starts.end())
            starts.insert(segment.id, segment.start);
        else if (segment.start < *found)
            *found = segment.start;
    }
    return starts;
}

// The earliest start among the given segments. Ids the table does not know are skipped, so starts
// of 12.5 and 4.0 beside an unknown id give 4.0; with no known id the result is empty rather than
// zero, which would read as the beginning of the recording.
std::optional<double> startOf(const StartTable& starts, const QStringList& segmentIDs)
{
    std::optional<double> earliest;
    for (const QString& id : segmentIDs) {
        const auto found = starts.constFind(id);
        if (found != starts.cend() && (!earliest || *found < *earliest))
            earliest = *found;
    }
    return earliest;
}

// The fields that hits of every kind share. The snippet starts out as the whole text; search()
// replaces it with a cut one, while hits made directly from a record keep it.
MeetingSearchHit baseHit(const MeetingRecord& record, MeetingSearchHitKind kind, const QString& itemID,
                         const QString& text)
{
    MeetingSearchHit hit;
    hit.id = meetingSearchHitID(record.id, kind, itemID);
    hit.meetingID = record.id;
    hit.meetingTitle = record.event.title;
    hit.startedAt = record.startedAt.toDateTime();
    hit.kind = kind;
    hit.text = text;
    hit.snippet = text;
    return hit;
}

MeetingSearchHit insightHit(const MeetingRecord& record, MeetingSearchHitKind kind, const MeetingInsight& insight,
                            const StartTable& starts)
{
    MeetingSearchHit hit = baseHit(record, kind, insight.id, insight.text);
    hit.targetID = insight.id;
    hit.segmentIDs = insight.segmentIDs;
    hit.timestamp = startOf(starts, insight.segmentIDs);
    return hit;
}

// The owner's name and the due text, those present, as one line; empty when neither is.
QString actionDetail(const MeetingRecord& record, const MeetingActionItem& item)
{
    QStringList parts;
    if (const auto owner = record.actionOwnerName(item); owner && !owner->isEmpty())
        parts.append(*owner);
    if (item.dueText && !item.dueText->isEmpty())
        parts.append(*item.dueText);
    return parts.join(kDetailSeparator);
}

// The timestamp is passed in so that the constructor can use the table it already has, while
// meetingActionHit() builds one for a single item.
MeetingSearchHit actionHit(const MeetingRecord& record, const MeetingActionItem& item,
                           std::optional<double> timestamp)
{
    MeetingSearchHit hit = baseHit(record, MeetingSearchHitKind::action, item.id, item.text);
    // The detail stays unset, not an empty string, when there is neither an owner nor a due text.
    if (const QString detail = actionDetail(record, item); !detail.isEmpty())
        hit.detail = detail;
    hit.targetID = item.id;
    hit.segmentIDs = item.segmentIDs;
    hit.timestamp = timestamp;
    hit.isCompleted = item.isCompleted;
    return hit;
}

// A speaker whose name is not the default one its id gets; "you" included.
bool isNamedSpeaker(const MeetingSpeaker& speaker)
{
    return !canonicallyEqual(speaker.name, MeetingSpeakerNames::defaultName(speaker.id));
}

// The first speaker with the id, or null when there is no id or no such speaker. The pointer goes
// into the record's own list, so it is good only while the record lives unchanged.
const MeetingSpeaker* speakerWithID(const MeetingRecord& record, const std::optional<QString>& id)
{
    if (!id)
        return nullptr;
    for (const MeetingSpeaker& speaker : record.speakers)
        if (speaker.id == *id)
            return &speaker;
    return nullptr;
}

// The part of a text the search looks through.
QStringView searched(const QString& text) { return QStringView(text).left(kMeetingSearchTextLength); }

// The document text of `a` and `b`, separated by a space, each as far as the search looks.
QString searchedText(const QString& a, const QString& b = {})
{
    // Both parts are cut before folding, each by itself, so a very long first part does not push
    // the second out of reach. An empty `b` adds no trailing space.
    QString text = searched(a).toString();
    if (!b.isEmpty()) {
        text += u' ';
        text += searched(b);
    }
    return foldedCaseAndDiacritics(text);
}

// A term found in this text counts as found for each document of the meeting, which is how
// search() uses it.
QString meetingText(const MeetingRecord& record)
{
    return foldedCaseAndDiacritics(meetingNamingText(record, kMeetingSearchTextLength));
}

// The user's language order, numbers by value, case ignored; the C locale orders as English,
// since it has no numeric order of its own.
QStringList sortedForDisplay(QStringList names)
{
    // With numeric mode "Room 2" comes before "Room 10". Names the collator finds equal, such as
    // two that differ in case alone, may end up in either order, as std::sort is not stable.
    const QLocale locale;
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

// Compares sets of words, so word order does not matter. Equal sets match at any size; a set
// inside another matches only when both have at least two words. So {a, b} matches {a, b, c}, but
// {a} does not match {a, b}, since a single shared word could belong to somebody else. A name
// without words matches nobody.
bool namesUser(const QString& candidate, const QStringList& userNames)
{
    const QSet<QString> words = MeetingSpeakerNames::words(candidate);
    if (words.isEmpty())
        return false;
    return std::any_of(userNames.begin(), userNames.end(), [&](const QString& user) {
        const QSet<QString> own = MeetingSpeakerNames::words(user);
        if (own.isEmpty())
            return false;
        if (words == own)
            return true;
        return words.size() >= 2 && own.size() >= 2 && (words.contains(own) || own.contains(words));
    });
}

// Whether `text` holds `term`, as QString::contains, by a byte search over the UTF-16
// units (glibc's memmem skips far faster than a unit-by-unit scan); a hit that starts
// inside a unit is passed over.
bool holds(const QString& text, const QString& term)
{
    // An empty term is held by every text, so a query piece that folds to nothing does not narrow
    // the search.
    if (term.isEmpty())
        return true;
    const char* bytes = reinterpret_cast<const char*>(text.constData());
    const std::size_t size = std::size_t(text.size()) * sizeof(QChar);
    const std::size_t termSize = std::size_t(term.size()) * sizeof(QChar);
    std::size_t from = 0;
    // Offsets are in bytes. On a little-endian machine "a" is 61 00, and the units U+6100 U+4100
    // are 00 61 00 41: memmem reports offset 1, which is odd and so no real occurrence. The search
    // then goes on from byte 2. The loop condition also keeps `size - from` from wrapping around.
    while (from + termSize <= size) {
        const void* at = memmem(bytes + from, size - from, term.constData(), termSize);
        if (!at)
            return false;
        const std::size_t offset = std::size_t(static_cast<const char*>(at) - bytes);
        if (offset % sizeof(QChar) == 0)
            return true;
        from = offset + 1;
    }
    return false;
}

// The query split at white space, unfolded; empty pieces dropped.
QStringList queryPieces(const QString& query)
{
    // The pieces stay unfolded because the snippet code folds them itself and measures their
    // original length. Leading, trailing and repeated white space gives no pieces, so a blank
    // query ends up with no terms.
    QStringList pieces;
    QString piece;
    for (const QChar c : query) {
        if (c.isSpace()) {
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

} // namespace

bool meetingSearchScopeAdmits(MeetingSearchScope scope, MeetingSearchHitKind kind)
{
    // Meeting documents are admitted by the scope all alone. The switch has no default, so that a
    // compiler can warn about a scope added later; the final return is for values outside the
    // enumeration.
    switch (scope) {
    case MeetingSearchScope::all:
        return true;
    case MeetingSearchScope::notes:
        return kind == MeetingSearchHitKind::note || kind == MeetingSearchHitKind::decision;
    case MeetingSearchScope::actions:
        return kind == MeetingSearchHitKind::action;
    case MeetingSearchScope::transcript:
        return kind == MeetingSearchHitKind::transcript;
    }
    return false;
}

QString meetingPersonKey(const QString& name)
{
    // Used for the names stored in the index and for the `person` given to search(), so a string
    // from people() finds its meetings again. A change here has to hold for both sides.
    return foldedCaseAndDiacritics(MeetingSpeakerNames::displayName(name).trimmed());
}

MeetingSearchHit meetingDocumentHit(const MeetingRecord& record)
{
    // The item id is empty because the hit stands for the meeting itself; target, segments and
    // timestamp are left unset as well.
    MeetingSearchHit hit = baseHit(record, MeetingSearchHitKind::meeting, {}, record.event.title);
    if (!record.event.attendees.isEmpty())
        hit.detail = record.event.attendees.join(QStringLiteral(", "));
    return hit;
}

MeetingSearchHit meetingActionHit(const MeetingRecord& record, const MeetingActionItem& item)
{
    // Reads through the whole transcript on each call to find one start time, so it suits single
    // items rather than loops over many.
    return actionHit(record, item, startOf(segmentStarts(record, {}), item.segmentIDs));
}

QStringList MeetingSearchIndex::people(const MeetingRecord& record, const QString& userFullName)
{
    // The user may be known under two names, the event's and the account's; a candidate that
    // matches either one is left out.
    QStringList userNames;
    if (record.event.currentUser && !record.event.currentUser->isEmpty())
        userNames.append(*record.event.currentUser);
    if (!userFullName.isEmpty())
        userNames.append(userFullName);

    // Attendees come before speakers, so where both name the same person the attendee's spelling
    // is the one kept. Speakers who still have their default name are not listed, as that name
    // tells nobody apart.
    QStringList candidates;
    for (const QString& attendee : record.event.attendees)
        candidates.append(MeetingSpeakerNames::displayName(attendee));
    for (const MeetingSpeaker& speaker : record.speakers)
        if (speaker.id != kMeetingYouSpeakerID && isNamedSpeaker(speaker))
            candidates.append(speaker.displayName());

    // Repeats are found by key but the trimmed spelling is returned, so names that differ in case
    // or diacritics alone give one entry, in the spelling met first.
    QStringList out;
    QSet<QString> keys;
    for (const QString& raw : candidates) {
        const QString candidate = raw.trimmed();
        if (candidate.isEmpty() || namesUser(candidate, userNames))
            continue;
        const QString key = meetingPersonKey(candidate);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        out.append(candidate);
    }
    return out;
}

MeetingSearchIndex::MeetingSearchIndex(const QList<MeetingRecord>& records, const QString& userFullName,
                                       const CancellationToken& token)
{
    // Gathers people across all records by key; the first spelling met, in the order of `records`
    // and not of the sorted meetings, is the one displayed.
    QHash<QString, QString> peopleByKey;
    QStringList peopleInOrder;
    m_meetings.reserve(records.size());
    for (const MeetingRecord& record : records) {
        token.throwIfCancelled();
        Meeting meeting;
        meeting.record = record;
        meeting.idString = uuidString(record.id);
        meeting.startedAt = record.startedAt.toDateTime();
        meeting.meetingText = meetingText(record);
        // Stores a hit and the document that points to it. The hit goes in first, since the
        // document's source is the index of the last element. An index stays right when the vector
        // grows or the meeting is moved, where a pointer into it might not.
        const auto addHit = [&](MeetingSearchHit hit, QString text, std::optional<QString> person) {
            const MeetingSearchHitKind kind = hit.kind;
            meeting.hits.push_back(std::move(hit));
            meeting.documents.push_back(
                {kind, qsizetype(meeting.hits.size()) - 1, std::move(text), std::move(person)});
        };
        // Must be the first document: search() takes the front one to stand for a meeting without
        // notes. Its own text is empty because it is matched against the meeting text alone.
        addHit(meetingDocumentHit(record), {}, std::nullopt);

        const StartTable starts = segmentStarts(record, token);
        if (record.summary) {
            const MeetingSummary& summary = *record.summary;
            const auto addInsight = [&](MeetingSearchHitKind kind, const MeetingInsight& insight) {
                token.throwIfCancelled();
                addHit(insightHit(record, kind, insight, starts), searchedText(insight.text), std::nullopt);
            };
            for (const MeetingInsight& insight : summary.overview)
                addInsight(MeetingSearchHitKind::note, insight);
            for (const MeetingNoteSection& section : summary.sections)
                for (const MeetingInsight& point : section.points)
                    addInsight(MeetingSearchHitKind::note, point);
            for (const MeetingInsight& decision : summary.decisions)
                addInsight(MeetingSearchHitKind::decision, decision);
            for (const MeetingActionItem& item : summary.actionItems) {
                token.throwIfCancelled();
                // Dismissed items get neither a hit nor a document, so no query or person filter
                // can reach them.
                if (item.isDismissed)
                    continue;
                MeetingSearchHit hit = actionHit(record, item, startOf(starts, item.segmentIDs));
                // The detail is part of the searched text, so an action item is also found by its
                // owner's name or its due text.
                const QString text = searchedText(item.text, hit.detail.value_or(QString()));
                std::optional<QString> person;
                if (const auto owner = record.actionOwnerName(item); owner && !owner->isEmpty())
                    person = meetingPersonKey(*owner);
                addHit(std::move(hit), text, person);
            }
        }
        // Each speaker's folded-in name and person key, worked out once for all their segments.
        struct SpeakerTerms {
            QString name;
            std::optional<QString> person;
        };
        // The name is searched for whichever speaker it is, but the person key is set only for a
        // named one, so segments under a default name belong to no person.
        const auto makeTerms = [&](const std::optional<QString>& speakerID) {
            SpeakerTerms terms{record.speakerName(speakerID), std::nullopt};
            if (const MeetingSpeaker* speaker = speakerWithID(record, speakerID); speaker && isNamedSpeaker(*speaker))
                terms.person = meetingPersonKey(speaker->displayName());
            return terms;
        };
        const SpeakerTerms unattributed = makeTerms(std::nullopt);
        QHash<QString, SpeakerTerms> speakerTerms;
        // Works out a speaker's terms at the first segment and reuses them after that. The
        // reference may point into the hash, where a later insertion can move the entries, so it
        // has to be used up before the next call, as the loop below does.
        const auto termsOf = [&](const std::optional<QString>& speakerID) -> const SpeakerTerms& {
            if (!speakerID)
                return unattributed;
            auto found = speakerTerms.find(*speakerID);
            if (found == speakerTerms.end())
                found = speakerTerms.insert(*speakerID, makeTerms(speakerID));
            return *found;
        };
        meeting.documents.reserve(meeting.documents.size() + record.transcript.size());
        // Segments get no stored hit. `i` is the position in the transcript, from which
        // Meeting::hit() builds one on demand, so a long transcript does not keep a hit for each
        // segment in memory.
        for (qsizetype i = 0; i < record.transcript.size(); ++i) {
            token.throwIfCancelled();
            const MeetingTranscriptSegment& segment = record.transcript[i];
            const SpeakerTerms& speaker = termsOf(segment.speakerID);
            meeting.documents.push_back(
                {MeetingSearchHitKind::transcript, i, searchedText(speaker.name, segment.text), speaker.person});
        }

        // The same list serves the person filter of this meeting, by key, and the overall list of
        // people, by display name.
        for (const QString& name : people(record, userFullName)) {
            const QString key = meetingPersonKey(name);
            meeting.people.insert(key);
            if (!peopleByKey.contains(key)) {
                peopleByKey.insert(key, name);
                peopleInOrder.append(name);
            }
        }
        for (const QString& category : record.categories)
            meeting.categories.insert(foldedCaseAndDiacritics(category.trimmed()));
        m_meetings.push_back(std::move(meeting));
    }
    m_people = sortedForDisplay(peopleInOrder);

    // Folds and trims as for the meetings' own category sets above, so a displayed category leads
    // back to the meetings that have it. Blank categories are not displayed.
    QSet<QString> categoryKeys;
    QStringList categories;
    for (const MeetingRecord& record : records) {
        token.throwIfCancelled();
        for (const QString& category : record.categories) {
            const QString trimmed = category.trimmed();
            if (trimmed.isEmpty())
                continue;
            const QString key = foldedCaseAndDiacritics(trimmed);
            if (categoryKeys.contains(key))
                continue;
            categoryKeys.insert(key);
            categories.append(trimmed);
        }
    }
    m_categories = sortedForDisplay(categories);

    // The sort has no cancellation check of its own, so the token is looked at just before and
    // just after it.
    token.throwIfCancelled();
    // Newest first. Meetings that start at the same moment are ordered by id, so the result does
    // not depend on the order of the records. Hits come out in this order, so the limit drops
    // those of the oldest meetings first.
    std::sort(m_meetings.begin(), m_meetings.end(), [](const Meeting& a, const Meeting& b) {
        if (a.startedAt != b.startedAt)
            return a.startedAt > b.startedAt;
        return a.idString < b.idString;
    });
    token.throwIfCancelled();
}

// `document` has to belong to this meeting, because its source is a position in this meeting's
// hits or transcript. The segment's hit is made from the record, with its original, unfolded text.
MeetingSearchHit MeetingSearchIndex::Meeting::hit(const Document& document) const
{
    if (document.kind != MeetingSearchHitKind::transcript)
        return hits[std::size_t(document.source)];
    const MeetingTranscriptSegment& segment = record.transcript[document.source];
    MeetingSearchHit hit = baseHit(record, MeetingSearchHitKind::transcript, segment.id, segment.text);
    hit.detail = record.speakerName(segment.speakerID);
    hit.targetID = segment.id;
    hit.segmentIDs = {segment.id};
    hit.timestamp = segment.start;
    return hit;
}

MeetingSearchResponse MeetingSearchIndex::search(const QString& query, MeetingSearchScope scope, int limit,
                                                 const std::optional<MeetingSearchInterval>& interval,
                                                 const std::optional<QString>& category,
                                                 const std::optional<QString>& person,
                                                 const CancellationToken& token) const
{
    // Two forms of the query are kept: the folded terms decide what matches, the unfolded pieces
    // go to the snippet.
    const QStringList pieces = queryPieces(query);
    QStringList terms;
    for (const QString& piece : pieces)
        terms.append(foldedCaseAndDiacritics(piece));
    const std::optional<QString> categoryKey =
        category ? std::optional(foldedCaseAndDiacritics(category->trimmed())) : std::nullopt;
    const std::optional<QString> personKey = person ? std::optional(meetingPersonKey(*person)) : std::nullopt;

    MeetingSearchResponse response;
    token.throwIfCancelled();
    // A term may be covered by the meeting text or by the document. For the query "budget lisbon"
    // and a meeting text holding "budget", a note needs to hold just "lisbon". The pointers refer
    // to `terms`, which does not change from here on.
    QList<const QString*> openTerms; // the terms the meeting text does not hold
    for (const Meeting& meeting : m_meetings) {
        token.throwIfCancelled();
        if (categoryKey && !meeting.categories.contains(*categoryKey))
            continue;
        // The kinds in which this meeting has a document of the wanted person. Only those kinds
        // are narrowed to that person below. If the person owns an action item but no segment is
        // theirs, the action items are narrowed while the transcript segments and the notes stay
        // in.
        QSet<MeetingSearchHitKind> personKinds;
        if (personKey) {
            if (!meeting.people.contains(*personKey))
                continue;
            for (const Document& document : meeting.documents)
                if (document.person == personKey)
                    personKinds.insert(document.kind);
        }
        // Compared by the meeting's start alone, so a meeting that runs past midnight counts for
        // the day it began.
        if (interval && !(interval->start <= meeting.startedAt && meeting.startedAt < interval->end))
            continue;

        // Without terms in the scope all, the notes of a meeting stand for it, or else its
        // meeting document does; transcript segments are not listed.
        std::vector<const Document*> candidates;
        if (terms.isEmpty() && scope == MeetingSearchScope::all) {
            for (const Document& document : meeting.documents)
                if (document.kind == MeetingSearchHitKind::note || document.kind == MeetingSearchHitKind::decision
                    || document.kind == MeetingSearchHitKind::action)
                    candidates.push_back(&document);
            if (candidates.empty())
                candidates.push_back(&meeting.documents.front());
        } else {
            candidates.reserve(meeting.documents.size());
            for (const Document& document : meeting.documents)
                candidates.push_back(&document);
        }

        openTerms.clear();
        for (const QString& term : terms)
            if (!holds(meeting.meetingText, term))
                openTerms.append(&term);

        for (const Document* document : candidates) {
            token.throwIfCancelled();
            const MeetingSearchHitKind kind = document->kind;
            if (!meetingSearchScopeAdmits(scope, kind))
                continue;
            if (personKinds.contains(kind) && document->person != personKey)
                continue;
            // The meeting document has no text of its own to cover a term, so it matches only when
            // the meeting text holds all of them.
            if (kind == MeetingSearchHitKind::meeting) {
                if (!openTerms.isEmpty())
                    continue;
            } else if (!std::all_of(openTerms.begin(), openTerms.end(),
                                    [&](const QString* term) { return holds(document->text, *term); })) {
                continue;
            }
            // Dates and the total are recorded before the limit is looked at, so they cover hits
            // that are not returned. Inserting the date again for further hits of the same meeting
            // changes nothing.
            response.matchingMeetingDates.insert(meeting.record.id, meeting.startedAt);
            ++response.totalHitCount;
            // Building the hit and its snippet is the costly part, so it is done for at most
            // `limit` documents; a limit of zero still counts the matches.
            if (response.hits.size() < limit) {
                MeetingSearchHit hit = meeting.hit(*document);
                hit.snippet = meetingSearchSnippet(hit.text, pieces);
                response.hits.append(std::move(hit));
            }
        }
    }
    return response;
}

namespace {

// The snippet of `trimmed`; `before` and `after` say whether text around it was left out.
QString snippetOf(QStringView trimmed, const QStringList& pieces, qsizetype characters, bool before, bool after)
{
    QList<qsizetype> starts; // UTF-16 offset of each character
    forEachGrapheme(trimmed, [&](QStringView, qsizetype offset) {
        starts.append(offset);
        return true;
    });
    // From here on lengths are counted in characters. Text that fits is returned whole, with
    // ellipses only where the caller has already left something out.
    const qsizetype count = starts.size();
    if (count <= characters) {
        QString snippet = trimmed.toString();
        if (before)
            snippet.prepend(kEllipsis);
        if (after)
            snippet.append(kEllipsis);
        return snippet;
    }

    // The folded text, with the character each folded unit came from.
    QString folded;
    // Folding can change the number of units: a letter with a combining mark is one character of
    // two units and may fold to one. Folding character by character and noting the origin of each
    // unit lets a position in `folded` lead back to the right place in the text.
    QList<qsizetype> characterOf;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype end = i + 1 < count ? starts[i + 1] : trimmed.size();
        const QString piece = foldedCaseAndDiacritics(trimmed.sliced(starts[i], end - starts[i]).toString());
        folded += piece;
        characterOf.insert(characterOf.size(), piece.size(), i);
    }
    // The piece that occurs earliest in the text decides, not the one typed first. Without any
    // match the snippet starts at the beginning.
    std::optional<qsizetype> first;
    for (const QString& piece : pieces) {
        const QString term = foldedCaseAndDiacritics(piece);
        if (term.isEmpty())
            continue;
        const qsizetype at = folded.indexOf(term);
        if (at >= 0 && (!first || characterOf[at] < *first))
            first = characterOf[at];
    }
    // With 500 characters, 240 wanted and a match at 300, x is min(260, 220) = 220: characters 220
    // to 459 are shown, with an ellipsis on both sides. A match at 480 gives 260, so the snippet
    // ends with the text and stays full length. A match at 30 gives -50, which becomes 0.
    const qsizetype x = std::min(count - characters, first.value_or(0) - kSnippetLead);
    const qsizetype begin = std::max<qsizetype>(0, x);
    const qsizetype endCharacter = begin + characters;
    const qsizetype endOffset = endCharacter < count ? starts[endCharacter] : trimmed.size();
    QString snippet = trimmed.sliced(starts[begin], endOffset - starts[begin]).toString();
    if (x >= 1 || before)
        snippet.prepend(kEllipsis);
    if (endCharacter < count || after)
        snippet.append(kEllipsis);
    return snippet;
}

// Where in a long text the snippet is looked for: around the first window of its searched
// part whose folded form holds a piece, else at its start. Folding window by window finds the match
// without the character-by-character work the snippet does, which is kept to the stretch.
QStringView snippetStretch(QStringView text, const QStringList& pieces, qsizetype characters)
{
    // The snippet's characters before and after the match come from the stretch too.
    const qsizetype lead = 4 * characters;
    // With 240 characters the lead is 960 units, so texts of up to 4096 + 1920 = 6016 units skip
    // the window search.
    if (text.size() <= kSnippetScanWindow + 2 * lead)
        return text;
    QStringList terms;
    qsizetype longest = 0;
    for (const QString& piece : pieces) {
        const QString term = foldedCaseAndDiacritics(piece);
        if (term.isEmpty())
            continue;
        terms.append(term);
        longest = std::max(longest, piece.size());
    }
    // Folding may shorten a match (a letter and its marks fold to one unit): the windows
    // overlap by more than any match's length.
    const qsizetype overlap = 4 * longest + 16;
    qsizetype from = 0;
    const qsizetype searchedLength = std::min(text.size(), kMeetingSearchTextLength);
    // Windows start 4096 units apart but reach further by the overlap. For a longest piece of 10
    // units that is 56, so a match that begins at 4090 is still whole in the first window. If no
    // window holds a term, `from` stays 0.
    for (qsizetype start = 0; !terms.isEmpty() && start < searchedLength; start += kSnippetScanWindow) {
        const QString folded = foldedCaseAndDiacritics(text.mid(start, kSnippetScanWindow + overlap).toString());
        if (std::any_of(terms.cbegin(), terms.cend(), [&](const QString& term) { return holds(folded, term); })) {
            from = start;
            break;
        }
    }
    // The stretch's ends do not split a surrogate pair or part a mark from its letter.
    const auto joinsBefore = [&](qsizetype i) {
        return i > 0 && i < text.size() && (text[i].isLowSurrogate() || text[i].isMark());
    };
    // A match in the window at 8192, with a lead of 960 and an overlap of 56, gives the stretch
    // 7232 to 13304. The start moves forward and the end moves back to a clean boundary, so the
    // adjusted stretch never grows.
    qsizetype begin = std::max<qsizetype>(0, from - lead);
    while (joinsBefore(begin))
        ++begin;
    qsizetype end = std::min(text.size(), from + kSnippetScanWindow + overlap + lead);
    while (end > begin && joinsBefore(end))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

QString meetingSearchSnippet(const QString& text, const QStringList& pieces, qsizetype characters)
{
    const QStringView trimmed = QStringView(text).trimmed();
    const QStringView stretch = snippetStretch(trimmed, pieces, characters);
    // The stretch is a view into the same characters as `trimmed`, so the pointer difference is
    // the number of units left out before it. A copy in its place would make this meaningless.
    const qsizetype before = stretch.data() - trimmed.data();
    return snippetOf(stretch, pieces, characters, before > 0, before + stretch.size() < trimmed.size());
}

} // namespace korvel
