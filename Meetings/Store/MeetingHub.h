#pragma once
// The meetings hub: the library of recorded meetings, the one active recording from its
// start to its stop, the automatic stop, call offers and marked moments, the processing
// queue, the speaker-model download, the user's edits, playback, reminders made from action
// items, deletion and export. Everything runs
// on the main thread; lasting work keeps its task in a field, and every completion from
// the repository or the capture re-checks the state it depends on before it writes.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/CallDetection/MeetingAutoStopMonitor.h"
#include "Meetings/Model/MeetingNoteTemplate.h"
#include "Meetings/Model/MeetingSpeakerModelState.h"
#include "Meetings/Repository/MeetingRepository.h"
#include "Meetings/Store/MeetingStore.h"
#include "Meetings/Store/MeetingHubList.h"
#include "Meetings/Store/MeetingHubProcessing.h"
#include "Meetings/Store/MeetingHubRecording.h"
#include "Meetings/Store/MeetingActionReminders.h"
#include "Meetings/Store/MeetingPlayer.h"
#include "Meetings/Store/MeetingRecordEditing.h"
#include "Meetings/Store/MeetingStoreFeeds.h"
#include "Meetings/Store/MeetingStoreTask.h"
#include "Meetings/Store/MeetingStoreServices.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace korvel {

// The library folder: `defaultMeetingLibraryDirectory()`, with "Korvel Sandbox" in place
// of "Korvel" for the sandbox desktop file name "app.korvel.sandbox".
QString meetingStoreLibraryDirectory(const QString& desktopFileName);

class AudioPlaybackOutput;
class RemindersStore;
class UserDefaults;

struct MeetingStoreParts {
    std::unique_ptr<MeetingCaptureControl> capture;
    std::unique_ptr<MeetingAnalysisService> analyzer; // none: nothing is ever ready

    QString directory; // the library folder
    MeetingRepository::TrashItem trashItem = {}; // the desktop Trash when empty
    const Clock& clock;
    Scheduler& scheduler;
    // Builds the live transcript on first use; none (NoMeetingLiveTranscript) when empty.
    std::function<std::unique_ptr<MeetingLiveTranscript>(MeetingCaptureControl&, MeetingLiveTranscript::Publish)>
        makeLive = {};
    // Names the vocabulary has learned for these attendees; none when empty.
    std::function<QStringList(const QStringList& attendees)> vocabularyNames = {};
    // Opens a meeting link through the shell's opener; false when it refused or failed.
    std::function<bool(const QUrl&)> openLink = {};
    // The user's account name for speaker naming; the passwd full name when empty.
    std::function<QString()> accountName = {};
    // The locale of "auto"; QLocale::system().name() when empty.
    std::function<QString()> systemLocale = {};
    // The standard user defaults, home of the learned vocabulary; none: nothing is learned.
    UserDefaults* defaults = nullptr;
    // Keeps linked reminders in step with their action items; none: never connected.
    RemindersStore* reminders = nullptr;
    // Where meeting playback sounds; none: nothing can be played.
    std::shared_ptr<AudioPlaybackOutput> playbackOutput = {};
};

class MeetingHub final : public MeetingStore, private MeetingRecordEditing {
    Q_OBJECT
public:
    using EligibilityCheck = std::function<void(std::function<void(bool)> reply)>;
    using OngoingCallEvent = MeetingRecordingControl::OngoingCallEvent;
    using OngoingCallEventHook = MeetingRecordingControl::OngoingCallEventHook;
    using EventEndHook = MeetingRecordingControl::EventEndHook;

    static constexpr double kMarkWindow = 2;           // seconds of recording time
    static constexpr double kMarkShownFor = 2.5;       // seconds
    static constexpr double kObservationPeriod = 1;    // seconds between capture samples
    static constexpr double kCallOfferRecheck = 5;     // seconds
    static constexpr double kEventEndThrottle = 120;   // seconds between event-end lookups
    static constexpr int kSpeakerNameLength = 80;     // characters
    static constexpr int kTopicLength = 60;           // characters
    static constexpr int kMaximumTopics = 12;
    static MeetingAutoStopMonitor::Timing autoStopTimingDefault() { return {15, 180, 300, 60, 2, 0.008f}; }

