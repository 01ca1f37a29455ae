#pragma once
// The citation button of a note point (`MeetingSourceButtonModel`): plays the meeting from the
// first cited transcript segment, or pauses it while that passage is under the playhead.
// It alone of the notes watches the store's playback focus.

#include "Meetings/Views/MeetingStoreView.h"

#include <QStringList>

#include <optional>

namespace korvel {

// The cited segment to play: the first of the transcript, in transcript order, whose id is
// cited; nullopt when the meeting has no audio or no cited segment is left.
std::optional<MeetingTranscriptSegment> meetingSourceSegment(const MeetingRecord& meeting,
                                                             const QStringList& segmentIDs);
// The cited passage is the one playing.
bool meetingSourceIsCurrent(bool meetingIsPlaying, const std::optional<QString>& focusSegmentID,
                            const QStringList& segmentIDs);
// "Pause meeting playback", or "Listen to source at 4:12".
QString meetingSourceButtonLabel(bool isCurrent, double start);

class MeetingSourceButtonModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList segmentIDs READ segmentIDs WRITE setSegmentIDs NOTIFY changed)
    Q_PROPERTY(bool isPresent READ isPresent NOTIFY changed)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY changed)
public:
    explicit MeetingSourceButtonModel(QObject* parent = nullptr);

    QStringList segmentIDs() const { return m_segmentIDs; }
    void setSegmentIDs(const QStringList& ids);

    bool isPresent() const { return source().has_value(); }
    bool isCurrent() const;
    // Disabled while any meeting records.
    bool isEnabled() const;
    QString symbol() const;
    QString timeText() const;
    QString accessibleLabel() const;

    // Pauses the passage playing, else plays the meeting from the cited segment.
    Q_INVOKABLE void activate();

private:
    std::optional<MeetingTranscriptSegment> source() const;
    void watchPlayback();

    QStringList m_segmentIDs;
    QList<QMetaObject::Connection> m_playbackConnections;
};

} // namespace korvel
