/*
 * Keeps a meeting store's whole state in plain fields of one object and serves it through nested
 * classes, one for each part of the store's interface. Those classes hold a reference back to the
 * store, read its fields and mostly just note requests in `calls`; the store's setters change a
 * field and emit the signal of the part it belongs to. Starting a recording takes two steps:
 * start() applies the guards and parks the request, and runStart() finishes it when the test says
 * so.
 */
#pragma once
// A meeting store for tests: state set by hand, and a start that keeps the store's guards
// and holds its start task back until the test runs it.

#include "Meetings/Store/MeetingStore.h"
#include "tests/support/FakeMeetingPlayback.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace korvel {
// Only a pointer to it is passed around here, so the declaration is enough.
class RemindersStore;
}

namespace korvel::test {

// Assigns a field and emits its change signal when the value differs.
template <typename T, typename Owner, typename Signal>
void assign(Owner* owner, T& field, T value, Signal signal)
{
    // Setting an equal value is silent, so a test that counts signals sees real changes only.
    if (field == value)
        return;
    // The field is stored before the signal goes out, so that a slot reads the new value.
    field = std::move(value);
    emit(owner->*signal)();
}

class FakeMeetingStore final : public MeetingStore {
public:
    // The list is kept by reference and must outlive the store. It receives only configure(); the
    // other noted requests go to the store's own `calls`.
    explicit FakeMeetingStore(QStringList& log) : m_log(log) {}

    // The recording: the state below, the start held back, the other requests noted in `calls`.
    class Recording final : public MeetingRecordingControl {
    public:
        explicit Recording(FakeMeetingStore& store) : m(store) {}
        std::optional<QUuid> activeMeetingID() const override { return m.active; }
        double elapsed() const override { return m.seconds; }
        bool isStarting() const override { return m.starting; }
        bool isStopping() const override { return m.stopping; }
        bool isPaused() const override { return m.paused; }
        bool isChangingPause() const override { return m.changingPause; }
        // Refers to the store's own field, so a later setMarked() shows through a reference taken
        // earlier.
        const std::optional<MeetingBookmark>& markedMoment() const override { return m.marked; }
        std::optional<QString> errorMessage() const override { return m.error; }
        // Goes through the store's setter, so listeners hear of the change as they do when a test
        // sets the error.
        void setErrorMessage(const std::optional<QString>& message) override { m.setError(message); }
        void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) override
        {
            m.start(event, std::move(whileEligible));
        }
        void togglePause() override { m.calls << QStringLiteral("togglePause"); }
        void stop(const std::optional<MeetingAutoStopCountdown>& automatically) override
        {
            // Notes only whether a countdown was given, not its contents. The recording stays
            // active until the test clears it.
            m.calls << (automatically ? QStringLiteral("stop automatically") : QStringLiteral("stop"));
        }
        void markMoment() override { m.calls << QStringLiteral("markMoment"); }
        void join(const QUrl& url, std::function<void(LinkFailure)> failed) override
        {
            m.calls << QStringLiteral("join %1").arg(url.toString());
            // Kept so that a test can play the link failure later; another join replaces it.
            m.joinFailed = std::move(failed);
        }

    private:
        FakeMeetingStore& m;
    };

    // Call offers and the automatic stop: the state below, requests noted in `calls`.
    class Calls final : public MeetingCallWatch {
    public:
        explicit Calls(FakeMeetingStore& store) : m(store) {}
        std::optional<MeetingDetectedCall> callOffer() const override { return m.offer; }
        void dismissCallOffer() override
        {
            // Dismissals are counted instead of being noted in `calls`. The count rises even when
            // there is no offer, but the signal is emitted only when one was cleared.
            ++m.callOfferDismissals;
            m.setCallOffer(std::nullopt);
        }
        void recordDetectedCall() override { m.calls << QStringLiteral("recordDetectedCall"); }
        std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return m.countdown; }
        void keepRecording() override { m.calls << QStringLiteral("keepRecording"); }
        bool wantsCallDetection() const override { return false; }
        void setOffersToRecordCalls(bool) override {}
        bool stopsWhenCallEnds() const override { return m.stopsOnCallEnd; }
        // The request has no effect here. A test changes the value with the store's own
        // setStopsWhenCallEnds(), which also emits the signal.
        void setStopsWhenCallEnds(bool) override {}
        const std::optional<MeetingDetectedCall>& detectedCall() const override { return m.detected; }
        void updateCall(const std::optional<MeetingDetectedCall>&, bool) override {}
        void refreshCallOffer() override {}
        // This hook and the two after it are dropped and never called.
        void setOngoingCallEvent(OngoingCallEventHook) override {}
        void setEventEndDate(EventEndHook) override {}
        void setScheduledStartPending(std::function<bool()>) override {}

