#pragma once
// The meetings hub's the one recording, its call offers and the automatic stop, as it hands them out: the hub keeps the state and does
// the work; this part answers for it and carries its signals.

#include "Meetings/Store/MeetingRecordingControl.h"

namespace korvel {

class MeetingHub;

class MeetingHubRecording final : public MeetingRecordingControl {
    Q_OBJECT
public:
    explicit MeetingHubRecording(MeetingHub& hub) : m_hub(hub) {}

    std::optional<QUuid> activeMeetingID() const override;
    double elapsed() const override;
    bool isStarting() const override;
    bool isStopping() const override;
    bool isPaused() const override;
    bool isChangingPause() const override;
    const std::optional<MeetingBookmark>& markedMoment() const override;
    std::optional<QString> errorMessage() const override;
    void setErrorMessage(const std::optional<QString>& message) override;
    void start(const MeetingEventContext& event, MeetingStartCheck whileEligible) override;
    void togglePause() override;
    void stop(const std::optional<MeetingAutoStopCountdown>& automatically) override;
    void markMoment() override;
    void join(const QUrl& url) override;
    std::optional<MeetingDetectedCall> callOffer() const override;
    void dismissCallOffer() override;
    void recordDetectedCall() override;
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override;
    void keepRecording() override;
    bool wantsCallDetection() const override;
    void setOffersToRecordCalls(bool offers) override;
    bool stopsWhenCallEnds() const override;
    void setStopsWhenCallEnds(bool stops) override;
    const std::optional<MeetingDetectedCall>& detectedCall() const override;
    void updateCall(const std::optional<MeetingDetectedCall>& call, bool holdingMicrophone) override;
    void refreshCallOffer() override;
    void setOngoingCallEvent(OngoingCallEventHook hook) override;
    void setEventEndDate(EventEndHook hook) override;
    void setScheduledStartPending(std::function<bool()> pending) override;

private:
    MeetingHub& m_hub;
};

} // namespace korvel
