#pragma once
// The sensor of call detection: reports, whenever the answer changes, which other
// processes are recording from an input device. Runs on its own serial queue
// ("app.korvel.meeting-call-detection"), woken by the sound server's stream events; only
// while those cannot be heard (no server yet, or it went away) a 3 s poll asks instead.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Platform/AudioCapture/AudioInputClients.h"
#include "Platform/RunningApplications.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

inline const QString kMeetingCallDetectionQueueName = QStringLiteral("app.korvel.meeting-call-detection");
inline constexpr Duration kMeetingAudioProcessPollInterval = std::chrono::seconds(3);

class MeetingAudioProcessMonitor {
public:
    struct Client {
        std::int32_t pid = 0;            // the recording process
        std::int32_t responsiblePID = 0; // the process that stands for its application
        // The identity of the recording stream's application: its Flatpak id, else its
        // application id, else its executable's name.
        std::optional<QString> bundleIdentifier;
        // The application of `responsiblePID`, when it could be read.
        std::optional<RunningApplication> application;

        friend bool operator==(const Client&, const Client&) = default;
    };
    using ChangeHandler = std::function<void(const std::vector<Client>&)>;

    // `clients` and `applications` must outlive the monitor. `pollScheduler` times the poll
    // (its actions may run on any thread; the queue's own timers when null). Processes of
    // `ownPID` and those it is responsible for are never reported.
    MeetingAudioProcessMonitor(AudioInputClients& clients, RunningApplications& applications,
                               Scheduler* pollScheduler = nullptr, std::int32_t ownPID = currentProcess());
    // Stops and waits for the queue.
    ~MeetingAudioProcessMonitor();
    MeetingAudioProcessMonitor(const MeetingAudioProcessMonitor&) = delete;
    MeetingAudioProcessMonitor& operator=(const MeetingAudioProcessMonitor&) = delete;

    // Set before the first start(); called on the queue with the complete current list.
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    // Both return at once and do their work on the queue; repeating one does nothing.
    // Each forgets the last report, so the first refresh after a start always reports.
    void start();
    void stop();
    // Blocks until the work posted so far has run.
    void waitUntilIdle() { m_queue.waitUntilIdle(); }

    static std::int32_t currentProcess();

private:
    void startOnQueue();
    void stopOnQueue();
    void refresh();
    // Watches the server when it can, else keeps the poll going.
    void followServer();
    struct Process {
        std::int32_t responsiblePID = 0;
        QString sandboxAppId;
        std::optional<RunningApplication> application;
    };
    const Process& process(std::int32_t pid, std::map<std::int32_t, Process>& seen);

    AudioInputClients& m_clients;
    RunningApplications& m_applications;
    Scheduler* m_pollScheduler;
    const std::int32_t m_ownPID;
    ChangeHandler m_onChange;
    // Everything below lives on the queue.
    std::function<void()> m_wake;
    bool m_isRunning = false;
    std::unique_ptr<AudioInputClientWatch> m_watch;
    TimerHandle m_poll;
    std::optional<std::vector<Client>> m_lastClients;
    // What /proc says of a process does not change while it runs; kept for the processes
    // of the last refresh.
    std::map<std::int32_t, Process> m_processes;
    SerialWorker m_queue{kMeetingCallDetectionQueueName}; // last, so it stops first
};

} // namespace korvel
