#pragma once
// The one meeting recording as the shell and the views drive it: start, pause, stop and
// marked moments, and the last failure.

#include "Core/RecordingStartGuard.h"
#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Platform/LinkOpener/LinkOpener.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

namespace korvel {

// A check the store awaits before a start goes ahead: it calls `answer` once, on the main
// thread, with false to abandon the start.
using MeetingStartCheck = std::function<void(std::function<void(bool)> answer)>;

class MeetingLiveTranscriptFeed;

class MeetingRecordingControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY activeMeetingIDChanged)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY isStoppingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isChangingPause READ isChangingPause NOTIFY isChangingPauseChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY elapsedChanged)
public:
    using QObject::QObject;

    // The meeting being recorded; nullopt when no meeting records.
    virtual std::optional<QUuid> activeMeetingID() const = 0;
    // Seconds recorded in the active meeting.
    virtual double elapsed() const = 0;
    virtual bool isStarting() const = 0;
    virtual bool isStopping() const = 0;
    // Capture of the running meeting is paused.
    virtual bool isPaused() const = 0;
    // A pause or resume of the running recording is under way.
    virtual bool isChangingPause() const = 0;
    // The moment just marked, shown for a short while; nullopt otherwise.
    virtual const std::optional<MeetingBookmark>& markedMoment() const = 0;
    // The last failure text of a meetings operation; nullopt when none.
    virtual std::optional<QString> errorMessage() const = 0;
    // Replaces the failure text; views clear it when the user dismisses it.
    virtual void setErrorMessage(const std::optional<QString>& message) = 0;

    // Starts recording a meeting of `event`. An accepted start has isStarting() true when this
    // returns; `whileEligible`, when given, is awaited before anything is recorded.
    virtual void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) = 0;
    // Pauses or resumes the running recording.
    virtual void togglePause() = 0;
    // Stops and saves the running recording; `automatically` is the countdown that ran out,
    // nullopt for a stop by the user.
    virtual void stop(const std::optional<MeetingAutoStopCountdown>& automatically) = 0;
    // Marks the current moment of the running recording; ignored without one.
    virtual void markMoment() = 0;
    // Opens a meeting link. When it does not open, errorMessage() says so and `failed`, when
    // given, hears why, on the main thread and never before this returns.
    virtual void join(const QUrl& url, std::function<void(LinkFailure)> failed = {}) = 0;
    // The live transcript of the running recording; none where the recording keeps none.
    virtual MeetingLiveTranscriptFeed* liveTranscriptFeed() { return nullptr; }

    bool isRecording() const { return activeMeetingID().has_value(); }

    // Asked as the last check before a meeting recording starts; false refuses the start.
    bool canStartRecording() const { return m_startGuard.allows(); }
    void setCanStartRecording(std::function<bool()> check) { m_startGuard.install(std::move(check)); }

signals:
    void activeMeetingIDChanged();
    void elapsedChanged();
    void isStartingChanged();
    void isStoppingChanged();
    void isPausedChanged();
    void isChangingPauseChanged();
    void markedMomentChanged();
    void errorMessageChanged();
    // The capture's state, read once a second while `id` records and before it stops.
    void captureObserved(const QUuid& id, const MeetingAudioCaptureStatus& status);
    // The recording began to be observed, or began to stop.
    void observationReset();

private:
    RecordingStartGuard m_startGuard;
};

} // namespace korvel
