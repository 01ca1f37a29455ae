#pragma once
// The transcript tab's rules: the empty state, a turn's row state, its text as rich text with
// one link per segment, the wording "Copy passage" copies and what a clicked link does.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Transcript/MeetingTranscriptTurn.h"

#include <QColor>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// The scheme of the links a turn's text holds, one per segment.
inline const QString kMeetingSegmentLinkScheme = QStringLiteral("korvel-segment");

// The turns of a whole transcript, in stored order.
QList<MeetingTranscriptTurn> meetingTranscriptTurns(const MeetingRecord& meeting);

// The one line shown for a meeting without transcript segments; empty while it is processed.
QString meetingTranscriptEmptyText(const MeetingRecord& meeting);
// The caption beside the Clean/Original switch.
QString meetingTranscriptCaption(bool showsOriginal);

// A bookmark lies within one second of the turn, ends included.
bool meetingTurnIsMarked(const MeetingTranscriptTurn& turn, const QList<MeetingBookmark>& bookmarks);

// What the highlight of a segment depends on: the shown meeting and the store's playback.
struct MeetingTranscriptPlayback {
    bool hasAudio = false;
    std::optional<QUuid> playingMeetingID;
    std::optional<QString> focusSegmentID;
};
// The segment is under the playhead of this meeting.
bool meetingSegmentIsActive(const MeetingTranscriptPlayback& playback, const QUuid& meetingID, const QString& segmentID);
// One of the turn's segments is.
bool meetingTurnIsActive(const MeetingTranscriptPlayback& playback, const QUuid& meetingID,
                         const MeetingTranscriptTurn& turn);

// How a turn's text is written.
struct MeetingTurnTextStyle {
    bool showsOriginal = false; // the wording as recognised, else cleaned
    QString localeIdentifier;   // the language the cleaning follows
    bool hasAudio = false;      // segments are links only with audio
    std::optional<QString> activeSegmentID;
    QColor linkColor;
    QColor accent;
};
// The turn's text as plain characters, segments joined by single spaces; empty wordings add nothing.
QString meetingTurnPlainText(const MeetingTranscriptTurn& turn, const MeetingTurnTextStyle& style);
// The same text as rich text, cut as views draw it (`drawnText`: about kDrawnTextLength units
// of the segments' texts, "…" where something was left out): every piece HTML-escaped, with
// audio each one (its leading space included) a link "korvel-segment://" + the
// percent-encoded segment id, and the active one on the accent at 0.22.
QString meetingTurnText(const MeetingTranscriptTurn& turn, const MeetingTurnTextStyle& style);

// The link of a segment; empty for an empty id.
QString meetingSegmentLink(const QString& segmentID);

// What a click on a link of the transcript does. Only segment links of this meeting are
// handled; nothing else is ever opened.
struct MeetingSegmentLinkOutcome {
    bool handled = false;
    std::optional<double> seekTo; // play from here
};
// `link` is the link's own text: `QUrl` would lower-case the id as a host.
MeetingSegmentLinkOutcome meetingSegmentLinkOutcome(const QString& link, const MeetingRecord& meeting, bool recording);

} // namespace korvel
