#pragma once
// How alike two notes texts are: the overlap of their content words and the resemblance of
// their character trigrams.

#include <QSet>
#include <QString>
#include <QStringList>

namespace korvel::MeetingNotesPipeline {

// Jaccard index: the shared words over all words; 0 when both sets are empty.
double wordOverlap(const QSet<QString>& a, const QSet<QString>& b);

// The character trigrams of the content words of `text`: every run of three consecutive
// characters of each word; a word of three characters or fewer is taken whole.
QSet<QString> trigrams(const QString& text);

// Dice coefficient of two trigram sets: 2 × shared / (size of a + size of b); 0 when either
// is empty.
double trigramResemblance(const QSet<QString>& a, const QSet<QString>& b);

// The Dice coefficient of the two texts' trigrams, from 0 to 1.
double resemblance(const QString& a, const QString& b);

// Whether the two lists name at least one common segment id.
bool shareSegment(const QStringList& a, const QStringList& b);

} // namespace korvel::MeetingNotesPipeline