    private:
        FakeMeetingStore& m;
    };

    // The list: the state below, with the store's deletion rules; edits noted in `calls`.
    class List final : public MeetingList {
    public:
        explicit List(FakeMeetingStore& store) : m(store) {}
        const QList<MeetingRecord>& records() const override { return m.library; }
        bool isLoading() const override { return m.loading; }
        const QSet<QUuid>& deletingIDs() const override { return m.deleting; }
        std::optional<QString> saveFailure(const QUuid& id) const override
        {
            const auto failed = m.saveFailures.constFind(id);
            // A meeting with no entry has no failure; an entry with an empty text still counts as
            // one.
            return failed != m.saveFailures.constEnd() ? std::optional<QString>(*failed) : std::nullopt;
        }
        // The store's rules, with `analyzing` as the meeting under analysis.
        bool canDelete(const MeetingRecord& meeting) const override
        {
            // The meeting must be in the library by id, so a copy of a record that has since been
            // removed is refused. With nothing recording, `active` is empty and differs from any
            // id.
            return !m.quitting && m.active != meeting.id && !m.deleting.contains(meeting.id)
                && std::any_of(m.library.cbegin(), m.library.cend(), [&](const MeetingRecord& r) { return r.id == meeting.id; });
        }
        bool canDeleteRecording(const MeetingRecord& meeting) const override
        {
            // The audio may go only if something remains without it: a meeting with a microphone
            // file but neither transcript nor summary is refused. The files, status and texts are
            // read from the record passed in, not from the library's copy.
            return canDelete(meeting) && (meeting.microphoneFile || meeting.systemFile) && m.analyzing != meeting.id
                && !isProcessing(meeting.status) && (!meeting.transcript.isEmpty() || meeting.summary);
        }
        void deleteMeeting(const MeetingRecord& meeting) override
        {
            // Only the request is noted. The library and `deleting` stay as they are until the
            // test changes them with setRecords() or setDeleting(), and canDelete() is not
            // consulted.
            m.calls << QStringLiteral("deleteMeeting %1").arg(meeting.event.title);
        }
        void deleteRecording(const MeetingRecord& meeting) override
        {
            m.calls << QStringLiteral("deleteRecording %1").arg(meeting.event.title);
        }
        void exportNotes(const MeetingRecord& meeting, const QString& path) override
        {
            // Noted before the hook runs, so the request is in `calls` whatever the hook does.
            // With no hook set, nothing is written.
            m.calls << QStringLiteral("exportNotes %1 %2").arg(meeting.event.title, path);
            if (m.exports)
                m.exports(meeting, path);
        }
        QStringList categories() const override { return m.topics; }
        void setCategories(const QUuid& id, const QStringList& list) override
        {
            // The brackets make an empty list visible: topics A and B on "Standup" give
            // "setCategories Standup [A|B]", and none give "setCategories Standup []".
            m.calls << QStringLiteral("setCategories %1 [%2]").arg(m.title(id), list.join(QStringLiteral("|")));
        }
        void renameSpeaker(const QUuid& id, const QString& speakerID, const QString& name) override
        {
            m.calls << QStringLiteral("renameSpeaker %1 %2 [%3]").arg(m.title(id), speakerID, name);
        }
        void correctSpelling(const QUuid& id, const QString& heard, const QString& term, bool remember) override
        {
            // The word "remember" is added only when asked for, as in "correctSpelling Standup
            // [korvil] [Korvel] remember".
            m.calls << QStringLiteral("correctSpelling %1 [%2] [%3]%4")
                           .arg(m.title(id), heard, term, remember ? QStringLiteral(" remember") : QString());
        }

    private:
        FakeMeetingStore& m;
    };

    // Processing: the model state below; requests noted in `calls`.
    class Processing final : public MeetingProcessing {
    public:
        explicit Processing(FakeMeetingStore& store) : m(store) {}
        void configure(const QString& language) override
        {
            // Goes to the caller's log and not to `calls`, so a test can check its order against
            // whatever else writes to that log.
            m.m_log << QStringLiteral("meetings.configure %1").arg(language);
        }
        QString localeIdentifier() const override { return m.locale; }
        void process(const QUuid& id) override { m.calls << QStringLiteral("process %1").arg(m.title(id)); }
        void cancelProcessing(const QUuid& id) override
        {
            m.calls << QStringLiteral("cancelProcessing %1").arg(m.title(id));
        }
        // The answer is the same for each meeting, whatever its state.
        bool canRegenerateNotes(const MeetingRecord&) const override { return m.regenerates; }
        void regenerateNotes(const QUuid& id, const std::optional<MeetingNoteTemplate>& noteTemplate) override
        {
            // The template's raw string follows the title after a space; without a template the
            // line ends at the title.
            m.calls << QStringLiteral("regenerateNotes %1%2")
                           .arg(m.title(id), noteTemplate ? u' ' + rawString(*noteTemplate) : QString());
        }
        void keepEarlierNotes(const QUuid& id) override { m.calls << QStringLiteral("keepEarlierNotes %1").arg(m.title(id)); }
        void suggestTopicsIfNeeded(const QUuid& id) override
        {
            m.calls << QStringLiteral("suggestTopicsIfNeeded %1").arg(m.title(id));
        }
        const MeetingSpeakerModelState& speakerModelState() const override { return m.modelState; }
        QString modelDownloadText() const override { return m.downloadText; }
        std::optional<double> modelDownloadProgress() const override { return m.downloadProgress; }
        const std::optional<QString>& summaryUnavailableReason() const override { return m.unavailableReason; }
        void downloadSpeakerModel() override { m.calls << QStringLiteral("downloadSpeakerModel"); }

    private:
        FakeMeetingStore& m;
    };

    // Writes what exportNotes is handed, as a test chooses (the real export's writer).
    std::function<void(const MeetingRecord&, const QString&)> exports;

    // The return types are the nested classes, so a test reaches them without a cast while code
    // that holds a MeetingStore sees the interfaces.
    Recording& recording() override { return m_recording; }
    Calls& callWatch() override { return m_calls; }
    List& list() override { return m_list; }
    Processing& processing() override { return m_processing; }
    // A paused recording still counts as busy, because `active` stays set. Loading and quitting do
    // not count.
    bool isBusyForUpdate() const override { return active || starting || stopping; }
    // Calls `done` before returning and leaves `quitting` alone, so a test that needs the quitting
    // guards sets that field itself.
    void prepareToQuit(std::function<void()> done) override { done(); }
    bool isRecording() const { return active.has_value(); }
    bool canStartRecording() const { return m_recording.canStartRecording(); }
    // The check is kept by the recording control's base class, and start() asks it through
    // canStartRecording().
    void setCanStartRecording(std::function<bool()> check) { m_recording.setCanStartRecording(std::move(check)); }
    const QList<MeetingRecord>& records() const { return library; }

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
            // Spelled out as a word, giving for example "setActionDismissed Standup a1 true" for
            // an action with the id a1.
            const QString value = dismissed ? QStringLiteral("true") : QStringLiteral("false");
            m_store.calls << QStringLiteral("setActionDismissed %1 %2 %3").arg(m_store.title(id), actionID, value);
        }
        RemindersStore* reminders() const override { return m_store.remindersGiven; }
        // The interface wants a reference, so an optional that stays empty is kept as a member to
        // refer to.
        const std::optional<MeetingReminderDraft>& reminderDraft() const override { return m_none; }
        void addReminder(const QUuid& id, const QString& actionID) override
        {
            m_store.calls << QStringLiteral("addReminder %1 %2").arg(m_store.title(id), actionID);
        }
        // Saves through the store's `savesReminder` when set; false otherwise.
        bool saveReminder(const MeetingReminderDraft& draft) override
        {
            m_store.calls << QStringLiteral("saveReminder");
            // An unset hook makes the save fail. The request is noted in both cases, without the
            // draft's contents.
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
        // Log lines use titles because they read better than ids. An id outside the library falls
        // back to its own text, so the line still tells which meeting was meant.
        for (const MeetingRecord& record : library) {
            if (record.id == id)
                return record.event.title;
        }
        return id.toString();
    }

    // The store's guards in their order; an accepted start is held in `pendingStart`.
    void start(const MeetingEventContext& event, MeetingStartCheck whileEligible)
    {
        // Added before the guards, so refused requests are counted as well.
        startRequests.append(event);
        // These two refusals are silent: no error is set and any earlier one stays.
        if (quitting || starting)
            return;
        if (active) {
            // Asking again for the event being recorded is harmless and sets no error; a different
            // event gets the message. An active id that is missing from the library counts as a
            // different event.
            const bool same = std::any_of(library.cbegin(), library.cend(), [&](const MeetingRecord& record) {
                return record.id == *active && record.event.matches(event);
            });
            if (!same)
                setError(QStringLiteral("Another meeting is recording. Stop it before starting this one."));
            return;
        }
        // Reached only with no active meeting, so a stop that still has its meeting set gets the
        // answer above instead.
        if (loading || stopping) {
            setError(QStringLiteral("Recording isn’t ready yet. Try Record meeting again in a moment."));
            return;
        }
        if (!canStartRecording()) {
            setError(QStringLiteral("Finish your voice recording before starting a meeting."));
            return;
        }
        // While this is set, further requests end at the first guard and cannot replace the held
        // one. It is also set before `pendingStart`, so a slot on this signal does not find the
        // held start yet.
        setStarting(true);
        setError(std::nullopt);
        pendingStart = PendingStart{event, std::move(whileEligible)};
    }

    // Runs the held start task: the check when one was given, then the recording, or
    // `failure` as the capture's error.
    void runStart(std::optional<QString> failure = std::nullopt)
    {
        // A start must be held, since an empty optional may not be dereferenced. The field is
        // emptied before anything runs, so a new start can be parked from within the signals
        // below.
        PendingStart held = *std::exchange(pendingStart, std::nullopt);
        // The event and the failure are captured by value because the check may keep this function
        // and call it after runStart() has returned. The store must still exist then.
        auto finish = [this, event = held.event, failure](bool eligible) {
            if (!eligible || failure) {
                setStarting(false);
                // Being no longer eligible wins over a failure: with both, the user sees the
                // schedule message and not the capture's error.
                setError(eligible ? failure : QStringLiteral("This meeting is no longer scheduled to start recording."));
                return;
            }
            MeetingRecord record;
            record.event = event;
            QList<MeetingRecord> updated = library;
            updated.prepend(record);
            // The order matters: the record is in the library before its id becomes active, so a
            // slot can look it up, and `starting` is cleared last, so isBusyForUpdate() does not
            // turn false in between.
            setRecords(updated);
            setActive(record.id);
            setStarting(false);
        };
        // A given check decides when, and whether, the start finishes; until it calls back,
        // `starting` stays set. Without one the recording begins at once.
        if (held.check)
            held.check(finish);
        else
            finish(true);
    }

    // Each setter names the part that owns the signal, since assign() emits it from that object
    // and not from the store.
    void setRecords(QList<MeetingRecord> records) { assign(&m_list, library, std::move(records), &MeetingList::recordsChanged); }
    void setActive(std::optional<QUuid> id) { assign(&m_recording, active, id, &MeetingRecordingControl::activeMeetingIDChanged); }
    void setElapsed(double s) { assign(&m_recording, seconds, s, &MeetingRecordingControl::elapsedChanged); }
    void setStarting(bool v) { assign(&m_recording, starting, v, &MeetingRecordingControl::isStartingChanged); }
    void setStopping(bool v) { assign(&m_recording, stopping, v, &MeetingRecordingControl::isStoppingChanged); }
    void setPaused(bool v) { assign(&m_recording, paused, v, &MeetingRecordingControl::isPausedChanged); }
    void setError(std::optional<QString> text) { assign(&m_recording, error, std::move(text), &MeetingRecordingControl::errorMessageChanged); }
    void setCallOffer(std::optional<MeetingDetectedCall> call) { assign(&m_calls, offer, std::move(call), &MeetingCallWatch::callOfferChanged); }
    void setLoading(bool v) { assign(&m_list, loading, v, &MeetingList::isLoadingChanged); }
    void setChangingPause(bool v) { assign(&m_recording, changingPause, v, &MeetingRecordingControl::isChangingPauseChanged); }
    void setDetectedCall(std::optional<MeetingDetectedCall> call)
    {
        assign(&m_calls, detected, std::move(call), &MeetingCallWatch::detectedCallChanged);
    }
    void setStopsWhenCallEnds(bool v) { assign(&m_calls, stopsOnCallEnd, v, &MeetingCallWatch::stopsWhenCallEndsChanged); }
    void setMarked(std::optional<MeetingBookmark> value) { assign(&m_recording, marked, std::move(value), &MeetingRecordingControl::markedMomentChanged); }
    void setModelState(MeetingSpeakerModelState state)
    {
        assign(&m_processing, modelState, std::move(state), &MeetingProcessing::speakerModelStateChanged);
    }
    void setDownload(QString text, std::optional<double> progress)
    {
        // Two signals are possible here, the text's first, so a slot on it still reads the old
        // progress.
        assign(&m_processing, downloadText, std::move(text), &MeetingProcessing::modelDownloadTextChanged);
        assign(&m_processing, downloadProgress, progress, &MeetingProcessing::modelDownloadProgressChanged);
    }
    void setUnavailableReason(std::optional<QString> reason)
    {
        assign(&m_processing, unavailableReason, std::move(reason), &MeetingProcessing::summaryUnavailableReasonChanged);
    }
    void setDeleting(QSet<QUuid> ids) { assign(&m_list, deleting, std::move(ids), &MeetingList::deletingIDsChanged); }
    void setSaveFailures(QHash<QUuid, QString> failures)
    {
        assign(&m_list, saveFailures, std::move(failures), &MeetingList::saveFailuresChanged);
    }
    // The player compares and emits by itself, so assign() is not needed.
    void setPlaying(std::optional<QUuid> id, bool sounding) { player.setPlaying(id, sounding); }
    void setCountdown(std::optional<MeetingAutoStopCountdown> value)
    {
        assign(&m_calls, countdown, std::move(value), &MeetingCallWatch::autoStopCountdownChanged);
    }

    // An accepted request between start() and runStart(). The check may be empty, which means that
    // nothing has to be asked before recording.
    struct PendingStart {
        MeetingEventContext event;
        MeetingStartCheck check;
    };

    // Not owned; null means that the store offers no reminders.
    RemindersStore* remindersGiven = nullptr;
    QList<MeetingRecord> library;
    QHash<QUuid, QString> saveFailures; // why each meeting's changes are not saved
    std::optional<QUuid> active;
    double seconds = 0;
    bool loading = false;
    // No setter and no signal: a test writes it directly, and start() and canDelete() then refuse.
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
    // Read only by canDeleteRecording(), to keep the audio of a meeting under analysis.
    std::optional<QUuid> analyzing;
    QStringList calls;
    // What the last join was told to call when its link does not open.
    std::function<void(LinkFailure)> joinFailed;
    // Writes to the same `calls`, so playback requests appear in order among the others.
    FakeMeetingPlayback player{calls};
    // These five parts keep a reference to this store and nearly no state of their own, so a field
    // set through one is seen at once by the rest.
    Actions m_actions{*this};
    Recording m_recording{*this};
    // This is the call watch; the list of noted requests is `calls`.
    Calls m_calls{*this};
    List m_list{*this};
    Processing m_processing{*this};
    std::function<bool(const MeetingReminderDraft&)> savesReminder;
    int callOfferDismissals = 0;
    QList<MeetingEventContext> startRequests;
    // Set by an accepted start() and emptied by runStart(); a test can check it to see whether a
    // request got past the guards.
    std::optional<PendingStart> pendingStart;

    QStringList& m_log;
};

} // namespace korvel::test
