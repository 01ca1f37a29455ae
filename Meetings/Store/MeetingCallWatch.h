#pragma once
// Calls and the recording as the shell and the views drive them: the offer to record a
// detected call, and the automatic stop of the running recording.

#include "Core/Clock.h"
#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Meetings/Model/MeetingRecord.h"

#include <QObject>

#include <functional>
#include <optional>
#include <utility>

namespace korvel {

class MeetingCallWatch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool wantsCallDetection READ wantsCallDetection NOTIFY wantsCallDetectionChanged)
public:
    using OngoingCallEvent = std::optional<std::pair<MeetingEventContext, ReferenceDate>>;
    // Each hook answers through `reply`, now or later, on the main thread.
    using OngoingCallEventHook = std::function<void(std::function<void(OngoingCallEvent)> reply)>;
    using EventEndHook =
        std::function<void(const MeetingEventContext&, std::function<void(std::optional<ReferenceDate>)> reply)>;

    using QObject::QObject;

    // The detected call offered for recording; nullopt without an offer.
    virtual std::optional<MeetingDetectedCall> callOffer() const = 0;
    // Withdraws the current call offer; the call is not offered again.
    virtual void dismissCallOffer() = 0;
    // Records the offered (else the detected) call.
    virtual void recordDetectedCall() = 0;
    // The pending automatic stop of the running recording; nullopt when none is pending.
    virtual std::optional<MeetingAutoStopCountdown> autoStopCountdown() const = 0;
    // Cancels the pending automatic stop.
    virtual void keepRecording() = 0;

    // Call detection: the application keeps the two settings equal to the recording
    // preferences, feeds the detector's call and installs the calendar hooks.
    // The detector should run: offers to record calls are on, or a meeting records.
    virtual bool wantsCallDetection() const = 0;
    virtual void setOffersToRecordCalls(bool offers) = 0;
    // The recording stops shortly after the detected call ends.
    virtual bool stopsWhenCallEnds() const = 0;
    virtual void setStopsWhenCallEnds(bool stops) = 0;
    // The call that call detection reports now; nullopt without one.
    virtual const std::optional<MeetingDetectedCall>& detectedCall() const = 0;
    // The detected call and whether its application still holds the microphone.
    virtual void updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone) = 0;
    // Offers the detected call again unless it was handled or nothing may start now.
    virtual void refreshCallOffer() = 0;
    // The calendar event going on now, attached when the user records an offered call.
    virtual void setOngoingCallEvent(OngoingCallEventHook hook) = 0;
    // The calendar end of the recorded event.
    virtual void setEventEndDate(EventEndHook hook) = 0;
    // A scheduled start is pending: no call is offered meanwhile.
    virtual void setScheduledStartPending(std::function<bool()> pending) = 0;

signals:
    void callOfferChanged();
    void autoStopCountdownChanged();
    void wantsCallDetectionChanged();
    void stopsWhenCallEndsChanged();
    void detectedCallChanged();
};

} // namespace korvel
