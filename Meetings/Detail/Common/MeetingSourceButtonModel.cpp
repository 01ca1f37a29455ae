/*
 * Finds the transcript passage a note point cites and derives the button's state, texts and action
 * from it. The free functions hold the rules; the model feeds them the current record and playback
 * state on each read and caches none of the results. A new store renews the playback connections,
 * and playback, focus and citation changes all end in `changed`, on which the bindings read again.
 */
#include "Meetings/Detail/Common/MeetingSourceButtonModel.h"

#include "Meetings/Detail/Common/MeetingPlaybackRelay.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

namespace korvel {

std::optional<MeetingTranscriptSegment> meetingSourceSegment(const MeetingRecord& meeting,
                                                             const QStringList& segmentIDs)
{
    if (!meeting.microphoneFile && !meeting.systemFile)
        return std::nullopt;
    // The transcript's order decides, not the citation's: for cited ids s7 and s3, with s3 spoken
    // earlier, s3 is returned.
    for (const MeetingTranscriptSegment& segment : meeting.transcript) {
        if (segmentIDs.contains(segment.id))
            return segment;
    }
    return std::nullopt;
}

bool meetingSourceIsCurrent(bool meetingIsPlaying, const std::optional<QString>& focusSegmentID,
                            const QStringList& segmentIDs)
{
    // Any cited segment counts, not just the one `activate` starts from: with s3 and s7 cited, the
    // button stays current while s7 is in focus.
    return meetingIsPlaying && focusSegmentID && segmentIDs.contains(*focusSegmentID);
}

QString meetingSourceButtonLabel(bool isCurrent, double start)
{
    if (isCurrent)
        return QCoreApplication::translate("MeetingDetail", "Pause meeting playback");
    return QCoreApplication::translate("MeetingDetail", "Listen to source at %1").arg(meetingDurationText(start));
}

MeetingSourceButtonModel::MeetingSourceButtonModel(QObject* parent) : MeetingRecordView(parent)
{
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingSourceButtonModel::watchPlayback);
}

void MeetingSourceButtonModel::watchPlayback()
{
    // The relay empties the connection list first, so the focus connection is added after it, and
    // to the same list, so that the next store change drops it too.
    if (MeetingStore* watched = relayMeetingPlayback(this, m_playbackConnections)) {
        m_playbackConnections.append(connect(&watched->playback().playbackFocus(), &MeetingPlaybackFocus::segmentIDChanged, this,
                                             &MeetingStoreView::changed));
    }
}

void MeetingSourceButtonModel::setSegmentIDs(const QStringList& ids)
{
    if (ids == m_segmentIDs)
        return;
    m_segmentIDs = ids;
    emit changed();
}

std::optional<MeetingTranscriptSegment> MeetingSourceButtonModel::source() const
{
    const MeetingRecord* shown = meeting();
    return shown ? meetingSourceSegment(*shown, m_segmentIDs) : std::nullopt;
}

bool MeetingSourceButtonModel::isCurrent() const
{
    if (!store())
        return false;
    // The store's playback may be on another meeting, so the playing id has to match as well.
    const bool playing = store()->playback().isPlaying() && store()->playback().playingMeetingID() == id();
    return meetingSourceIsCurrent(playing, store()->playback().playbackFocus().segmentID(), m_segmentIDs);
}

bool MeetingSourceButtonModel::isEnabled() const
{
    return store() && !store()->recording().isRecording() && !store()->list().deletingIDs().contains(id());
}

QString MeetingSourceButtonModel::symbol() const
{
    return isCurrent() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

QString MeetingSourceButtonModel::timeText() const
{
    const auto segment = source();
    return segment ? meetingDurationText(segment->start) : QString();
}

QString MeetingSourceButtonModel::accessibleLabel() const
{
    const auto segment = source();
    return segment ? meetingSourceButtonLabel(isCurrent(), segment->start) : QString();
}

void MeetingSourceButtonModel::activate()
{
    const MeetingRecord* shown = meeting();
    const auto segment = source();
    // Checked again here because an invokable can be called whatever the button's enabled state.
    if (!shown || !segment || !isEnabled())
        return;
    // Being current implies that this meeting is playing, and `play` is then the call that pauses
    // it.
    if (isCurrent())
        store()->playback().play(*shown);
    else
        store()->playback().seek(*shown, segment->start, true);
}

} // namespace korvel

#include "moc_MeetingSourceButtonModel.cpp"
