#pragma once
// The meeting recorder as the rest of the application sees it: one recording at a time,
// made by a MeetingAudioCaptureWorker created for it and dropped afterwards. Call every
// operation on one thread (the main thread); each completion comes back to it, and is
// dropped when `context` is gone. A generation token makes a start that `cancel()`
// overtook give up cleanly, and a late completion never changes a newer recording's state.

#include "Core/Outcome.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Capture/MeetingCaptureControl.h"
#include "Meetings/Capture/MeetingCapturedAudio.h"
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Platform/HostClock/HostClock.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace korvel {

class AudioCaptureSystem;
class MeetingAudioCaptureWorker;
class SystemSleep;

class MeetingAudioCapture final : public MeetingCaptureControl {
public:
    enum class State { idle, starting, recording, stopping };

    // `audio`, `sleep` and `clock` must outlive the capture.
    MeetingAudioCapture(AudioCaptureSystem& audio, SystemSleep& sleep,
                        const HostClock& clock = SystemHostClock::shared());
    // Stops a recording still running; its files stay.
    ~MeetingAudioCapture() override;
    MeetingAudioCapture(const MeetingAudioCapture&) = delete;
    MeetingAudioCapture& operator=(const MeetingAudioCapture&) = delete;

    State state() const { return m_state; }

    // Succeeds once both sources record into "microphone.caf" and "system.caf" in
    // `directory` (created when missing). On failure nothing it made remains and the
    // capture is idle again; overtaken by cancel() it fails with Cancelled.
    void start(const QString& directory, QObject* context, Completion<void> completion) override;
    // notRecording unless recording.
    void pause(QObject* context, Completion<void> completion) override;
    void resume(QObject* context, Completion<void> completion) override;
    // The two files with the duration, offsets and warnings; noAudio (files deleted) when
    // neither track received a sample.
    void stop(QObject* context, Completion<MeetingCapturedAudio> completion) override;
    // Ends a recording or a start under way and deletes its files; never fails.
    void cancel(QObject* context, Completion<void> completion) override;
    // All zero without a recording.
    void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) override;
    // Feeds the live transcript while recording; false otherwise.
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                         Completion<bool> completion) override;
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                         Completion<void> completion) override;

private:
    AudioCaptureSystem& m_audio;
    SystemSleep& m_sleep;
    const HostClock& m_clock;
    State m_state = State::idle;
    QUuid m_generation = QUuid::createUuid();
    std::shared_ptr<MeetingAudioCaptureWorker> m_worker;
    std::unique_ptr<QObject> m_context; // receives the worker's completions; last, so it goes first
};

} // namespace korvel
