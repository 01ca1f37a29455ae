/*
 * Turns a stored transcript into what its tab shows: the turns, their bookmark and highlight
 * state, their text as HTML or plain characters, and the effect of a clicked link. Both text
 * functions run through `forEachPiece`, which settles wording, joining spaces and length, so a
 * copied passage and a drawn row follow the same joining rules. Links make a round trip:
 * `meetingSegmentLink` writes a segment id into the HTML and `meetingSegmentLinkOutcome` reads it
 * back. No function here keeps state between calls.
 */
#include "Meetings/Detail/Transcript/MeetingTranscriptRules.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Playback/MeetingPlaybackRules.h"
#include "Meetings/Transcript/TranscriptCleanup.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>

namespace korvel {

namespace {

// Shared by the writer and the reader of links, so the two cannot drift apart.
QString linkPrefix() { return kMeetingSegmentLinkScheme + QStringLiteral("://"); }

// The opacity multiplies the colour's own alpha: an opaque accent at 0.22 ends in 0.22, a
// half-transparent one in 0.11. The number is formatted without a locale, so its decimal mark is
// the point CSS needs.
QString cssColor(const QColor& color, double opacity)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF() * opacity, 0, 'g', 3);
}

// A segment's text as shown: as recognised, or cleaned.
QString wordingOf(const QString& text, const MeetingTurnTextStyle& style)
{
    return style.showsOriginal ? text : MeetingTranscriptText::cleaned(text, style.localeIdentifier);
}

// Calls `piece(segment, text)` for each segment with a wording, the text led by a space
// after the first. With a `length`, the segments' texts are drawn (`drawnText`) before they
// are cleaned, together at most that long: the one that does not fit is cut and ends in "…",
// and those after it are left out. True when whole segments were left out after the last
// piece, which no "…" marks yet.
template <typename Piece>
bool forEachPiece(const MeetingTranscriptTurn& turn, const MeetingTurnTextStyle& style,
                  std::optional<qsizetype> length, Piece&& piece)
{
    bool first = true;
    qsizetype room = length.value_or(0);
    for (const MeetingTranscriptSegment& segment : turn.segments) {
        if (length && room <= 0)
            return true;
        const bool cut = length && segment.text.size() > room;
        const QString wording = wordingOf(cut ? drawnText(segment.text, room) : segment.text, style);
        // Charges the stored text plus one for the joining space, even when cleaning leaves
        // nothing to show. With a length of 10, a segment of 5 leaves 4, so a following one of 9
        // goes to `drawnText` with room for 4. A first segment of 9 leaves 0, and the next one
        // makes the function return true.
        room -= segment.text.size() + 1;
        // `first` changes only once a piece is passed on, so a segment cleaned to nothing causes
        // no leading or double space.
        if (!wording.isEmpty()) {
            piece(segment, first ? wording : u' ' + wording);
            first = false;
        }
        if (cut)
            return false;
    }
    return false;
}

} // namespace

// Uses the same gap and duration limits as the export's paragraphs, so tab and exported transcript
// break into the same turns.
QList<MeetingTranscriptTurn> meetingTranscriptTurns(const MeetingRecord& meeting)
{
    return MeetingTranscriptText::turns(meeting.transcript, kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);
}

QString meetingTranscriptEmptyText(const MeetingRecord& meeting)
{
    if (isProcessing(meeting.status))
        return {};
    return meetingHasAudio(meeting)
        ? QCoreApplication::translate("MeetingTranscript", "No transcript yet. Your audio is saved and ready to play.")
        : QCoreApplication::translate("MeetingTranscript", "No transcript was saved for this meeting.");
}

QString meetingTranscriptCaption(bool showsOriginal)
{
    return showsOriginal ? QCoreApplication::translate("MeetingTranscript", "Exactly as recognized.")
                         : QCoreApplication::translate("MeetingTranscript", "Filler words and repeats removed.");
}