    explicit MeetingHub(MeetingStoreParts parts, QObject* parent = nullptr);
    ~MeetingHub() override;

    // MeetingStore
    MeetingHubRecording& recording() override { return *m_recording; }
    MeetingHubList& list() override { return *m_list; }
    MeetingHubProcessing& processing() override { return *m_processing; }

    // The parts' state and operations.
    const QList<MeetingRecord>& records() const { return m_records; }
    std::optional<QUuid> activeMeetingID() const { return m_activeMeetingID; }
    double elapsed() const { return m_elapsed; }
    bool isStarting() const { return m_isStarting; }
    bool isStopping() const { return m_isStopping; }
    bool isPaused() const { return m_isPaused; }
    std::optional<MeetingDetectedCall> callOffer() const { return m_callOffer; }
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const { return m_autoStopCountdown; }
    void dismissCallOffer();
    void configure(const QString& language);

    // Published state.
    bool isLoading() const { return m_isLoading; }
    bool isChangingPause() const { return m_isChangingPause; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);
    const MeetingSpeakerModelState& speakerModelState() const { return m_speakerModelState; }
    const std::optional<QString>& summaryUnavailableReason() const { return m_summaryUnavailableReason; }
    const std::optional<MeetingDetectedCall>& detectedCall() const { return m_detectedCall; }
    const std::optional<MeetingBookmark>& markedMoment() const { return m_markedMoment; }
    const std::optional<QUuid>& analyzingMeetingID() const { return m_analyzingMeetingID; }
    // One line about the running analysis step; empty when none runs.
    const QString& stageText() const { return m_stageText; }
    QString modelDownloadText() const { return m_modelDownloadText; }
    // The download's fraction from 0 to 1; nullopt while it cannot be measured.
    std::optional<double> modelDownloadProgress() const { return m_modelDownloadProgress; }
    bool offersToRecordCalls() const { return m_offersToRecordCalls; }
    bool stopsWhenCallEnds() const { return m_stopsWhenCallEnds; }
    void setOffersToRecordCalls(bool offers);
    void setStopsWhenCallEnds(bool stops);
    MeetingLiveTranscriptFeed& liveTranscriptFeed() { return m_liveTranscriptFeed; }
    QString localeIdentifier() const { return m_localeIdentifier; }
    const QList<QUuid>& pendingAnalysis() const { return m_pendingAnalysis; }
    qint64 revision() const { return m_revision; }
    bool isQuitting() const { return m_isQuitting; }
    const QSet<QUuid>& deletingIDs() const { return m_deletingIDs; }
    MeetingRepository& repository() { return m_repository; }

    bool wantsCallDetection() const { return m_offersToRecordCalls || isRecording(); }
    bool isBusyForUpdate() const override;

    // Hooks the application installs after construction.
    void setOngoingCallEvent(OngoingCallEventHook hook) { m_ongoingCallEvent = std::move(hook); }
    void setEventEndDate(EventEndHook hook) { m_eventEndDate = std::move(hook); }
    void setScheduledStartPending(std::function<bool()> hook) { m_scheduledStartPending = std::move(hook); }

    QList<MeetingRecord> records(const MeetingEventContext& event, const QList<MeetingEventContext>& calendarEvents) const
    {
        return m_list->records(event, calendarEvents);
    }
    bool isRecording() const { return m_activeMeetingID.has_value(); }
    bool canStartRecording() const { return m_recording->canStartRecording(); }
    void setCanStartRecording(std::function<bool()> check) { m_recording->setCanStartRecording(std::move(check)); }
    // Opens a meeting link; "The meeting link couldn’t be opened." when it does not open.
    Q_INVOKABLE void join(const QUrl& url);
    // The user's own names in a meeting: the event's current user, then the account name.
    QStringList selfNames(const MeetingRecord& record) const;

