#pragma once
// The one meeting recording from its start to its stop: pause, marked moments and the live
// transcript. A stopped meeting goes to the analysis queue once the live transcript has let
// go of its decoders. Main thread only; every completion from the repository or the capture
// re-checks the state it depends on before it writes.

#include "Core/Clock.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
#include "Meetings/Store/MeetingRecordingControl.h"
#include "Meetings/Store/MeetingStoreServices.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class MeetingAnalysisQueue;
class MeetingRecordKeeper;

struct MeetingRecorderParts {
    MeetingRecordKeeper& records;
    // Where a stopped meeting is queued, and the models a started one will need; it hears
    // which meeting is being recorded.
    MeetingAnalysisQueue& processing;
    std::shared_ptr<MeetingCaptureControl> capture;
    const Clock& clock;
    Scheduler& scheduler;
    // Builds the live transcript on first use, on the capture; none (NoMeetingLiveTranscript)
    // when empty.
    std::function<std::unique_ptr<MeetingLiveTranscript>(std::shared_ptr<MeetingCaptureControl>,
                                                         MeetingLiveTranscript::Publish)>
        makeLive;
    // Names the vocabulary has learned for these attendees; none when empty.
    std::function<QStringList(const QStringList& attendees)> vocabularyNames;
    // Opens a meeting link as LinkOpener::open() does. None: no link opens.
    std::function<bool(const QUrl&, std::function<void(LinkFailure)>)> openLink;
};

class MeetingRecorder final : public MeetingRecordingControl {
    Q_OBJECT
public:
    static constexpr double kMarkWindow = 2;           // seconds of recording time
    static constexpr double kMarkShownFor = 2.5;       // seconds
    static constexpr double kObservationPeriod = 1;    // seconds between capture samples

    explicit MeetingRecorder(MeetingRecorderParts parts, QObject* parent = nullptr);
    ~MeetingRecorder() override;

    std::optional<QUuid> activeMeetingID() const override { return m_activeMeetingID; }
    double elapsed() const override { return m_elapsed; }
    bool isStarting() const override { return m_isStarting; }
    bool isStopping() const override { return m_isStopping; }
    bool isPaused() const override { return m_isPaused; }
    bool isChangingPause() const override { return m_isChangingPause; }
    const std::optional<MeetingBookmark>& markedMoment() const override { return m_markedMoment; }
    std::optional<QString> errorMessage() const override;
    void setErrorMessage(const std::optional<QString>& message) override;

    void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) override;
    void start(const MeetingEventContext& event) { start(event, {}); }
    void togglePause() override;
    void stop(const std::optional<MeetingAutoStopCountdown>& automatically) override;
    void stop() { stop(std::nullopt); }
    void markMoment() override;
    // "The meeting link couldn’t be opened." when it does not open.
    void join(const QUrl& url, std::function<void(LinkFailure)> failed = {}) override;

    MeetingLiveTranscriptFeed* liveTranscriptFeed() override { return &m_liveTranscriptFeed; }

    // A start, a recording or a stop is under way.
    bool isBusy() const { return m_isStarting || m_isStopping || isRecording(); }
    // Quitting: lets a start finish, stops and saves the recording, ends the live transcript,
    // then calls `done`.
    void stopForQuit(std::function<void()> done);

signals:
    void busyMayHaveChanged();

private:
    using Task = MeetingStoreTask;
    using TaskHandle = MeetingStoreTaskHandle;

    void setActiveMeetingID(const std::optional<QUuid>& id);
    void setElapsed(double elapsed);
    void setIsStarting(bool value);
    void setIsStopping(bool value);
    void setIsPaused(bool value);
    void setIsChangingPause(bool value);
    void setMarkedMoment(const std::optional<MeetingBookmark>& moment);
    MeetingLiveTranscript& live();

    void runStart(const TaskHandle& task, MeetingRecord record, MeetingStartCheck whileEligible);
    void failStart(const TaskHandle& task, const QUuid& id, bool saved, std::exception_ptr error);
    void startSucceeded(const TaskHandle& task, MeetingRecord record);
    void observeRecording(const QUuid& id);
    void observationPass(const TaskHandle& task, const QUuid& id);
    // Writes the tracks' start offsets once the capture knows them, so a recording cut off
    // with the process plays in step when it is recovered.
    void saveTrackOffsets(const QUuid& id, const MeetingAudioCaptureStatus& status);
    void finishStop(const TaskHandle& task, const QUuid& id, const std::optional<MeetingAutoStopCountdown>& countdown,
                    Outcome<MeetingCapturedAudio> outcome);
    void trimmed(const MeetingCapturedAudio& audio, double cutoff, std::function<void(MeetingCapturedAudio)> done);
    void endStop(const TaskHandle& task, const QUuid& id, bool queue);

    MeetingRecordKeeper& m_records;
    MeetingAnalysisQueue& m_processing;
    std::shared_ptr<MeetingCaptureControl> m_capture;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::function<std::unique_ptr<MeetingLiveTranscript>(std::shared_ptr<MeetingCaptureControl>,
                                                         MeetingLiveTranscript::Publish)>
        m_makeLive;
    std::function<QStringList(const QStringList&)> m_vocabularyNames;
    std::function<bool(const QUrl&, std::function<void(LinkFailure)>)> m_openLink;

    // Published.
    std::optional<QUuid> m_activeMeetingID;
    double m_elapsed = 0;
    bool m_isStarting = false;
    bool m_isStopping = false;
    bool m_isPaused = false;
    bool m_isChangingPause = false;
    MeetingLiveTranscriptFeed m_liveTranscriptFeed;
    std::optional<MeetingBookmark> m_markedMoment;

    TaskHandle m_startTask;
    TaskHandle m_recordingTask;
    TaskHandle m_stopTask;
    TaskHandle m_pauseTask;
    qint64 m_recordingControlRevision = 0;
    TaskHandle m_markTask;
    TaskHandle m_markedMomentTask;
    std::unique_ptr<MeetingLiveTranscript> m_live;
};

} // namespace korvel
