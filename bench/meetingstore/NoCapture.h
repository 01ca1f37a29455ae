/*
 * Implements the capture interface with empty bodies that return at once and drop the completion
 * uncalled, so whoever waits for an answer waits forever; it suits runs that only load a library.
 */
#pragma once
// A capture that never answers: the benchmarks record nothing.

#include "Meetings/Store/MeetingStoreServices.h"

namespace korvel::bench {

class NoCapture final : public MeetingCaptureControl {
public:
    void start(const QString&, QObject*, Completion<void>) override {}
    void pause(QObject*, Completion<void>) override {}
    void resume(QObject*, Completion<void>) override {}
    void stop(QObject*, Completion<MeetingCapturedAudio>) override {}
    void cancel(QObject*, Completion<void>) override {}
    // Even a status query stays unanswered, so polling it yields nothing.
    void status(QObject*, Completion<MeetingAudioCaptureStatus>) override {}
    void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject*, Completion<bool>) override {}
    void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed>, QObject*, Completion<void>) override {}
};

} // namespace korvel::bench
