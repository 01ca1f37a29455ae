/*
 * Wires four objects together in its constructor and then only reacts to their signals. Calendar
 * questions go from the store to the schedule controller, settings and the detected call flow into
 * the store, and the store's wish for detection flows back to the detector. Each connection is
 * paired with a direct first push, since signals report only later changes.
 */
#include "App/Shell/KorvelCallDetection.h"

#include "Meetings/CallDetection/MeetingCallDetector.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Store/MeetingCallWatch.h"

namespace korvel {

KorvelCallDetection::KorvelCallDetection(MeetingCallWatch& store, MeetingRecordingPreferences& preferences,
                                         MeetingScheduledRecordingController& schedule,
                                         MeetingCallDetector& detector, const Clock& clock, QObject* parent)
    : QObject(parent), m_store(&store), m_preferences(&preferences), m_detector(&detector)
{
    // The hooks outlive this object in the store: they answer nothing once either is gone.
    const QPointer<MeetingScheduledRecordingController> weakSchedule(&schedule);
    // Weak, because the store may call a hook after this object is destroyed.
    const QPointer<KorvelCallDetection> self(this);
    store.setOngoingCallEvent([self, weakSchedule, &clock](auto reply) {
        // The reply is still called with nothing, so the asker is not left waiting.
        if (!self || !weakSchedule)
            return reply(std::nullopt);
        weakSchedule->ongoingEvent(clock.now(), kOngoingEventLead, self, std::move(reply));
    });
    store.setEventEndDate([self, weakSchedule](const MeetingEventContext& event, auto reply) {
        if (!self || !weakSchedule)
            return reply(std::nullopt);
        weakSchedule->endDate(event, self, std::move(reply));
    });
    store.setScheduledStartPending(
        [weakSchedule, &clock] { return weakSchedule && weakSchedule->hasPendingStart(clock.now()); });

    connect(&preferences, &MeetingRecordingPreferences::offersToRecordCallsChanged, this,
            &KorvelCallDetection::mirrorSettings);
    connect(&preferences, &MeetingRecordingPreferences::stopsWhenCallEndsChanged, this,
            &KorvelCallDetection::mirrorSettings);
    mirrorSettings();

    connect(&detector, &MeetingCallDetector::activeCallChanged, this, &KorvelCallDetection::feedCall);
    connect(&detector, &MeetingCallDetector::microphoneAppChanged, this, &KorvelCallDetection::feedCall);
    feedCall();

    // Queued, so the detector follows the store's state after the change.
    connect(&store, &MeetingCallWatch::wantsCallDetectionChanged, this, [this] {
        // The wish is read on delivery, not when the signal fired, so several quick changes settle
        // on the latest one.
        if (m_store && m_detector)
            m_detector->setEnabled(m_store->wantsCallDetection());
    }, Qt::QueuedConnection);
    detector.setEnabled(store.wantsCallDetection());
}

void KorvelCallDetection::mirrorSettings()
{
    if (!m_store || !m_preferences)
        return;
    m_store->setOffersToRecordCalls(m_preferences->offersToRecordCalls());
    // Runs after the new setting is stored, so the offer is refreshed against it.
    m_store->refreshCallOffer();
    m_store->setStopsWhenCallEnds(m_preferences->stopsWhenCallEnds());
}

void KorvelCallDetection::feedCall()
{
    if (!m_store || !m_detector)
        return;
    // Only the presence of a microphone app counts: a switch from one app to another during the
    // same call makes an equal pair and is not fed again.
    auto pair = std::pair(m_detector->activeCall(), m_detector->microphoneApp().has_value());
    // m_fedCall starts empty, so the first pair gets through even when there is no call.
    if (m_fedCall == pair)
        return;
    // Remembered before the store is told, so a nested feedCall during the update compares with
    // the new pair.
    m_fedCall = pair;
    m_store->updateCall(pair.first, pair.second);
}

} // namespace korvel

#include "moc_KorvelCallDetection.cpp"
