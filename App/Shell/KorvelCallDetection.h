#pragma once
// Joins the call detector, the meeting recording preferences and the scheduled-recording
// controller to the meeting store: the calendar hooks, the two call settings, the detected
// call, and the detector running exactly while the store wants it.

#include "Core/Clock.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <utility>

namespace korvel {

class MeetingCallWatch;
class MeetingCallDetector;
class MeetingRecordingPreferences;
class MeetingScheduledRecordingController;

class KorvelCallDetection final : public QObject {
    Q_OBJECT
public:
    // How far ahead an event counts as going on when a call is recorded, in seconds.
    static constexpr double kOngoingEventLead = 300;

    // Installs everything at once; the hooks hold the controller weakly and answer nothing
    // once it is gone. All four must be main-thread objects; `clock` outlives this.
    KorvelCallDetection(MeetingCallWatch& store, MeetingRecordingPreferences& preferences,
                        MeetingScheduledRecordingController& schedule, MeetingCallDetector& detector,
                        const Clock& clock, QObject* parent = nullptr);

private:
    void mirrorSettings();
    void feedCall();

    QPointer<MeetingCallWatch> m_store;
    QPointer<MeetingRecordingPreferences> m_preferences;
    QPointer<MeetingCallDetector> m_detector;
    // The last pair handed to the store; repeats are dropped.
    std::optional<std::pair<std::optional<MeetingDetectedCall>, bool>> m_fedCall;
};

} // namespace korvel
