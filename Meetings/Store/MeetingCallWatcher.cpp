/*
 * Offers to record a detected call and ends a running recording when the auto-stop monitor says
 * so. Detector updates, settings and recorder signals all lead to refreshCallOffer(), which works
 * out the offer afresh from the current flags and rechecks on a timer while a call is unhandled.
 * Capture observations separately feed the monitor, whose verdict becomes the published countdown
 * or a stop. Calendar questions are answered through callbacks, so each reply checks the state
 * again before acting.
 */
#include "Meetings/Store/MeetingCallWatcher.h"

#include "Meetings/Store/MeetingRecordKeeper.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace korvel {

MeetingCallWatcher::MeetingCallWatcher(MeetingRecordKeeper& records, MeetingRecordingControl& recording,
                                       const Clock& clock, Scheduler& scheduler, QObject* parent)
    : MeetingCallWatch(parent), m_records(records), m_recording(recording), m_clock(clock), m_scheduler(scheduler)
{
    // The call offer follows the four flags; the first refresh comes after construction.
    for (auto changed : {&MeetingRecordingControl::activeMeetingIDChanged, &MeetingRecordingControl::isStartingChanged,
                         &MeetingRecordingControl::isStoppingChanged})
        connect(&recording, changed, this, &MeetingCallWatcher::callOfferInputsChanged);
    connect(&records, &MeetingRecordKeeper::isLoadingChanged, this, &MeetingCallWatcher::callOfferInputsChanged);
    // Connected apart from the queued offer refresh, so the detector's owner learns of the change
    // without waiting for it.
    connect(&recording, &MeetingRecordingControl::activeMeetingIDChanged, this,
            &MeetingCallWatcher::wantsCallDetectionMayHaveChanged);
    connect(&recording, &MeetingRecordingControl::captureObserved, this, &MeetingCallWatcher::autoStopIfNeeded);
    connect(&recording, &MeetingRecordingControl::observationReset, this, &MeetingCallWatcher::resetAutoStop);
    callOfferInputsChanged();
}

MeetingCallWatcher::~MeetingCallWatcher() = default;

// MARK: published fields

void MeetingCallWatcher::wantsCallDetectionMayHaveChanged()
{
    // Compares with the last announced answer, not with a single input: if offers are already on
    // when a meeting starts, the answer stays true and nothing is emitted.
    if (wantsCallDetection() == m_wantedCallDetection)
        return;
    m_wantedCallDetection = wantsCallDetection();
    emit wantsCallDetectionChanged();
}

void MeetingCallWatcher::setCallOffer(const std::optional<MeetingDetectedCall>& offer)
{
    if (m_callOffer == offer)
        return;
    // Stored before the signal, so a slot that reads callOffer() sees the new value.
    m_callOffer = offer;
    emit callOfferChanged();
}

void MeetingCallWatcher::setAutoStopCountdown(const std::optional<MeetingAutoStopCountdown>& countdown)
{
    if (m_autoStopCountdown == countdown)
        return;
    m_autoStopCountdown = countdown;
    emit autoStopCountdownChanged();
}

void MeetingCallWatcher::setOffersToRecordCalls(bool offers)
{
    if (m_offersToRecordCalls != offers) {
        m_offersToRecordCalls = offers;
        wantsCallDetectionMayHaveChanged();
    }
    // Turning offers off withdraws a visible offer here at once instead of at the next recheck.
    refreshCallOffer();
}

void MeetingCallWatcher::setStopsWhenCallEnds(bool stops)
{
    if (m_stopsWhenCallEnds == stops)
        return;
    m_stopsWhenCallEnds = stops;
    emit stopsWhenCallEndsChanged();
}

void MeetingCallWatcher::callOfferInputsChanged()
{
    // One queued refresh per change of the active meeting, starting, stopping or loading.
    QMetaObject::invokeMethod(this, [this] { refreshCallOffer(); }, Qt::QueuedConnection);
}

// MARK: automatic stop

void MeetingCallWatcher::keepRecording()
{
    if (!m_recording.activeMeetingID() || m_recording.isStopping() || !m_autoStopCountdown)
        return;
    // The monitor must be told as well; clearing only the published countdown would let the next
    // sample publish it again.
    m_autoStop.keepRecording();
    setAutoStopCountdown(std::nullopt);
}

void MeetingCallWatcher::autoStopIfNeeded(const QUuid& id, const MeetingAudioCaptureStatus& status)
{
    // Drops observations of another meeting and those taken during a stop or a pause change.
    if (m_recording.activeMeetingID() != id || m_recording.isStopping() || m_recording.isChangingPause())
        return;
    const ReferenceDate now = m_clock.now();
    // Comes before the sample is built: an immediate calendar reply counts in this sample, a later
    // one in a following sample.
    refreshEventEnd(id, now);
    MeetingAutoStopSample sample;
    sample.now = now;
    sample.elapsed = status.elapsed;
    sample.isPaused = status.isPaused;
    sample.microphoneLevel = status.microphoneLevel;
    sample.systemLevel = status.systemLevel;
    sample.call = m_detectedCall;
    sample.callHoldsMicrophone = m_callHoldsMicrophone;
    sample.scheduledEnd = m_activeEventEnd;
    const std::optional<MeetingAutoStopCountdown> fired = m_autoStop.update(sample, m_stopsWhenCallEnds);
    setAutoStopCountdown(m_autoStop.countdown());
    if (fired)
        m_recording.stop(fired);
}

// Returns to the state before any observation. Clearing the check time lets the next recording ask
// for its event end without waiting out the throttle of the previous one.
void MeetingCallWatcher::resetAutoStop()
{
    m_autoStop = MeetingAutoStopMonitor(m_autoStopTiming);
    setAutoStopCountdown(std::nullopt);
    cancelMeetingStoreTask(m_eventEndTask);
    m_activeEventEnd.reset();
    m_eventEndCheckedAt.reset();
}

