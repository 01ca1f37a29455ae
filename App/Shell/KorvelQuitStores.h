#pragma once
// What the quit guard asks of the application's stores, answered by the meeting store and
// the voice recorder.

#include "App/Shell/KorvelQuitController.h"

#include <QObject>

namespace korvel {

class MeetingStore;
class RecorderStore;

class KorvelQuitStores final : public QObject, public KorvelQuitController::Stores {
    Q_OBJECT
public:
    KorvelQuitStores(MeetingStore& meetings, RecorderStore& recorder, QObject* parent = nullptr);

    bool meetingIsBusy() const override;
    bool meetingIsStarting() const override;
    bool meetingIsRecording() const override;
    bool meetingIsRecordingOrStopping() const override;
    void prepareMeetingToQuit(std::function<void()> done) override;
    bool recorderIsBusy() const override;
    // A recording still starting is stopped once it runs; either way its file is finished
    // before `done`.
    void stopRecorder(std::function<void()> done) override;
    void stopScheduledRecording() override {}

private:
    MeetingStore& m_meetings;
    RecorderStore& m_recorder;
};

} // namespace korvel