bool meetingTurnIsMarked(const MeetingTranscriptTurn& turn, const QList<MeetingBookmark>& bookmarks)
{
    // A turn from 10 to 20 is marked by bookmarks from 9 to 21.
    return std::any_of(bookmarks.cbegin(), bookmarks.cend(), [&](const MeetingBookmark& bookmark) {
        return turn.start - 1 <= bookmark.time && bookmark.time <= turn.end + 1;
    });
}

bool meetingSegmentIsActive(const MeetingTranscriptPlayback& playback, const QUuid& meetingID, const QString& segmentID)
{
    // An absent playing meeting compares unequal to any id; the focus segment is tested before it
    // is dereferenced.
    return playback.hasAudio && playback.playingMeetingID == meetingID && playback.focusSegmentID
        && *playback.focusSegmentID == segmentID;
}

bool meetingTurnIsActive(const MeetingTranscriptPlayback& playback, const QUuid& meetingID,
                         const MeetingTranscriptTurn& turn)
{
    return std::any_of(turn.segments.cbegin(), turn.segments.cend(), [&](const MeetingTranscriptSegment& segment) {
        return meetingSegmentIsActive(playback, meetingID, segment.id);
    });
}

QString meetingTurnPlainText(const MeetingTranscriptTurn& turn, const MeetingTurnTextStyle& style)
{
    QString text;
    // Without a length nothing is cut, so the return value has nothing to report.
    forEachPiece(turn, style, std::nullopt, [&](const MeetingTranscriptSegment&, const QString& piece) { text += piece; });
    return text;
}

QString meetingTurnText(const MeetingTranscriptTurn& turn, const MeetingTurnTextStyle& style)
{
    const QString linkStyle = QStringLiteral("color:%1;text-decoration:none").arg(cssColor(style.linkColor, 1));
    const QString activeStyle = QStringLiteral("background-color:%1").arg(cssColor(style.accent, 0.22));
    QString html;
    const bool leftOut = forEachPiece(turn, style, kDrawnTextLength, [&](const MeetingTranscriptSegment& segment,
                                                                         const QString& piece) {
        // Escaping comes before the tags are added; afterwards it would turn the tags themselves
        // into visible text.
        QString part = piece.toHtmlEscaped();
        const QString link = style.hasAudio ? meetingSegmentLink(segment.id) : QString();
        // The three values are filled in by one `arg` call, so a "%20" in the link or a "%1" in
        // the spoken text is not taken for a place marker.
        if (!link.isEmpty())
            part = QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>").arg(link, linkStyle, part);
        if (style.activeSegmentID && *style.activeSegmentID == segment.id)
            part = QStringLiteral("<span style=\"%1\">%2</span>").arg(activeStyle, part);
        html += part;
    });
    if (leftOut)
        html += QChar(0x2026);
    return html;
}

QString meetingSegmentLink(const QString& segmentID)
{
    if (segmentID.isEmpty())
        return {};
    return linkPrefix() + QString::fromLatin1(QUrl::toPercentEncoding(segmentID));
}

MeetingSegmentLinkOutcome meetingSegmentLinkOutcome(const QString& link, const MeetingRecord& meeting, bool recording)
{
    if (!link.startsWith(linkPrefix()))
        return {};
    const QString id = QUrl::fromPercentEncoding(link.mid(linkPrefix().size()).toUtf8());
    if (id.isEmpty())
        return {};
    const auto segment = std::find_if(meeting.transcript.cbegin(), meeting.transcript.cend(),
                                      [&](const MeetingTranscriptSegment& candidate) { return candidate.id == id; });
    if (segment == meeting.transcript.cend())
        return {};
    // A known segment counts as handled even when it cannot be played; only `seekTo` depends on
    // audio and recording.
    MeetingSegmentLinkOutcome outcome{true, std::nullopt};
    if (meetingHasAudio(meeting) && !recording)
        outcome.seekTo = segment->start;
    return outcome;
}

} // namespace korvel
