#pragma once
// A recorder store whose only state is whether it is busy for an update.

#include "Modules/Recorder/RecorderStore.h"

namespace korvel::test {

class BusyRecorderStore final : public RecorderStore {
public:
    int recordingCount() const override { return 0; }
    bool isRecording() const override { return false; }
    bool isStartingRecording() const override { return false; }
    bool isTranscribing() const override { return false; }
    bool isPaused() const override { return false; }
    double elapsedTime() const override { return 0; }
    void configure(const QString&, bool) override {}
    bool isBusyForUpdate() const override { return busy; }

    // Changes the state and announces it, as the store does.
    void setBusy(bool value)
    {
        busy = value;
        emit isBusyForUpdateChanged();
    }

    bool busy = false;
};

} // namespace korvel::test
