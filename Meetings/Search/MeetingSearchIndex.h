#pragma once
// The in-memory search index over the saved meetings: each meeting becomes its meeting
// document, note points, decisions, action items and transcript segments. A document
// matches when it holds every query term, folded for case and diacritics; there is no
// ranking. Built anew on every change of the records, never stored, shared read-only
// between threads once built. Of a text longer than kMeetingSearchTextLength the search
// looks through the beginning, so that a text of tens of megabytes costs the index no more.

#include "Core/Cancellation.h"
#include "Core/RawEnum.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Search/MeetingSearchHit.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace korvel {

enum class MeetingSearchScope { all, notes, actions, transcript };

// UTF-16 units of each text (a title, a note, a segment) that the search looks through.
inline constexpr qsizetype kMeetingSearchTextLength = qsizetype(1) << 20;

template <>
struct RawValues<MeetingSearchScope> {
    static constexpr std::array cases{
        RawCase{MeetingSearchScope::all, "all"},
        RawCase{MeetingSearchScope::notes, "notes"},
        RawCase{MeetingSearchScope::actions, "actions"},
        RawCase{MeetingSearchScope::transcript, "transcript"},
    };
};

// The scope lists the kind: all every kind, notes points and decisions, actions action
// items, transcript segments.
bool meetingSearchScopeAdmits(MeetingSearchScope scope, MeetingSearchHitKind kind);

struct MeetingSearchResponse {
    QList<MeetingSearchHit> hits;             // at most the limit, in index order
    QHash<QUuid, QDateTime> matchingMeetingDates; // every meeting with a match, beyond the limit too
    int totalHitCount = 0;                    // every match, not capped by the limit

    bool operator==(const MeetingSearchResponse&) const = default;
};

// Start inclusive, end exclusive.
struct MeetingSearchInterval {
    QDateTime start;
    QDateTime end;
};

class MeetingSearchIndex {
public:
    MeetingSearchIndex() = default;
    // Builds the index; `userFullName` is the logged-in user's full name, kept out of the
    // people lists (empty for none). Throws Cancelled, and nothing else, when `token` is
    // cancelled at one of its checks.
    MeetingSearchIndex(const QList<MeetingRecord>& records, const QString& userFullName,
                       const CancellationToken& token = {});

    // The hits of the documents holding every term of `query`. `category` and `person` are
    // display strings of categories() and people(). Throws Cancelled only.
    MeetingSearchResponse search(const QString& query, MeetingSearchScope scope, int limit,
                                 const std::optional<MeetingSearchInterval>& interval,
                                 const std::optional<QString>& category, const std::optional<QString>& person,
                                 const CancellationToken& token = {}) const;

    // Every topic, trimmed, one per folded form (the first met), in display order.
    const QStringList& categories() const { return m_categories; }
    // Every person, one per person key (the first met), in display order.
    const QStringList& people() const { return m_people; }

    // The meeting's people, in order, without the user (`userFullName` or the event's
    // current user) and without repeats.
    static QStringList people(const MeetingRecord& record, const QString& userFullName);

private:
    // A transcript segment's hit is made only when a search returns it, from the record;
    // the other kinds keep theirs.
    struct Document {
        MeetingSearchHitKind kind;
        qsizetype source;     // the segment's index in the transcript, else the hit's in `hits`
        QString text;         // folded; the meeting text is searched beside it
        std::optional<QString> person;
    };
    struct Meeting {
        MeetingRecord record;
        QString idString;     // the record's, for the order of meetings that start together
        QDateTime startedAt;  // the record's
        QString meetingText;  // folded
        std::vector<MeetingSearchHit> hits;
        std::vector<Document> documents;
        QSet<QString> categories;
        QSet<QString> people;

        MeetingSearchHit hit(const Document& document) const;
    };

    std::vector<Meeting> m_meetings;
    QStringList m_categories;
    QStringList m_people;
};

// The key under which a name counts as one person: its readable form, trimmed and folded.
QString meetingPersonKey(const QString& name);

inline constexpr qsizetype kMeetingSearchSnippetLength = 240;
// The text of a result row: the trimmed text when it has at most `characters` characters,
// else that many characters around the first occurrence of any of `pieces` within the
// searched part of the text, with ellipses marking what was cut. Characters are
// user-perceived ones. In a long text the occurrence is looked for window by window, so the
// work on each character stays near it.
QString meetingSearchSnippet(const QString& text, const QStringList& pieces,
                             qsizetype characters = kMeetingSearchSnippetLength);

// The hits of a record's meeting document and of one of its action items, as the index
// holds them (snippet equal to the text).
MeetingSearchHit meetingDocumentHit(const MeetingRecord& record);
MeetingSearchHit meetingActionHit(const MeetingRecord& record, const MeetingActionItem& item);

} // namespace korvel
