#pragma once
// Spelling fixes of names and terms in transcripts and notes: whole-word occurrences,
// fixes proposed from the learned vocabulary, validation of proposed fixes, and replacement.

#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"
#include "Meetings/Model/MeetingVocabulary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace korvel::MeetingVocabularyCorrection {

struct Fix {
    QString segmentID; // the transcript segment it applies to
    QString heard;     // as recognised
    QString term;      // the correct spelling

    bool operator==(const Fix&) const = default;
};

size_t qHash(const Fix& fix, size_t seed = 0);

// UTF-16 offsets into a text, `end` exclusive.
struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0;

    bool operator==(const TextRange&) const = default;
};

// Whole-word, case-insensitive occurrences of `term` in `text`, in order, never overlapping.
// A term of several words is found when it starts and ends on word boundaries.
QList<TextRange> occurrences(const QString& term, const QString& text);

// The words of `text` by Unicode word segmentation; spaces and punctuation are not words.
QStringList words(const QString& text);

// One fix per segment and learned correction whose heard text occurs in the segment.
QList<Fix> learnedCandidates(const QList<MeetingTranscriptSegment>& segments, const MeetingVocabulary& vocabulary);

// The proposed fixes that may be applied, trimmed, with the term spelled as the meeting
// knows it: a fix needs its segment in `texts` (segment id → text), a heard text found there
// that does not already contain the term, and a term among `terms` or inside `title`
// (case ignored). A second fix of the same segment and heard text is dropped.
QList<Fix> validated(const QList<Fix>& fixes, const QHash<QString, QString>& texts, const QStringList& terms,
                     const QString& title);

// `text` with every occurrence of `heard` replaced by `term` exactly as given.
QString replacing(const QString& heard, const QString& term, const QString& text);
// The summary with the replacement made in every insight, action item text and owner,
// section title and section point; everything else copied.
MeetingSummary replacing(const QString& heard, const QString& term, const MeetingSummary& summary);

// The segments with each fix of their id applied in the order of `fixes`.
QList<MeetingTranscriptSegment> applying(const QList<Fix>& fixes, const QList<MeetingTranscriptSegment>& segments);

} // namespace korvel::MeetingVocabularyCorrection
