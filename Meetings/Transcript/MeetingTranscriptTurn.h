#pragma once
// Consecutive transcript segments of one speaker on one track, read as one paragraph.

#include "Meetings/Model/MeetingAudioTrack.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

struct MeetingTranscriptTurn {
    QString id;                       // the first segment's id
    std::optional<QString> speakerID; // shared by all segments
    MeetingAudioTrack track = MeetingAudioTrack::microphone;
    QList<MeetingTranscriptSegment> segments; // in input order, never empty
    double start = 0;                 // the first segment's start, seconds
    double end = 0;                   // the largest segment end, seconds

    QStringList segmentIDs() const;
    // Each segment's clean wording; empty ones dropped, the rest joined with one space.
    QString cleanedText(const QString& localeIdentifier) const;

    bool operator==(const MeetingTranscriptTurn&) const = default;
};

size_t qHash(const MeetingTranscriptTurn& turn, size_t seed = 0);

// The gap and length every reader of turns uses.
inline constexpr double kMeetingTurnMaximumGap = 4.0;       // seconds
inline constexpr double kMeetingTurnMaximumDuration = 90.0; // seconds

namespace MeetingTranscriptText {

// Groups consecutive segments into turns: a segment joins the last turn when it has the same
// speaker (none equals none) and track, starts at most `maximumGap` after the turn's end and
// keeps the turn within `maximumDuration`. Every segment lands in exactly one turn, in order.
QList<MeetingTranscriptTurn> turns(const QList<MeetingTranscriptSegment>& segments, double maximumGap,
                                   double maximumDuration);

} // namespace MeetingTranscriptText

} // namespace korvel
