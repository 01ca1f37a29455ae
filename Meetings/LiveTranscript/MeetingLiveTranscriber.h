#pragma once
// Transcribes both tracks of a meeting while it records, so the user sees what is said.
// One lane per track; a pump moves the captured chunks into the lanes every 0.2 s; results
// of both lanes go into one buffer whose changes are published at most every 0.3 s. Every
// operation runs on the transcriber's own worker; the update callback is called there too.
// A failure of the live transcript never touches the recording.

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptBuffer.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptStatus.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <QString>
#include <QStringList>

#include <array>
#include <future>
#include <memory>
#include <vector>

namespace korvel {

class MeetingLiveAudioQueue;
class MeetingLiveLane;
struct MeetingLiveAudioFeed;
struct SpeechResult;

class MeetingLiveTranscriber {
public:
    static constexpr Duration kPumpPeriod = std::chrono::milliseconds(200);
    static constexpr Duration kPublishDelay = std::chrono::milliseconds(300);
    static constexpr Duration kAssetRecheckPeriod = std::chrono::seconds(5);
    static constexpr int kMaximumContextualStrings = 100;

    // Every publication: a sequence rising by 1 from 1, the whole list, and the status.
    using Update = std::function<void(int sequence, std::vector<MeetingLiveLine> lines, MeetingLiveTranscriptStatus status)>;

    // Without a scheduler, waits are timed jobs of the transcriber's worker.
    MeetingLiveTranscriber(SpeechFramework& framework, Update update, Scheduler* scheduler = nullptr);
    // Stops and waits for the lanes to end.
    ~MeetingLiveTranscriber();
    MeetingLiveTranscriber(const MeetingLiveTranscriber&) = delete;
    MeetingLiveTranscriber& operator=(const MeetingLiveTranscriber&) = delete;

    // True once both lanes take audio. False at once when stopped or already prepared;
    // a failure has then been reported to the callback; a cancellation or a stop reports
    // nothing. Waits, re-checking every 5 s, while the language's speech data is missing.
    std::future<bool> prepare(QString localeIdentifier, QStringList terms, CancellationToken cancellation = {});
    // Binds the microphone and system queues to the lanes and starts pumping unless paused.
    void run(const MeetingLiveAudioFeed& feed);
    // Ignored unless `revision` is newer than the last one taken; may come before `run`.
    void setPaused(bool paused, int revision);
    // Ends the live run for good; safe to call more than once.
    std::future<void> stop();

    // Blocks until every operation posted so far has run (for tests).
    void waitUntilIdle() { m_worker->waitUntilIdle(); }
    // Buffers the lanes' full input queues refused, microphone then system (for tests).
    std::array<int, 2> droppedInputs();
    // Buffers waiting in the lanes' input queues, microphone then system (for tests).
    std::array<int, 2> pendingInputs();
    // Results taken into the buffer so far (for tests).
    int receivedResults();

private:
    struct Resolved {
        MeetingSpeechEngine::Resolution resolution;
        QStringList terms;
        CancellationToken cancellation;
    };

    void beginPreparing(const QString& localeIdentifier, Resolved request);
    void checkAssets(Resolved request);
    bool assetsInstalled(const MeetingSpeechEngine::Resolution& resolution);
    void startLanes(const Resolved& request);
    void finishPreparing(bool ready);
    void fail(const QString& message);
    void startPump();
    void drain();
    void receive(MeetingAudioTrack track, const SpeechResult& result);
    void resultsEnded();
    void setStatus(MeetingLiveTranscriptStatus status);
    void schedulePublish();
    void publish();
    void stopNow();
    std::array<int, 2> laneCounts(int (*count)(const MeetingLiveLane&));

    SpeechFramework& m_framework;
    Update m_update;
    Scheduler* m_scheduler;

    std::vector<std::unique_ptr<MeetingLiveLane>> m_lanes;
    std::array<std::shared_ptr<MeetingLiveAudioQueue>, 2> m_queues;
    MeetingLiveTranscriptBuffer m_buffer;
    MeetingLiveTranscriptStatus m_status = MeetingLiveTranscriptStatus::off();
    std::vector<MeetingLiveLine> m_publishedLines;
    MeetingLiveTranscriptStatus m_publishedStatus = MeetingLiveTranscriptStatus::off();
    int m_sequence = 0;
    int m_received = 0;
    bool m_isPaused = false;
    int m_pauseRevision = 0;
    bool m_isStopped = false;
    bool m_prepareStarted = false;
    std::shared_ptr<std::promise<bool>> m_pendingPrepare;
    bool m_publishPending = false;
    TimerHandle m_pump;
    TimerHandle m_publishTimer;
    TimerHandle m_assetTimer;

    // Last, so it goes first: jobs not yet run are dropped before the state they use.
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace korvel
