#pragma once
// Runs the live transcript of the meeting being recorded. Each start of a transcriber with a
// feed of its own is one live run, numbered by `session`; runs begin and end as the
// recording and the "meetingLiveTranscriptEnabled" setting require. Updates of a retired
// run, or numbered not above the last one taken, never reach `publish`. Teardown runs as a
// chain of cleanups, each after the one before, and a new run attaches its feed only after
// the last cleanup: at most one feed is attached to the capture at any time. Main thread.

#include "Core/Cancellation.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriber.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscript.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <optional>

namespace korvel {

class MeetingCaptureControl;
class UserDefaults;
struct MeetingLiveAudioFeed;

// One live run's transcriber as the controller drives it. Completions run on the main thread.
class MeetingLiveTranscription {
public:
    virtual ~MeetingLiveTranscription() = default;
    // Ignored unless `revision` is newer than the last one taken.
    virtual void setPaused(bool paused, int revision) = 0;
    // `done(true)` once both tracks take audio; false after a failure it reported, a stop or
    // a cancellation.
    virtual void prepare(const QString& localeIdentifier, const QStringList& terms, CancellationToken cancellation,
                         std::function<void(bool)> done) = 0;
    virtual void run(std::shared_ptr<MeetingLiveAudioFeed> feed) = 0;
    // `done` once the transcriber has stopped for good.
    virtual void stop(std::function<void()> done) = 0;
};

// MeetingLiveTranscriber behind that interface; waits for its answers on a thread of its own.
class MeetingLiveTranscriberRun final : public MeetingLiveTranscription {
public:
    MeetingLiveTranscriberRun(std::shared_ptr<SpeechFramework> framework, MeetingLiveTranscriber::Update update);
    void setPaused(bool paused, int revision) override;
    void prepare(const QString& localeIdentifier, const QStringList& terms, CancellationToken cancellation,
                 std::function<void(bool)> done) override;
    void run(std::shared_ptr<MeetingLiveAudioFeed> feed) override;
    void stop(std::function<void()> done) override;

private:
    std::shared_ptr<SpeechFramework> m_framework;
    QObject m_context;
    SerialWorker m_waiter{QStringLiteral("app.korvel.live-transcript-waits")};
    MeetingLiveTranscriber m_transcriber; // after the waiter: its stop ends any wait first
};

class MeetingLiveTranscriptController final : public QObject, public MeetingLiveTranscript {
    Q_OBJECT
public:
    static constexpr int kFeedSlots = 48;
    // A new live run's transcriber, reporting to `update` from any thread.
    using MakeTranscription = std::function<std::shared_ptr<MeetingLiveTranscription>(MeetingLiveTranscriber::Update)>;

    // Attaches each run's feed to `capture`, whose answers come back to the main thread.
    MeetingLiveTranscriptController(UserDefaults& defaults, std::shared_ptr<MeetingCaptureControl> capture,
                                    MakeTranscription makeTranscription, Publish publish, QObject* parent = nullptr);

    // Follows a new recording, ending any live run still running.
    void start(const QString& localeIdentifier, const QStringList& terms) override;
    void setPaused(bool paused) override;
    // Stops following; publishes ([], off) unless that is what was last published.
    void stop() override;
    void whenCleanedUp(std::function<void()> done) override;

    // The setting; true when absent or not a Boolean.
    static bool isEnabled(const UserDefaults& defaults);
    static QString enabledKey();

private:
    // A lasting step: its cancellation and whoever waits for its end.
    struct Task {
        CancellationSource cancellation;
        bool ended = false;
        std::vector<std::function<void()>> waiters;
    };
    using TaskHandle = std::shared_ptr<Task>;
    static void finish(const TaskHandle& task);
    static void whenEnded(const TaskHandle& task, std::function<void()> done);

    void settingChanged();
    void begin();
    void end();
    void release();
    void receive(int session, int sequence, const std::vector<MeetingLiveLine>& lines,
                 const MeetingLiveTranscriptStatus& status);
    // Hands the pair to `publish` unless it equals the pair last handed over.
    void publishIfChanged(const QList<MeetingLiveLine>& lines, const MeetingLiveTranscriptStatus& status);

    UserDefaults& m_defaults;
    std::shared_ptr<MeetingCaptureControl> m_capture;
    // Where the capture's answers arrive; kept by the steps that wait on them, which may end
    // after the controller.
    std::shared_ptr<QObject> m_captureContext = std::make_shared<QObject>();
    MakeTranscription m_makeTranscription;
    Publish m_publish;
    QList<MeetingLiveLine> m_publishedLines;
    MeetingLiveTranscriptStatus m_publishedStatus = MeetingLiveTranscriptStatus::off();
    std::optional<QString> m_localeIdentifier;
    bool m_isEnabled = true;
    bool m_isPaused = false;
    int m_pauseRevision = 0;
    int m_session = 0;
    int m_latestSequence = 0;
    std::shared_ptr<MeetingLiveTranscription> m_transcription;
    std::shared_ptr<MeetingLiveAudioFeed> m_feed;
    TaskHandle m_startTask;
    TaskHandle m_cleanup;
    QMetaObject::Connection m_defaultsObserver;
    QStringList m_terms;
};

} // namespace korvel
