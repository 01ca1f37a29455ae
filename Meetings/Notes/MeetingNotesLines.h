#pragma once
// Turning a meeting's transcript into numbered lines: echo removed, in time order, one
// speaker's turn per line or per several lines, cleaned, labelled and short enough to cite.

#include "Meetings/Model/MeetingSpeaker.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// The lines of a transcript, numbered from 1; a line never spans two turns and holds
// pieces up to `maximumLineTokens` estimated tokens (at least one piece, however long).
QList<Line> lines(const QList<MeetingTranscriptSegment>& transcript, const QList<MeetingSpeaker>& speakers,
                  const QString& localeIdentifier, int maximumLineTokens);

// `segments` ordered by start; equal starts keep their order and segments whose start is
// not a finite number come last, in their given order.
QList<MeetingTranscriptSegment> segmentsInStartOrder(QList<MeetingTranscriptSegment> segments);

// The speaker as lines show it: "You", the speaker's cleaned name (at most 40 characters),
// "Speaker <n>" for an unnamed speaker, "Unassigned" without a speaker.
QString label(const std::optional<QString>& speakerID, const QList<MeetingSpeaker>& speakers);

// `text` in pieces of at most the bytes of `maximumTokens` tokens (counted as at least 16),
// cut at the last white space where there is one; pieces keep their white space.
QStringList split(const QString& text, int maximumTokens);

} // namespace korvel::MeetingNotesPipeline