    void start(const MeetingEventContext& event, MeetingStartCheck whileEligible);
    void start(const MeetingEventContext& event) { start(event, {}); }
    Q_INVOKABLE void togglePause();
    void stop(const std::optional<MeetingAutoStopCountdown>& automatically);
    Q_INVOKABLE void stop() { stop(std::nullopt); }
    Q_INVOKABLE void keepRecording();
    // Stops everything and calls `done` once every write has reached the disk.
    void prepareToQuit(std::function<void()> done) override;

    void updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone);
    void refreshCallOffer();
    Q_INVOKABLE void recordDetectedCall();
    Q_INVOKABLE void markMoment();

    // Queues a meeting without notes for processing; one meeting runs at a time, oldest first.
    void process(const QUuid& id);
    // Takes the meeting out of the queue, or stops its running analysis.
    void cancelProcessing(const QUuid& id);
    // Installs the speech data and speaker model for the analysis language, then queues the
    // meetings that waited for them. One download at a time.
    Q_INVOKABLE void downloadSpeakerModel();

    // Whether the record's notes can be written again now.
    bool canRegenerateNotes(const MeetingRecord& record) const;
    // Sets the notes aside and queues the meeting for new ones, in `noteTemplate` when given.
    void regenerateNotes(const QUuid& meetingID, const std::optional<MeetingNoteTemplate>& noteTemplate);
    // Marks the meeting's notes as current.
    void keepEarlierNotes(const QUuid& meetingID);
    // Asks the language model for topic suggestions of a ready meeting that has none yet.
    void suggestTopicsIfNeeded(const QUuid& meetingID);

    void renameSpeaker(const QUuid& meetingID, const QString& speakerID, const QString& name);
    // Replaces a misheard word in the whole meeting; `remember` teaches it to the vocabulary.
    void correctSpelling(const QUuid& meetingID, const QString& heard, const QString& term, bool remember);
    // Every topic of the library, once each, in code-point order.
    QStringList categories() const;
    void setCategories(const QUuid& meetingID, const QStringList& categories);

    MeetingPlayer& playback() override { return *m_player; }

    MeetingActionReminders& actions() override { return *m_actions; }

    // Deletion and export.
    bool canDelete(const MeetingRecord& meeting) const;
    bool canDeleteRecording(const MeetingRecord& meeting) const;
    void deleteMeeting(const MeetingRecord& meeting);
    void deleteRecording(const MeetingRecord& meeting);
    void exportNotes(const MeetingRecord& meeting, const QString& path);

signals:
    void offersToRecordCallsChanged();
    void analyzingMeetingIDChanged();
    void stageTextChanged();

