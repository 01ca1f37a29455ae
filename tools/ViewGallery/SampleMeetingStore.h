#pragma once
// A meeting store with fixed sample state for the gallery's meeting pages; it records,
// deletes and downloads nothing.

#include "Meetings/Store/MeetingStore.h"

namespace korvel::gallery {

// The gallery's calendar event: this week's design sync, an hour after `now`, with attendees.
MeetingEventContext sampleEvent(ReferenceDate now);

// Playback that only shows where the playhead stands.
class SampleMeetingPlayback final : public MeetingPlaybackControl {
public:
    using MeetingPlaybackControl::MeetingPlaybackControl;
    std::optional<QUuid> playingMeetingID() const override { return playingID; }
    bool isPlaying() const override { return false; }
    void seek(const MeetingRecord&, double, bool) override {}
    void play(const MeetingRecord&) override {}
    void stopPlayback() override {}

    std::optional<QUuid> playingID;
};

// Action items that only show the states of their linked reminders.
class SampleMeetingActions final : public MeetingActions {
public:
    using MeetingActions::MeetingActions;
    void toggleActionItem(const QUuid&, const QString&) override {}
    void setActionDismissed(const QUuid&, const QString&, bool) override {}
    RemindersStore* reminders() const override { return linkedReminders; }
    const std::optional<MeetingReminderDraft>& reminderDraft() const override { return m_none; }
    void addReminder(const QUuid&, const QString&) override {}
    bool saveReminder(const MeetingReminderDraft&) override { return false; }
    void clearReminderDraft() override {}
    std::optional<MeetingActionReminderLink> linkedAction(const QString&) const override { return std::nullopt; }

    RemindersStore* linkedReminders = nullptr;

private:
    std::optional<MeetingReminderDraft> m_none;
};

class SampleMeetingStore final : public MeetingStore {
public:
    // "library" (a recording in progress above saved meetings), "empty", "offer" (a call
    // offer, a pending automatic stop and a marked moment, while paused), "downloading",
    // "downloadingUnknown", "failed", "ready", "notInstalled", "detail" (meetings with notes,
    // being summarised and waiting for notes, for the detail view), "playback" (a paused
    // meeting with chapters, speakers and marks owning the playhead), "event" (two meetings of
    // sampleEvent), "eventRecording" (sampleEvent's meeting recording), "series" (a meeting of
    // the sample event's series a week earlier), "actions" (a meeting whose action items are
    // done, owned, due, dismissed and linked to reminders).
    SampleMeetingStore(const QString& kind, ReferenceDate now, QObject* parent = nullptr);

    const QList<MeetingRecord>& records() const override { return m_records; }
    std::optional<QUuid> activeMeetingID() const override { return m_active; }
    double elapsed() const override { return m_elapsed; }
    bool isLoading() const override { return false; }
    bool isStarting() const override { return false; }
    bool isStopping() const override { return false; }
    bool isPaused() const override { return m_paused; }
    std::optional<MeetingDetectedCall> callOffer() const override { return m_offer; }
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return m_countdown; }
    std::optional<QString> errorMessage() const override { return m_error; }
    void start(const MeetingEventContext&, MeetingStartCheck) override {}
    void dismissCallOffer() override {}
    void configure(const QString&) override {}

    const std::optional<MeetingDetectedCall>& detectedCall() const override { return m_offer; }
    bool stopsWhenCallEnds() const override { return true; }
    const std::optional<MeetingBookmark>& markedMoment() const override { return m_marked; }
    const MeetingSpeakerModelState& speakerModelState() const override { return m_modelState; }
    QString modelDownloadText() const override { return m_downloadText; }
    std::optional<double> modelDownloadProgress() const override { return m_progress; }
    const std::optional<QString>& summaryUnavailableReason() const override { return m_reason; }
    bool canDelete(const MeetingRecord& meeting) const override { return m_active != meeting.id; }
    bool canDeleteRecording(const MeetingRecord& meeting) const override
    {
        return canDelete(meeting) && meeting.microphoneFile && meeting.summary;
    }

    QStringList categories() const override { return m_topics; }
    bool canRegenerateNotes(const MeetingRecord&) const override { return true; }
    QString localeIdentifier() const override { return QStringLiteral("en_US"); }
    SampleMeetingPlayback& playback() override { return m_playback; }
    SampleMeetingActions& actions() override { return m_actions; }

private:
    SampleMeetingActions m_actions;
    QStringList m_topics;
    SampleMeetingPlayback m_playback;
    QList<MeetingRecord> m_records;
    std::optional<QUuid> m_active;
    double m_elapsed = 0;
    bool m_paused = false;
    std::optional<MeetingDetectedCall> m_offer;
    std::optional<MeetingAutoStopCountdown> m_countdown;
    std::optional<QString> m_error;
    std::optional<MeetingBookmark> m_marked;
    MeetingSpeakerModelState m_modelState{MeetingSpeakerModelState::Kind::ready, {}};
    QString m_downloadText;
    std::optional<double> m_progress;
    std::optional<QString> m_reason;
};

} // namespace korvel::gallery
