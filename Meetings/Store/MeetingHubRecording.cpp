/*
 * Passes the recording interface on to MeetingHub: each method calls the hub method of the same
 * name and hands back its result unchanged. Nothing is cached or checked on the way, so
 * preconditions, refusals and error reporting are the hub's, and a getter gives whatever the hub
 * holds at that moment. The object has only a reference to the hub, which therefore has to exist
 * for as long as these methods may be called.
 */
#include "Meetings/Store/MeetingHubRecording.h"

#include "Meetings/Store/MeetingHub.h"

namespace korvel {

std::optional<QUuid> MeetingHubRecording::activeMeetingID() const { return m_hub.activeMeetingID(); }
double MeetingHubRecording::elapsed() const { return m_hub.elapsed(); }
bool MeetingHubRecording::isStarting() const { return m_hub.isStarting(); }
bool MeetingHubRecording::isStopping() const { return m_hub.isStopping(); }
bool MeetingHubRecording::isPaused() const { return m_hub.isPaused(); }
bool MeetingHubRecording::isChangingPause() const { return m_hub.isChangingPause(); }
// This hands on a reference, not a copy, as detectedCall() does. The hub's getter must therefore
// return a reference to something it keeps; if it returned by value, the caller would be left with
// a dangling reference.
const std::optional<MeetingBookmark>& MeetingHubRecording::markedMoment() const { return m_hub.markedMoment(); }
std::optional<QString> MeetingHubRecording::errorMessage() const { return m_hub.errorMessage(); }
void MeetingHubRecording::setErrorMessage(const std::optional<QString>& message) { m_hub.setErrorMessage(message); }
// The check is taken by value and moved on, which spares a second copy of whatever it captured;
// the hook setters below do the same.
void MeetingHubRecording::start(const MeetingEventContext& event, MeetingStartCheck whileEligible) { m_hub.start(event, std::move(whileEligible)); }
void MeetingHubRecording::togglePause() { m_hub.togglePause(); }
void MeetingHubRecording::stop(const std::optional<MeetingAutoStopCountdown>& automatically) { m_hub.stop(automatically); }
void MeetingHubRecording::markMoment() { m_hub.markMoment(); }
void MeetingHubRecording::join(const QUrl& url) { m_hub.join(url); }
std::optional<MeetingDetectedCall> MeetingHubRecording::callOffer() const { return m_hub.callOffer(); }
void MeetingHubRecording::dismissCallOffer() { m_hub.dismissCallOffer(); }
void MeetingHubRecording::recordDetectedCall() { m_hub.recordDetectedCall(); }
std::optional<MeetingAutoStopCountdown> MeetingHubRecording::autoStopCountdown() const { return m_hub.autoStopCountdown(); }
void MeetingHubRecording::keepRecording() { m_hub.keepRecording(); }
bool MeetingHubRecording::wantsCallDetection() const { return m_hub.wantsCallDetection(); }
void MeetingHubRecording::setOffersToRecordCalls(bool offers) { m_hub.setOffersToRecordCalls(offers); }
bool MeetingHubRecording::stopsWhenCallEnds() const { return m_hub.stopsWhenCallEnds(); }
void MeetingHubRecording::setStopsWhenCallEnds(bool stops) { m_hub.setStopsWhenCallEnds(stops); }
const std::optional<MeetingDetectedCall>& MeetingHubRecording::detectedCall() const { return m_hub.detectedCall(); }
void MeetingHubRecording::updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone) { m_hub.updateCall(call, holdingMicrophone); }
void MeetingHubRecording::refreshCallOffer() { m_hub.refreshCallOffer(); }
void MeetingHubRecording::setOngoingCallEvent(OngoingCallEventHook hook) { m_hub.setOngoingCallEvent(std::move(hook)); }
void MeetingHubRecording::setEventEndDate(EventEndHook hook) { m_hub.setEventEndDate(std::move(hook)); }
void MeetingHubRecording::setScheduledStartPending(std::function<bool()> pending) { m_hub.setScheduledStartPending(std::move(pending)); }

} // namespace korvel