private:
    using Task = MeetingStoreTask;
    using TaskHandle = MeetingStoreTaskHandle;
    static TaskHandle newTask() { return std::make_shared<Task>(); }
    static void finish(TaskHandle& field, const TaskHandle& task) { finishMeetingStoreTask(field, task); }
    static void cancel(TaskHandle& field) { cancelMeetingStoreTask(field); }
    static void whenEnded(const TaskHandle& task, std::function<void()> done)
    {
        whenMeetingStoreTaskEnded(task, std::move(done));
    }
    static void whenAllEnded(QList<TaskHandle> tasks, std::function<void()> done)
    {
        whenMeetingStoreTasksEnded(std::move(tasks), std::move(done));
    }

    template <typename T, typename Owner>
    bool set(T& field, const T& value, QObject& owner, void (Owner::*changed)()); // true when it changed
    void setActiveMeetingID(const std::optional<QUuid>& id);
    void setElapsed(double elapsed);
    void setIsStarting(bool value);
    void setIsStopping(bool value);
    void setIsPaused(bool value);
    void setIsChangingPause(bool value);
    void setIsLoading(bool value);
    void setCallOffer(const std::optional<MeetingDetectedCall>& offer);
    void setAutoStopCountdown(const std::optional<MeetingAutoStopCountdown>& countdown);
    void setMarkedMoment(const std::optional<MeetingBookmark>& moment);
    void setSpeakerModelState(const MeetingSpeakerModelState& state);
    void recordsDidChange();
    void busyMayHaveChanged();
    void wantsCallDetectionMayHaveChanged();
    void callOfferInputsChanged();

    MeetingRecord* record(const QUuid& id);
    void persist(const MeetingRecord& record);
    void loadLibrary();
    void libraryLoaded(Outcome<MeetingRepository::LoadResult> outcome);
    void refreshAvailability(std::function<void()> done);
    void applyAvailability(const MeetingAnalysisAvailability& availability);
    MeetingLiveTranscript& live();

    void runStart(const TaskHandle& task, MeetingRecord record, EligibilityCheck whileEligible);
    void failStart(const TaskHandle& task, const QUuid& id, bool saved, std::exception_ptr error);
    void startSucceeded(const TaskHandle& task, MeetingRecord record);
    void observeRecording(const QUuid& id);
    void observationPass(const TaskHandle& task, const QUuid& id);
    void finishStop(const TaskHandle& task, const QUuid& id, const std::optional<MeetingAutoStopCountdown>& countdown,
                    Outcome<MeetingCapturedAudio> outcome);
    void trimmed(const MeetingCapturedAudio& audio, double cutoff, std::function<void(MeetingCapturedAudio)> done);
    void endStop(const TaskHandle& task, const QUuid& id, bool queue);

    bool autoStopIfNeeded(const QUuid& id, const MeetingAudioCaptureStatus& status);
    void resetAutoStop();
    void refreshEventEnd(const QUuid& id, ReferenceDate now);
    void scheduleCallOfferRecheck(const TaskHandle& task);

    // Changes the record in place and saves it, unless it is being deleted or is gone.
    void updateRecord(const QUuid& id, const std::function<void(MeetingRecord&)>& change);
    void setAnalyzingMeetingID(const std::optional<QUuid>& id);
    void setStageText(const QString& text);
    void setModelDownload(const QString& text, const std::optional<double>& progress);

    // One analysis task: what it was given when it began.
    struct AnalysisRun {
        TaskHandle task;
        QUuid id;
        MeetingRecord record; // as it was when the run began; it decides the kind of run
        QString localeIdentifier;
        QList<std::pair<QString, QString>> corrections; // spelling fixes (heard, term) made meanwhile
        bool wroteNotes = false;
    };
    void processNext();
    // Queues every meeting that waited for the speech or speaker model.
    void processWaitingForModels();
    void runAnalysis(const std::shared_ptr<AnalysisRun>& run);
    void runFullAnalysis(const std::shared_ptr<AnalysisRun>& run);
    MeetingAnalysisService::Progress analysisProgressHandler(const std::shared_ptr<AnalysisRun>& run);
    void analysisProgress(const MeetingAnalysisProgress& progress, const QUuid& id);
    void analysisFinished(const std::shared_ptr<AnalysisRun>& run, Outcome<MeetingAnalysisResult> outcome);
    void writeAnalysisResult(AnalysisRun& run, MeetingAnalysisResult result);
    void analysisFailed(const AnalysisRun& run, std::exception_ptr error);
    void endAnalysis(const std::shared_ptr<AnalysisRun>& run);
    // Puts notes set aside for a regeneration back into a record that will not get new ones.
    void restoreReplacedSummary(const QUuid& id);
    MeetingVocabulary loadVocabulary() const;

    // MeetingRecordEditing, for the action items.
    QList<MeetingRecord>& editedRecords() override { return m_records; }
    bool isDeleting(const QUuid& meetingID) const override { return m_deletingIDs.contains(meetingID); }
    bool isQuittingEdits() const override { return m_isQuitting; }
    void saveEditedRecord(const MeetingRecord& record) override;
    void showEditError(const QString& message) override { setErrorMessage(message); }

    // Deletion: the body both deletions share.
    void remove(const MeetingRecord& meeting, bool keepingNotes);
    void removed(const QUuid& id, const TaskHandle& task);

    // Published.
    QList<MeetingRecord> m_records;
    std::optional<QUuid> m_activeMeetingID;
    std::optional<QUuid> m_analyzingMeetingID;
    std::optional<QUuid> m_suggestingTopicsID;
    double m_elapsed = 0;
    bool m_isStarting = false;
    bool m_isStopping = false;
    bool m_isPaused = false;
    bool m_isChangingPause = false;
    bool m_isLoading = true;
    QString m_stageText;
    std::optional<QString> m_errorMessage;
    MeetingSpeakerModelState m_speakerModelState; // checking
    QString m_modelDownloadText;
    std::optional<double> m_modelDownloadProgress;
    std::optional<QString> m_summaryUnavailableReason;
    MeetingLiveTranscriptFeed m_liveTranscriptFeed;
    std::optional<MeetingDetectedCall> m_detectedCall;
    std::optional<MeetingDetectedCall> m_callOffer;
    std::optional<MeetingAutoStopCountdown> m_autoStopCountdown;
    std::optional<MeetingBookmark> m_markedMoment;
    bool m_offersToRecordCalls = true;
    bool m_stopsWhenCallEnds = true;

    // Hooks.
    OngoingCallEventHook m_ongoingCallEvent = [](auto reply) { reply(std::nullopt); };
    EventEndHook m_eventEndDate = [](const MeetingEventContext&, auto reply) { reply(std::nullopt); };
    std::function<bool()> m_scheduledStartPending = [] { return false; };

    MeetingAutoStopMonitor::Timing m_autoStopTiming = autoStopTimingDefault();
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::unique_ptr<MeetingCaptureControl> m_capture;
    std::unique_ptr<MeetingAnalysisService> m_analyzer;
    UserDefaults* m_defaults = nullptr;
    std::function<std::unique_ptr<MeetingLiveTranscript>(MeetingCaptureControl&, MeetingLiveTranscript::Publish)>
        m_makeLive;
    std::function<QStringList(const QStringList&)> m_vocabularyNames;
    std::function<bool(const QUrl&)> m_openLink;
    std::function<QString()> m_accountName;
    std::function<QString()> m_systemLocale;
    QString m_localeIdentifier;

    TaskHandle m_recordingTask;
    TaskHandle m_analysisTask;
    TaskHandle m_modelTask;
    TaskHandle m_startTask;
    QList<QUuid> m_pendingAnalysis;
    std::shared_ptr<AnalysisRun> m_analysisRun;
    std::map<QUuid, MeetingSummary> m_replacedSummaries;
    qint64 m_revision = 0;
    QSet<QUuid> m_deletingIDs;
    std::map<QUuid, TaskHandle> m_saveTasks;
    TaskHandle m_stopTask;
    TaskHandle m_pauseTask;
    qint64 m_recordingControlRevision = 0;
    bool m_isQuitting = false;
    std::map<QUuid, TaskHandle> m_deletionTasks;
    bool m_callHoldsMicrophone = false;
    QSet<double> m_handledCalls; // start dates, in reference seconds
    TaskHandle m_callStartTask;
    TaskHandle m_callOfferTask;
    bool m_callOfferRefreshQueued = false;
    MeetingAutoStopMonitor m_autoStop{m_autoStopTiming};
    std::optional<ReferenceDate> m_activeEventEnd;
    std::optional<ReferenceDate> m_eventEndCheckedAt; // none: the distant past
    TaskHandle m_eventEndTask;
    TaskHandle m_markTask;
    TaskHandle m_markedMomentTask;
    std::unique_ptr<MeetingLiveTranscript> m_live;
    bool m_wasBusyForUpdate = false;
    bool m_wantedCallDetection = true;

    std::unique_ptr<MeetingHubRecording> m_recording;
    std::unique_ptr<MeetingHubList> m_list;
    std::unique_ptr<MeetingHubProcessing> m_processing;
    std::unique_ptr<MeetingPlayer> m_player;
    std::unique_ptr<MeetingActionReminders> m_actions;

    SerialWorker m_fileWorker{QStringLiteral("meeting-store-files")}; // trims and clean-ups
    MeetingRepository m_repository; // last: its queued saves finish before the store's parts go
};

template <typename T, typename Owner>
bool MeetingHub::set(T& field, const T& value, QObject& owner, void (Owner::*changed)())
{
    if (field == value)
        return false;
    field = value;
    (static_cast<Owner&>(owner).*changed)();
    return true;
}

} // namespace korvel
