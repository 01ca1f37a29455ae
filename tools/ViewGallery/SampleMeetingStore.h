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
    // offer with an error, and a meeting whose changes could not be saved), "downloading",
    // "downloadingUnknown", "failed", "ready", "notInstalled", "detail" (meetings with notes,
    // being summarised and waiting for notes, for the detail view), "playback" (a paused
    // meeting with chapters, speakers and marks owning the playhead), "event" (two meetings of
    // sampleEvent), "eventRecording" (sampleEvent's meeting recording), "series" (a meeting of
    // the sample event's series a week earlier), "actions" (a meeting whose action items are
    // done, owned, due, dismissed and linked to reminders).
    SampleMeetingStore(const QString& kind, ReferenceDate now, QObject* parent = nullptr);

    // The recording shows the sample state; it starts nothing.
    class Recording final : public MeetingRecordingControl {
    public:
        explicit Recording(const SampleMeetingStore& store) : m(store) {}
        std::optional<QUuid> activeMeetingID() const override { return m.m_active; }
        double elapsed() const override { return m.m_elapsed; }
        bool isStarting() const override { return false; }
        bool isStopping() const override { return false; }
        bool isPaused() const override { return m.m_paused; }
        bool isChangingPause() const override { return false; }
        const std::optional<MeetingBookmark>& markedMoment() const override { return m.m_marked; }
        std::optional<QString> errorMessage() const override { return m.m_error; }
        void setErrorMessage(const std::optional<QString>&) override {}
        void start(const MeetingEventContext&, MeetingStartCheck) override {}
        void togglePause() override {}
        void stop(const std::optional<MeetingAutoStopCountdown>&) override {}
        void markMoment() override {}
        void join(const QUrl&, std::function<void(LinkFailure)>) override {}

    private:
        const SampleMeetingStore& m;
    };

    // The call offer and the countdown show the sample state; nothing is recorded or stopped.
    class Calls final : public MeetingCallWatch {
    public:
        explicit Calls(const SampleMeetingStore& store) : m(store) {}
        std::optional<MeetingDetectedCall> callOffer() const override { return m.m_offer; }
        void dismissCallOffer() override {}
        void recordDetectedCall() override {}
        std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return m.m_countdown; }
        void keepRecording() override {}
        bool wantsCallDetection() const override { return false; }
        void setOffersToRecordCalls(bool) override {}
        bool stopsWhenCallEnds() const override { return true; }
        void setStopsWhenCallEnds(bool) override {}
        const std::optional<MeetingDetectedCall>& detectedCall() const override { return m.m_offer; }
        void updateCall(const std::optional<MeetingDetectedCall>&, bool) override {}
        void refreshCallOffer() override {}
        void setOngoingCallEvent(OngoingCallEventHook) override {}
        void setEventEndDate(EventEndHook) override {}
        void setScheduledStartPending(std::function<bool()>) override {}

    private:
        const SampleMeetingStore& m;
    };

    // The list shows the sample meetings; it deletes and edits nothing.
    class List final : public MeetingList {
    public:
        explicit List(const SampleMeetingStore& store) : m(store) {}
        const QList<MeetingRecord>& records() const override { return m.m_records; }
        bool isLoading() const override { return false; }
        const QSet<QUuid>& deletingIDs() const override { return m_none; }
        std::optional<QString> saveFailure(const QUuid& id) const override
        {
            return m.m_unsavedID == id ? m.m_saveFailure : std::nullopt;
        }
        bool canDelete(const MeetingRecord& meeting) const override { return m.m_active != meeting.id; }
        bool canDeleteRecording(const MeetingRecord& meeting) const override
        {
            return canDelete(meeting) && meeting.microphoneFile && meeting.summary;
        }
        void deleteMeeting(const MeetingRecord&) override {}
        void deleteRecording(const MeetingRecord&) override {}
        void exportNotes(const MeetingRecord&, const QString&) override {}
        QStringList categories() const override { return m.m_topics; }
        void setCategories(const QUuid&, const QStringList&) override {}
        void renameSpeaker(const QUuid&, const QString&, const QString&) override {}
        void correctSpelling(const QUuid&, const QString&, const QString&, bool) override {}

    private:
        const SampleMeetingStore& m;
        QSet<QUuid> m_none;
    };

    // Processing shows the sample model state; it downloads and analyses nothing.
    class Processing final : public MeetingProcessing {
    public:
        explicit Processing(const SampleMeetingStore& store) : m(store) {}
        void configure(const QString&) override {}
        QString localeIdentifier() const override { return QStringLiteral("en_US"); }
        void process(const QUuid&) override {}
        void cancelProcessing(const QUuid&) override {}
        bool canRegenerateNotes(const MeetingRecord&) const override { return true; }
        void regenerateNotes(const QUuid&, const std::optional<MeetingNoteTemplate>&) override {}
        void keepEarlierNotes(const QUuid&) override {}
        void suggestTopicsIfNeeded(const QUuid&) override {}
        const MeetingSpeakerModelState& speakerModelState() const override { return m.m_modelState; }
        QString modelDownloadText() const override { return m.m_downloadText; }
        std::optional<double> modelDownloadProgress() const override { return m.m_progress; }
        const std::optional<QString>& summaryUnavailableReason() const override { return m.m_reason; }
        void downloadSpeakerModel() override {}

    private:
        const SampleMeetingStore& m;
    };

    Recording& recording() override { return m_recording; }
    Calls& callWatch() override { return m_calls; }
    List& list() override { return m_list; }
    Processing& processing() override { return m_processing; }
    bool isBusyForUpdate() const override { return false; }
    void prepareToQuit(std::function<void()> done) override { done(); }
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
    std::optional<QUuid> m_unsavedID;
    std::optional<QString> m_saveFailure;
    std::optional<MeetingBookmark> m_marked;
    MeetingSpeakerModelState m_modelState{MeetingSpeakerModelState::Kind::ready, {}};
    QString m_downloadText;
    std::optional<double> m_progress;
    std::optional<QString> m_reason;
    Recording m_recording{*this};
    Calls m_calls{*this};
    List m_list{*this};
    Processing m_processing{*this};
};

} // namespace korvel::gallery
