/*
 * Keeps the detected call, the offer to record it and the countdown to an automatic stop, and
 * publishes them through the MeetingCallWatch interface. Call detection enters by updateCall(),
 * the state of the recording comes from the referenced MeetingRecordingControl, and a
 * MeetingAutoStopMonitor with its own timing serves the automatic stop. Hooks supply event facts
 * and pending starts from outside; their defaults report nothing, so the object can work before
 * they are set.
 */
#pragma once
// Call offers from call detection and the automatic stop of the recording. It follows the
// recording through its interface: offers wait while a meeting starts, records or stops, and
// each capture observation of the running recording may stop it. Main thread only.

#include "Core/Clock.h"
#include "Meetings/CallDetection/MeetingAutoStopMonitor.h"
#include "Meetings/Store/MeetingCallWatch.h"
#include "Meetings/Store/MeetingRecordingControl.h"
#include "Meetings/Store/MeetingStoreTask.h"

#include <QSet>

#include <functional>
#include <optional>

namespace korvel {

class MeetingRecordKeeper;

class MeetingCallWatcher final : public MeetingCallWatch {
    Q_OBJECT
public:
    static constexpr double kCallOfferRecheck = 5;     // seconds
    static constexpr double kEventEndThrottle = 120;   // seconds between event-end lookups
    // Filled by position: the six values must stay in the order in which
    // MeetingAutoStopMonitor::Timing takes them.
    static MeetingAutoStopMonitor::Timing autoStopTimingDefault() { return {15, 180, 300, 60, 2, 0.008f}; }

    MeetingCallWatcher(MeetingRecordKeeper& records, MeetingRecordingControl& recording, const Clock& clock,
                       Scheduler& scheduler, QObject* parent = nullptr);
    ~MeetingCallWatcher() override;

    std::optional<MeetingDetectedCall> callOffer() const override { return m_callOffer; }
    void dismissCallOffer() override;
    void recordDetectedCall() override;
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return m_autoStopCountdown; }
    void keepRecording() override;

    // Detection stays wanted during a recording even with offers turned off. With offers off the
    // answer therefore changes when a recording starts or ends, not only through the setter.
    bool wantsCallDetection() const override { return m_offersToRecordCalls || m_recording.isRecording(); }
    void setOffersToRecordCalls(bool offers) override;
    bool stopsWhenCallEnds() const override { return m_stopsWhenCallEnds; }
    void setStopsWhenCallEnds(bool stops) override;
    // A reference to the member, unlike the copies given by callOffer() and autoStopCountdown():
    // copy it to keep a value across the next update.
    const std::optional<MeetingDetectedCall>& detectedCall() const override { return m_detectedCall; }
    void updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone) override;
    void refreshCallOffer() override;
    void setOngoingCallEvent(OngoingCallEventHook hook) override { m_ongoingCallEvent = std::move(hook); }
    void setEventEndDate(EventEndHook hook) override { m_eventEndDate = std::move(hook); }
    // Replaces the default, which answers false. Pass a callable: invoking an empty std::function
    // throws std::bad_function_call.
    void setScheduledStartPending(std::function<bool()> pending) override
    {
        m_scheduledStartPending = std::move(pending);
    }

private:
    using Task = MeetingStoreTask;
    using TaskHandle = MeetingStoreTaskHandle;

    void setCallOffer(const std::optional<MeetingDetectedCall>& offer);
    void setAutoStopCountdown(const std::optional<MeetingAutoStopCountdown>& countdown);
    void wantsCallDetectionMayHaveChanged();
    void callOfferInputsChanged();
    void scheduleCallOfferRecheck(const TaskHandle& task);

    void autoStopIfNeeded(const QUuid& id, const MeetingAudioCaptureStatus& status);
    void resetAutoStop();
    void refreshEventEnd(const QUuid& id, ReferenceDate now);

    // Not owned: all four referenced objects must outlive the watcher.
    MeetingRecordKeeper& m_records;
    MeetingRecordingControl& m_recording;
    const Clock& m_clock;
    Scheduler& m_scheduler;

    // Published.
    std::optional<MeetingDetectedCall> m_detectedCall;
    std::optional<MeetingDetectedCall> m_callOffer;
    std::optional<MeetingAutoStopCountdown> m_autoStopCountdown;
    bool m_offersToRecordCalls = true;
    bool m_stopsWhenCallEnds = true;
    // Starts as wantsCallDetection() answers at first: with offers on it is true whatever the
    // recording does.
    bool m_wantedCallDetection = true;

    // Hooks.
    OngoingCallEventHook m_ongoingCallEvent = [](auto reply) { reply(std::nullopt); };
    // Replies at once, inside the call, so a caller is not left waiting when no hook was set.
    EventEndHook m_eventEndDate = [](const MeetingEventContext&, auto reply) { reply(std::nullopt); };
    std::function<bool()> m_scheduledStartPending = [] { return false; };

    bool m_callHoldsMicrophone = false;
    // Doubles are compared exactly: a call is found again only under the very start value that was
    // inserted.
    QSet<double> m_handledCalls; // start dates, in reference seconds
    TaskHandle m_callStartTask;
    TaskHandle m_callOfferTask;
    MeetingAutoStopMonitor::Timing m_autoStopTiming = autoStopTimingDefault();
    // Built from m_autoStopTiming, which has to stay declared above it, since members are
    // initialised in declaration order.
    MeetingAutoStopMonitor m_autoStop{m_autoStopTiming};
    std::optional<ReferenceDate> m_activeEventEnd;
    std::optional<ReferenceDate> m_eventEndCheckedAt; // none: the distant past
    TaskHandle m_eventEndTask;
};

} // namespace korvel
