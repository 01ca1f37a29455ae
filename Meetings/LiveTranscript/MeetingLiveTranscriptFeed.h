#pragma once
// The lines and status of the live transcript as the meeting store publishes them; each
// notifies only on a real change.

#include "Meetings/LiveTranscript/MeetingLiveLine.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptStatus.h"

#include <QList>
#include <QObject>

namespace korvel {

class MeetingLiveTranscriptFeed final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QList<MeetingLiveLine>& lines() const { return m_lines; }
    const MeetingLiveTranscriptStatus& status() const { return m_status; }
    // Assigns the lines, then the status, each only when it differs.
    void update(const QList<MeetingLiveLine>& lines, const MeetingLiveTranscriptStatus& status);

signals:
    void linesChanged();
    void statusChanged();

private:
    QList<MeetingLiveLine> m_lines;
    MeetingLiveTranscriptStatus m_status = MeetingLiveTranscriptStatus::off();
};

} // namespace korvel
