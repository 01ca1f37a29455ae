/*
 * Answers the quit controller's questions from the meeting and recorder stores, keeping no copy of
 * their state. Meeting work is passed straight on, while stopping the voice recorder may have to
 * wait until a start in progress has settled.
 */
#include "App/Shell/KorvelQuitStores.h"

#include "Meetings/Store/MeetingStore.h"
#include "Modules/Recorder/RecorderStore.h"

#include <memory>

namespace korvel {

KorvelQuitStores::KorvelQuitStores(MeetingStore& meetings, RecorderStore& recorder, QObject* parent)
    : QObject(parent), m_meetings(meetings), m_recorder(recorder)
{
}

bool KorvelQuitStores::meetingIsBusy() const { return m_meetings.isBusyForUpdate(); }

bool KorvelQuitStores::meetingIsStarting() const { return m_meetings.recording().isStarting(); }

bool KorvelQuitStores::meetingIsRecording() const { return m_meetings.recording().isRecording(); }

bool KorvelQuitStores::meetingIsRecordingOrStopping() const
{
    return m_meetings.recording().isRecording() || m_meetings.recording().isStopping();
}

void KorvelQuitStores::prepareMeetingToQuit(std::function<void()> done) { m_meetings.prepareToQuit(std::move(done)); }

// A starting recording counts as busy, so stopRecorder() can be called before there is anything to
// stop.
bool KorvelQuitStores::recorderIsBusy() const { return m_recorder.isRecording() || m_recorder.isStartingRecording(); }

void KorvelQuitStores::stopRecorder(std::function<void()> done)
{
    // Shared because settle is copied into both connections: clearing the callback in one copy
    // clears it for the others.
    auto finishOnce = std::make_shared<std::function<void()>>(std::move(done));
    RecorderStore& recorder = m_recorder;
    const auto settle = [&recorder, finishOnce] {
        if (recorder.isStartingRecording() || !*finishOnce)
            return;
        recorder.stopRecording();
        std::exchange(*finishOnce, nullptr)();
    };
    // Unless the recorder is still starting, this stops it and calls back before stopRecorder()
    // returns, and no connections are made.
    settle();
    if (*finishOnce) {
        connect(&recorder, &RecorderStore::isStartingRecordingChanged, this, settle);
        connect(&recorder, &RecorderStore::isRecordingChanged, this, settle);
    }
}

} // namespace korvel

#include "moc_KorvelQuitStores.cpp"
