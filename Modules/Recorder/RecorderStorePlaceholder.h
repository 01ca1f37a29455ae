#pragma once
// Stands in for the voice recorder until the recorder module provides it: no recordings,
// never recording, nothing to transcribe with.

#include "Modules/Recorder/RecorderStore.h"

namespace korvel {

class RecorderStorePlaceholder final : public RecorderStore {
    Q_OBJECT
public:
    using RecorderStore::RecorderStore;
    int recordingCount() const override { return 0; }
    bool isRecording() const override { return false; }
    bool isStartingRecording() const override { return false; }
    bool isTranscribing() const override { return false; }
    bool isPaused() const override { return false; }
    double elapsedTime() const override { return 0; }
    void configure(const QString&, bool) override {}
};

} // namespace korvel
