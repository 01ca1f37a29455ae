#pragma once
// Values the meeting store publishes several times a second, each in an object of its own
// so a change redraws only the views that show it. Each notifies only on a real change.

#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
#include "Meetings/Model/MeetingTranscriptSegment.h"

#include <QList>

#include <QObject>
#include <QString>

#include <optional>

namespace korvel {

class MeetingPlaybackClock final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
public:
    using QObject::QObject;
    double time() const { return m_time; }
    void setTime(double time);

signals:
    void timeChanged();

private:
    double m_time = 0;
};

class MeetingPlaybackFocus final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The transcript segment under the playhead.
    const std::optional<QString>& segmentID() const { return m_segmentID; }
    void setSegmentID(const std::optional<QString>& segmentID);

    // The first segment, in stored order, with start <= time < end; none for NaN, in a gap,
    // before the first and after the last segment.
    static std::optional<QString> segmentAt(const QList<MeetingTranscriptSegment>& transcript, double time);

signals:
    void segmentIDChanged();

private:
    std::optional<QString> m_segmentID;
};

} // namespace korvel
