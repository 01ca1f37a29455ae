#pragma once
// The peeks the user put away, each held against the activity it was put away for: the voice
// recording until it ends, the meeting recording or its pending automatic stop, the call
// offer and the approaching event until another takes their place, the playback until it
// changes or stops, a count's notice until the module announces again. Main thread only.

#include "App/Rail/Activity/DockActivitySources.h"
#include "Core/ReferenceDate.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// What the rail shows now that a dismissal can be held against.
struct RailPeekShowing {
    bool isRecording = false;
    std::optional<QUuid> meetingRecordingID;
    std::optional<ReferenceDate> stopDeadline;
    std::optional<ReferenceDate> callOfferedAt;
    bool calendarIsApproaching = false;
    std::optional<QString> announcedEvent;
    std::optional<DockMediaPlayback> playback;
};

class RailPeekDismissals {
public:
    // Puts away what the module shows.
    void dismiss(const QString& moduleID, const RailPeekShowing& showing);
    // Forgets the module's dismissal.
    void restore(const QString& moduleID);
    bool isDismissed(const QString& moduleID, const RailPeekShowing& showing) const;

    // What ends or replaces a dismissed activity.
    void announced(const QString& moduleID) { m_notices.remove(moduleID); }
    void recordingEnded() { m_recording = false; }
    void meetingStarted() { m_meetingID.reset(); }
    void eventApproaching(const QString& occurrenceKey);
    void attentionChanged(std::optional<ReferenceDate> callOfferedAt, bool hasStopDeadline);
    void playbackChanged(const DockMediaPlayback& playback);
    void playbackStopped() { m_playback.reset(); }

private:
    QSet<QString> m_notices;
    bool m_recording = false;
    std::optional<QUuid> m_meetingID;
    std::optional<ReferenceDate> m_stopDeadline;
    std::optional<ReferenceDate> m_call;
    std::optional<QString> m_event;
    std::optional<DockMediaPlayback> m_playback;
};

} // namespace korvel
