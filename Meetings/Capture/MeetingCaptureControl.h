#pragma once
// The two-track capture as the meeting store and the live transcript drive it, so tests pass
// fakes; every completion runs on `context`'s thread and is dropped when `context` is gone.

#include "Core/Outcome.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Capture/MeetingCapturedAudio.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace korvel {

struct MeetingLiveAudioFeed;

class MeetingCaptureControl {
public:
    template <typename T>
    using Completion = std::function<void(Outcome<T>)>;
    virtual ~MeetingCaptureControl() = default;
    virtual void start(const QString& directory, QObject* context, Completion<void> completion) = 0;
    virtual void pause(QObject* context, Completion<void> completion) = 0;
    virtual void resume(QObject* context, Completion<void> completion) = 0;
    virtual void stop(QObject* context, Completion<MeetingCapturedAudio> completion) = 0;
    virtual void cancel(QObject* context, Completion<void> completion) = 0;
    virtual void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) = 0;
    // Feeds the live transcript: true once `feed` receives the recording's audio, false when
    // nothing records.
    virtual void attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                 Completion<bool> completion) = 0;
    // Points the capture away from `feed` where it still points at it.
    virtual void detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                 Completion<void> completion) = 0;
};

} // namespace korvel