// Asks for the event's end again during the recording, so a meeting moved in the calendar is
// noticed. One question runs at a time, and questions are at least kEventEndThrottle seconds
// apart, measured from asking rather than from the reply.
void MeetingCallWatcher::refreshEventEnd(const QUuid& id, ReferenceDate now)
{
    if (m_eventEndTask)
        return;
    if (m_eventEndCheckedAt && now.secondsSince(*m_eventEndCheckedAt) < kEventEndThrottle)
        return;
    const MeetingRecord* r = m_records.record(id);
    if (!r || !r->event.occurrenceStart || (!r->event.calendarItemIdentifier && !r->event.externalIdentifier))
        return;
    m_eventEndCheckedAt = now;
    TaskHandle task = std::make_shared<Task>();
    // Set before the hook is called, because the hook may reply immediately and the reply finishes
    // this task.
    m_eventEndTask = task;
    QPointer<MeetingCallWatcher> self(this);
    m_eventEndDate(r->event, [self, task, id](std::optional<ReferenceDate> end) {
        if (!self || task->cancellation.isCancelled() || self->m_recording.activeMeetingID() != id)
            return;
        finishMeetingStoreTask(self->m_eventEndTask, task);
        // An empty answer keeps the end found earlier.
        if (end)
            self->m_activeEventEnd = end;
    });
}

// MARK: call offers

void MeetingCallWatcher::updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone)
{
    m_callHoldsMicrophone = holdingMicrophone;
    if (m_detectedCall != call) {
        m_detectedCall = call;
        emit detectedCallChanged();
    }
    refreshCallOffer();
}

// Handled calls are remembered by start time. If a call that started at 1000 is dismissed, 1000
// enters the set and that call stays unoffered, while one that started at 1600 can still be
// offered. The set is emptied once no call is detected.
void MeetingCallWatcher::refreshCallOffer()
{
    if (!m_detectedCall) {
        m_handledCalls.clear();
        cancelMeetingStoreTask(m_callOfferTask);
        setCallOffer(std::nullopt);
        return;
    }
    const MeetingDetectedCall call = *m_detectedCall;
    // A call seen during a recording counts as handled, so it is not offered when that recording
    // ends.
    if (m_recording.isRecording())
        m_handledCalls.insert(call.startedAt.seconds);
    const bool handled = m_handledCalls.contains(call.startedAt.seconds);
    const bool offered = !handled && m_offersToRecordCalls && !m_records.isQuitting() && !m_records.isLoading()
        && !m_recording.isStopping() && !m_recording.isRecording() && !m_recording.isStarting() && !m_callStartTask
        && m_recording.canStartRecording() && !m_scheduledStartPending();
    setCallOffer(offered ? std::optional<MeetingDetectedCall>(call) : std::nullopt);
    if (handled) {
        cancelMeetingStoreTask(m_callOfferTask);
    } else if (!m_callOfferTask) {
        // Some conditions, such as a pending scheduled start, have no signal connected here, so an
        // unhandled call is rechecked even while its offer is refused.
        m_callOfferTask = std::make_shared<Task>();
        scheduleCallOfferRecheck(m_callOfferTask);
    }
}

void MeetingCallWatcher::scheduleCallOfferRecheck(const TaskHandle& task)
{
    // The task holds the timer, so the callback holds the task weakly to avoid an ownership cycle.
    task->timer = m_scheduler.after(seconds(kCallOfferRecheck), [this, weak = std::weak_ptr<Task>(task)] {
        TaskHandle task = weak.lock();
        if (!task || task->cancellation.isCancelled())
            return;
        refreshCallOffer();
        // The refresh may have cancelled or replaced this task; only the current one schedules
        // another round.
        if (m_callOfferTask == task)
            scheduleCallOfferRecheck(task);
    });
}

void MeetingCallWatcher::recordDetectedCall()
{
    const std::optional<MeetingDetectedCall> call = m_callOffer ? m_callOffer : m_detectedCall;
    if (!call)
        return;
    if (m_callStartTask || m_recording.isRecording() || m_recording.isStarting() || m_records.isQuitting())
        return;
    // Marked before the calendar is asked, so the offer does not return while the reply is
    // awaited.
    m_handledCalls.insert(call->startedAt.seconds);
    setCallOffer(std::nullopt);
    TaskHandle task = std::make_shared<Task>();
    m_callStartTask = task;
    QPointer<MeetingCallWatcher> self(this);
    m_ongoingCallEvent([self, task, call](OngoingCallEvent answer) {
        if (!self)
            return;
        // Finished before the state check, so a start abandoned below does not keep blocking later
        // offers.
        finishMeetingStoreTask(self->m_callStartTask, task);
        // A recording may have begun, or quitting started, while the calendar was answering.
        if (self->m_recording.isRecording() || self->m_recording.isStarting() || self->m_records.isQuitting())
            return;
        MeetingEventContext event;
        if (answer) {
            event = answer->first;
        } else {
            // Without a calendar event the title comes from the application: "Phone" gives "Phone
            // call".
            event.title = QCoreApplication::translate("MeetingStore", "%1 call").arg(call->appName);
        }
        self->m_recording.start(event, {});
    });
}

void MeetingCallWatcher::dismissCallOffer()
{
    const std::optional<MeetingDetectedCall> call = m_callOffer ? m_callOffer : m_detectedCall;
    if (!call)
        return;
    m_handledCalls.insert(call->startedAt.seconds);
    // Finds the call handled, which withdraws the offer and ends the rechecks.
    refreshCallOffer();
}

} // namespace korvel

#include "moc_MeetingCallWatcher.cpp"
