#pragma once
// The two-track capture as the meeting store drives it, so tests pass fakes; every completion
// runs on `context`'s thread and is dropped when `context` is gone.

#include "Core/Outcome.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Capture/MeetingCapturedAudio.h"

#include <QObject>
#include <QString>

#include <functional>

namespace korvel {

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
};

} // namespace korvel
