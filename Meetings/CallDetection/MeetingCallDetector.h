#pragma once
// Decides from the processes that record from the microphone whether the user is in a call
// and with which application, and publishes the debounced answer. Lives on the main thread.

#include "Core/Clock.h"
#include "Meetings/CallDetection/MeetingAudioProcessMonitor.h"
#include "Meetings/CallDetection/MeetingCallApp.h"
#include "Meetings/CallDetection/MeetingCallDebouncer.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class MeetingCallDetector final : public QObject {
    Q_OBJECT
public:
    // Takes the monitor (not started) and sets its change handler. `clock` and `scheduler`
    // time the debouncer on this thread and must outlive the detector.
    MeetingCallDetector(std::unique_ptr<MeetingAudioProcessMonitor> monitor, const Clock& clock, Scheduler& scheduler,
                        QObject* parent = nullptr);
    // Stops the monitor and waits for its queue.
    ~MeetingCallDetector() override;

    // The debounced call; none while detection is off.
    const std::optional<MeetingDetectedCall>& activeCall() const { return m_activeCall; }
    // The first current holder of the microphone (call applications before browsers).
    const std::optional<MeetingCallApp>& microphoneApp() const { return m_microphoneApp; }

    bool isEnabled() const { return m_isEnabled; }
    // Starts or stops detection; turning it off forgets everything and publishes no call at
    // once. Setting the current value does nothing.
    void setEnabled(bool enabled);

signals:
    void activeCallChanged();
    void microphoneAppChanged();

private:
    void receive(const std::vector<MeetingAudioProcessMonitor::Client>& clients);
    void evaluate();

    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::optional<MeetingDetectedCall> m_activeCall;
    std::optional<MeetingCallApp> m_microphoneApp;
    bool m_isEnabled = false;
    std::unique_ptr<MeetingAudioProcessMonitor> m_monitor;
    MeetingCallDebouncer m_debouncer;
    std::vector<MeetingCallApp> m_holders;
    TimerHandle m_deadline;
};

} // namespace korvel
