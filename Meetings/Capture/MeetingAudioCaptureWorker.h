#pragma once
// One recording of the two meeting tracks: the default input into "microphone.caf" and the
// monitor of the default output (everything the computer plays) into "system.caf". Every
// operation runs on the serial queue "app.korvel.meeting-audio" and hands its outcome to
// the caller's thread; the drain ticker writes the rings out every 20 ms on the same queue.
// While recording, device changes, stalled or broken streams and the system going to sleep
// are handled on that queue too: a source is rebuilt on its own and retried every second
// until it runs again, and sleep interrupts the recording after writing out what arrived.
// A logind "delay" lock keeps the system from sleeping or shutting down before that. The
// capture itself standing still (the process stopped) rebuilds nothing: the streams hand
// over what the server held meanwhile, stamped with when it was recorded.

#include "Core/Outcome.h"
#include "Core/SerialWorker.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Capture/MeetingCapturedAudio.h"
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Platform/HostClock/HostClock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace korvel {

class AudioCaptureSystem;
class SystemSleep;

// "This computer went to sleep. Your recording was saved up to that point."
QString meetingCaptureSleepMessage();

class MeetingAudioCaptureWorker {
public:
    template <typename T>
    using Completion = std::function<void(Outcome<T>)>;

    // `audio`, `sleep` and `clock` must outlive the worker.
    MeetingAudioCaptureWorker(AudioCaptureSystem& audio, SystemSleep& sleep,
                              const HostClock& clock = SystemHostClock::shared());
    // Stops the sources and closes the tracks (the files stay), waiting for the queue.
    ~MeetingAudioCaptureWorker();
    MeetingAudioCaptureWorker(const MeetingAudioCaptureWorker&) = delete;
    MeetingAudioCaptureWorker& operator=(const MeetingAudioCaptureWorker&) = delete;

    // Each completion runs on `context`'s thread and is dropped when `context` is gone.
    // Creates `directory` when missing and starts both sources; on failure nothing it made
    // is left behind.
    void start(const QString& directory, QObject* context, Completion<void> completion);
    // Pausing a paused recording or resuming a running one changes nothing.
    void pause(QObject* context, Completion<void> completion);
    void resume(QObject* context, Completion<void> completion);
    // Stops both sources, writes out everything they delivered and closes the files.
    void stop(QObject* context, Completion<MeetingCapturedAudio> completion);
    // Stops and deletes every file this recording created; never fails.
    void cancel(QObject* context, Completion<void> completion);
    void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion);
    // Points both writers at the feed's queues while recording; false otherwise.
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context, Completion<bool> completion);
    // Detaches the feed's queues where they are still the writers' own (by identity).
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context, Completion<void> completion);

    // For a process that ends at once: on every worker's own queue, after the write it may be
    // making, stops the sources, writes out what they delivered and closes the track files,
    // which stay. Needs no other thread, the main thread included. Waits until `deadline`;
    // false when a queue had not finished by then. The recordings end; their workers do
    // nothing more with their files.
    static bool closeAllTracksBeforeExit(std::chrono::steady_clock::time_point deadline);

    // Runs one drain with its checks now, as the 20 ms ticker does (for tests).
    void drainNow(QObject* context, Completion<void> completion);
    // Runs before every write to either file of the recordings started afterwards, on the
    // queue (for tests: a slow or stalled disk).
    void setBeforeFileWrite(std::function<void()> hook);

private:
    class Recorder;
    SerialWorker m_queue;
    std::shared_ptr<Recorder> m_recorder; // touched only on m_queue
};

} // namespace korvel
