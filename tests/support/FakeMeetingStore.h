#pragma once
// A meeting store for tests: state set by hand, and a start that keeps the store's guards
// and holds its start task back until the test runs it.

#include "Meetings/Store/MeetingStore.h"
#include "tests/support/FakeMeetingPlayback.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace korvel {
class RemindersStore;
}

namespace korvel::test {

// Assigns a field and emits its change signal when the value differs.
template <typename T, typename Owner, typename Signal>
void assign(Owner* owner, T& field, T value, Signal signal)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(owner->*signal)();
}

class FakeMeetingStore final : public MeetingStore {
public:
    explicit FakeMeetingStore(QStringList& log) : m_log(log) {}
    const QList<MeetingRecord>& records() const override { return library; }
    std::optional<QUuid> activeMeetingID() const override { return active; }
    double elapsed() const override { return seconds; }
    bool isLoading() const override { return loading; }
    bool isStarting() const override { return starting; }
    bool isStopping() const override { return stopping; }
    bool isPaused() const override { return paused; }
    std::optional<QString> errorMessage() const override { return error; }
    std::optional<MeetingDetectedCall> callOffer() const override { return offer; }
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return countdown; }
    void dismissCallOffer() override
    {
        ++callOfferDismissals;
        setCallOffer(std::nullopt);
    }
    void configure(const QString& language) override { m_log << QStringLiteral("meetings.configure %1").arg(language); }
    QString localeIdentifier() const override { return locale; }
    void join(const QUrl& url) override { calls << QStringLiteral("join %1").arg(url.toString()); }

    bool isChangingPause() const override { return changingPause; }
    const std::optional<MeetingDetectedCall>& detectedCall() const override { return detected; }
    bool stopsWhenCallEnds() const override { return stopsOnCallEnd; }
    const std::optional<MeetingBookmark>& markedMoment() const override { return marked; }
    const MeetingSpeakerModelState& speakerModelState() const override { return modelState; }
    QString modelDownloadText() const override { return downloadText; }
    std::optional<double> modelDownloadProgress() const override { return downloadProgress; }
    const std::optional<QString>& summaryUnavailableReason() const override { return unavailableReason; }
    const QSet<QUuid>& deletingIDs() const override { return deleting; }
    // The store's rules, with `analyzing` as the meeting under analysis.
    bool canDelete(const MeetingRecord& meeting) const override
    {
        return !quitting && active != meeting.id && !deleting.contains(meeting.id)
            && std::any_of(library.cbegin(), library.cend(), [&](const MeetingRecord& r) { return r.id == meeting.id; });
    }
    bool canDeleteRecording(const MeetingRecord& meeting) const override
    {
        return canDelete(meeting) && (meeting.microphoneFile || meeting.systemFile) && analyzing != meeting.id
            && !isProcessing(meeting.status) && (!meeting.transcript.isEmpty() || meeting.summary);
    }
    // The operations the views call are only noted in `calls`.
    void togglePause() override { calls << QStringLiteral("togglePause"); }
    void stop(const std::optional<MeetingAutoStopCountdown>& automatically) override
    {
        calls << (automatically ? QStringLiteral("stop automatically") : QStringLiteral("stop"));
    }
    void keepRecording() override { calls << QStringLiteral("keepRecording"); }
    void recordDetectedCall() override { calls << QStringLiteral("recordDetectedCall"); }
    void markMoment() override { calls << QStringLiteral("markMoment"); }
    void downloadSpeakerModel() override { calls << QStringLiteral("downloadSpeakerModel"); }
    void deleteMeeting(const MeetingRecord& meeting) override
    {
        calls << QStringLiteral("deleteMeeting %1").arg(meeting.event.title);
    }
    void deleteRecording(const MeetingRecord& meeting) override
    {
        calls << QStringLiteral("deleteRecording %1").arg(meeting.event.title);
    }
    void exportNotes(const MeetingRecord& meeting, const QString& path) override
    {
        calls << QStringLiteral("exportNotes %1 %2").arg(meeting.event.title, path);
        if (exports)
            exports(meeting, path);
    }
    // Writes what exportNotes is handed, as a test chooses (the real export's writer).
    std::function<void(const MeetingRecord&, const QString&)> exports;

    void process(const QUuid& id) override { calls << QStringLiteral("process %1").arg(title(id)); }
    void cancelProcessing(const QUuid& id) override { calls << QStringLiteral("cancelProcessing %1").arg(title(id)); }
    bool canRegenerateNotes(const MeetingRecord&) const override { return regenerates; }
    void regenerateNotes(const QUuid& id, const std::optional<MeetingNoteTemplate>& noteTemplate) override
    {
        calls << QStringLiteral("regenerateNotes %1%2").arg(title(id), noteTemplate ? u' ' + rawString(*noteTemplate) : QString());
    }
    void keepEarlierNotes(const QUuid& id) override { calls << QStringLiteral("keepEarlierNotes %1").arg(title(id)); }
    void suggestTopicsIfNeeded(const QUuid& id) override
    {
        calls << QStringLiteral("suggestTopicsIfNeeded %1").arg(title(id));
    }
    void renameSpeaker(const QUuid& id, const QString& speakerID, const QString& name) override
    {
        calls << QStringLiteral("renameSpeaker %1 %2 [%3]").arg(title(id), speakerID, name);
    }
    void correctSpelling(const QUuid& id, const QString& heard, const QString& term, bool remember) override
    {
        calls << QStringLiteral("correctSpelling %1 [%2] [%3]%4")
                     .arg(title(id), heard, term, remember ? QStringLiteral(" remember") : QString());
    }
    QStringList categories() const override { return topics; }
    void setCategories(const QUuid& id, const QStringList& list) override
    {
        calls << QStringLiteral("setCategories %1 [%2]").arg(title(id), list.join(QStringLiteral("|")));
    }
    // The action items' requests, written to the store's call log.
    class Actions final : public MeetingActions {
    public:
        explicit Actions(FakeMeetingStore& store) : m_store(store) {}
        void toggleActionItem(const QUuid& id, const QString& actionID) override
        {
            m_store.calls << QStringLiteral("toggleActionItem %1 %2").arg(m_store.title(id), actionID);
        }
        void setActionDismissed(const QUuid& id, const QString& actionID, bool dismissed) override
        {
            const QString value = dismissed ? QStringLiteral("true") : QStringLiteral("false");
            m_store.calls << QStringLiteral("setActionDismissed %1 %2 %3").arg(m_store.title(id), actionID, value);
        }
        RemindersStore* reminders() const override { return m_store.remindersGiven; }
        const std::optional<MeetingReminderDraft>& reminderDraft() const override { return m_none; }
        void addReminder(const QUuid& id, const QString& actionID) override
        {
            m_store.calls << QStringLiteral("addReminder %1 %2").arg(m_store.title(id), actionID);
        }
        // Saves through the store's `savesReminder` when set; false otherwise.
        bool saveReminder(const MeetingReminderDraft& draft) override
        {
            m_store.calls << QStringLiteral("saveReminder");
            return m_store.savesReminder && m_store.savesReminder(draft);
        }
        void clearReminderDraft() override { m_store.calls << QStringLiteral("clearReminderDraft"); }
        std::optional<MeetingActionReminderLink> linkedAction(const QString&) const override { return std::nullopt; }

    private:
        FakeMeetingStore& m_store;
        std::optional<MeetingReminderDraft> m_none;
    };

    Actions& actions() override { return m_actions; }
    FakeMeetingPlayback& playback() override { return player; }
    // The title of the library's meeting with this id.
    QString title(const QUuid& id) const
    {
        for (const MeetingRecord& record : library) {
            if (record.id == id)
                return record.event.title;
        }
        return id.toString();
    }

    // The store's guards in their order; an accepted start is held in `pendingStart`.
    void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) override
    {
        startRequests.append(event);
        if (quitting || starting)
            return;
        if (active) {
            const bool same = std::any_of(library.cbegin(), library.cend(), [&](const MeetingRecord& record) {
                return record.id == *active && record.event.matches(event);
            });
            if (!same)
                setError(QStringLiteral("Another meeting is recording. Stop it before starting this one."));
            return;
        }
        if (loading || stopping) {
            setError(QStringLiteral("Recording isn’t ready yet. Try Record meeting again in a moment."));
            return;
        }
        if (!canStartRecording()) {
            setError(QStringLiteral("Finish your voice recording before starting a meeting."));
            return;
        }
        setStarting(true);
        setError(std::nullopt);
        pendingStart = PendingStart{event, std::move(whileEligible)};
    }

    // Runs the held start task: the check when one was given, then the recording, or
    // `failure` as the capture's error.
    void runStart(std::optional<QString> failure = std::nullopt)
    {
        PendingStart held = *std::exchange(pendingStart, std::nullopt);
        auto finish = [this, event = held.event, failure](bool eligible) {
            if (!eligible || failure) {
                setStarting(false);
                setError(eligible ? failure : QStringLiteral("This meeting is no longer scheduled to start recording."));
                return;
            }
            MeetingRecord record;
            record.event = event;
            QList<MeetingRecord> updated = library;
            updated.prepend(record);
            setRecords(updated);
            setActive(record.id);
            setStarting(false);
        };
        if (held.check)
            held.check(finish);
        else
            finish(true);
    }

    void setRecords(QList<MeetingRecord> records) { assign(this, library, std::move(records), &MeetingStore::recordsChanged); }
    void setActive(std::optional<QUuid> id) { assign(this, active, id, &MeetingStore::activeMeetingIDChanged); }
    void setElapsed(double s) { assign(this, seconds, s, &MeetingStore::elapsedChanged); }
    void setStarting(bool v) { assign(this, starting, v, &MeetingStore::isStartingChanged); }
    void setStopping(bool v) { assign(this, stopping, v, &MeetingStore::isStoppingChanged); }
    void setPaused(bool v) { assign(this, paused, v, &MeetingStore::isPausedChanged); }
    void setError(std::optional<QString> text) { assign(this, error, std::move(text), &MeetingStore::errorMessageChanged); }
    void setCallOffer(std::optional<MeetingDetectedCall> call) { assign(this, offer, std::move(call), &MeetingStore::callOfferChanged); }
    void setLoading(bool v) { assign(this, loading, v, &MeetingStore::isLoadingChanged); }
    void setChangingPause(bool v) { assign(this, changingPause, v, &MeetingStore::isChangingPauseChanged); }
    void setDetectedCall(std::optional<MeetingDetectedCall> call)
    {
        assign(this, detected, std::move(call), &MeetingStore::detectedCallChanged);
    }
    void setStopsWhenCallEnds(bool v) { assign(this, stopsOnCallEnd, v, &MeetingStore::stopsWhenCallEndsChanged); }
    void setMarked(std::optional<MeetingBookmark> value) { assign(this, marked, std::move(value), &MeetingStore::markedMomentChanged); }
    void setModelState(MeetingSpeakerModelState state)
    {
        assign(this, modelState, std::move(state), &MeetingStore::speakerModelStateChanged);
    }
    void setDownload(QString text, std::optional<double> progress)
    {
        assign(this, downloadText, std::move(text), &MeetingStore::modelDownloadTextChanged);
        assign(this, downloadProgress, progress, &MeetingStore::modelDownloadProgressChanged);
    }
    void setUnavailableReason(std::optional<QString> reason)
    {
        assign(this, unavailableReason, std::move(reason), &MeetingStore::summaryUnavailableReasonChanged);
    }
    void setDeleting(QSet<QUuid> ids) { assign(this, deleting, std::move(ids), &MeetingStore::deletingIDsChanged); }
    void setPlaying(std::optional<QUuid> id, bool sounding) { player.setPlaying(id, sounding); }
    void setCountdown(std::optional<MeetingAutoStopCountdown> value)
    {
        assign(this, countdown, std::move(value), &MeetingStore::autoStopCountdownChanged);
    }

    struct PendingStart {
        MeetingEventContext event;
        MeetingStartCheck check;
    };

    RemindersStore* remindersGiven = nullptr;
    QList<MeetingRecord> library;
    std::optional<QUuid> active;
    double seconds = 0;
    bool loading = false;
    bool quitting = false;
    bool starting = false;
    bool stopping = false;
    bool paused = false;
    std::optional<QString> error;
    std::optional<MeetingDetectedCall> offer;
    std::optional<MeetingAutoStopCountdown> countdown;
    bool changingPause = false;
    std::optional<MeetingDetectedCall> detected;
    bool stopsOnCallEnd = true;
    std::optional<MeetingBookmark> marked;
    MeetingSpeakerModelState modelState;
    QString downloadText;
    std::optional<double> downloadProgress;
    std::optional<QString> unavailableReason;
    QSet<QUuid> deleting;
    bool regenerates = true;
    QStringList topics;
    QString locale = QStringLiteral("en_US");
    std::optional<QUuid> analyzing;
    QStringList calls;
    FakeMeetingPlayback player{calls};
    Actions m_actions{*this};
    std::function<bool(const MeetingReminderDraft&)> savesReminder;
    int callOfferDismissals = 0;
    QList<MeetingEventContext> startRequests;
    std::optional<PendingStart> pendingStart;

private:
    QStringList& m_log;
};

} // namespace korvel::test
