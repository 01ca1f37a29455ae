#pragma once
// The topic sections of the notes: each chunk's topic cleaned into a short title, repeated
// points dropped, neighbouring chunks about one topic joined, at most six sections of at
// most five points, and better titles asked of the model where a title says nothing.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingNotesGenerating.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace korvel::MeetingNotesPipeline {

// The notes of one answered chunk: its title and its verified points.
struct ChunkNotes {
    QString title;
    QList<MeetingInsight> points;

    bool operator==(const ChunkNotes&) const = default;
};

// A run of chunks about one topic.
struct TopicGroup {
    QString title;
    QList<QList<MeetingInsight>> chunks; // one list per chunk, in transcript order

    bool operator==(const TopicGroup&) const = default;
};

// Words that say nothing about a section's subject ("update", "status", "meeting" …), as
// content words; built once.
const QSet<QString>& genericTitleWords();

// The model's chunk topic as a title: at most 8 words, leading words that repeat the meeting
// title or say nothing cut unless only generic words would remain, the first character
// upper-cased. Empty when nothing but white space and punctuation is left.
QString topicTitle(const QString& topic, const QString& meetingTitle);

// The chunks' points without those that repeat an earlier point, in groups of neighbouring
// chunks with similar titles; an untitled chunk joins the group before it.
QList<TopicGroup> topicGroups(const QList<ChunkNotes>& chunks, const QSet<QString>& ignoring);

// Whether two titles name the same topic once `ignoring` is set aside.
bool similarTopics(const QString& a, const QString& b, const QSet<QString>& ignoring);

// At most six sections, merging the most alike neighbouring groups first, each of at most
// five points; an untitled group takes the locale's word for notes.
QList<MeetingNoteSection> sections(const QList<TopicGroup>& groups, const QSet<QString>& ignoring,
                                   const QString& localeIdentifier);

// At most `limit` items taken from the lists in turn (every list's first item, then every
// second …), returned in document order.
QList<MeetingInsight> interleaved(const QList<QList<MeetingInsight>>& lists, int limit);

// Positions, ascending, of the sections whose title says nothing beyond the meeting title,
// repeats an earlier section's, or that have no points. A title equal to a hint is never
// empty of meaning.
QList<int> vagueTitles(const QList<MeetingNoteSection>& sections, const QString& meetingTitle,
                       const QStringList& hints);

// The sections with the model's titles for those with points whose title is vague; a title
// the model gives is used only when it is 1 to 7 words, not vague and unlike the others.
// Asks nothing when no title is vague. A failed call leaves the titles as they were; a
// cancellation throws Cancelled.
QList<MeetingNoteSection> titled(const QList<MeetingNoteSection>& sections, const QString& meetingTitle,
                                 MeetingNoteTemplate noteTemplate, const QString& language,
                                 MeetingNotesGenerating& model, const CancellationToken& token);

} // namespace korvel::MeetingNotesPipeline
