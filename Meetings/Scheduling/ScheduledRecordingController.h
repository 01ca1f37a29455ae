#pragma once
// Starts meeting recordings by itself when a calendar meeting begins and the user agreed to
// it (automatic recording or a per-occurrence override). Loads the events around now off the
// main thread on its triggers, asks the planner what is due, blocked or missed, hands a due
// event to the meeting store with a re-check against a fresh load, publishes one status line
// and arms one timer for its next look. Main thread only.

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Scheduling/MeetingScheduledEventLoader.h"
#include "Meetings/Scheduling/MeetingScheduledRecordingPlanner.h"
#include "Meetings/Store/MeetingStore.h"
#include "Platform/SessionPresence/SessionPresence.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <vector>

namespace korvel {

class ScheduledRecordingController final : public MeetingScheduledRecordingController {
    Q_OBJECT
public:
    // Connects `reload` to one source of "look at the calendar again" (the calendar folder
    // changed, the application became active, the machine or the screens woke, the session
    // became active) and returns the connection; called by every start().
    using Trigger = std::function<QMetaObject::Connection(QObject* receiver, std::function<void()> reload)>;

    struct Parts {
        MeetingStore& store;
        MeetingRecordingPreferences& preferences;
        std::shared_ptr<MeetingScheduledEventLoader> loader;
        const Clock& clock;
        Scheduler& scheduler;
        std::vector<Trigger> triggers;
        // Linux has no per-application microphone permission: a capture that cannot start
        // shows through the store's error.
        std::function<bool()> hasMicrophoneAuthorization = [] { return true; };
    };

    // The machine woke, the screens woke (the screen saver or lock ended) or the session became
    // active, as `presence` reports it; `owner` keeps the relay. Watches `presence` now.
    static Trigger wakeTrigger(SessionPresence& presence, QObject* owner);

    explicit ScheduledRecordingController(Parts parts, QObject* parent = nullptr);
    ~ScheduledRecordingController() override;

    void start() override;
    void stop() override;
    std::optional<QString> statusMessage() const override { return m_statusMessage; }
    bool hasPendingStart(ReferenceDate now) const override;
    void endDate(const MeetingEventContext& event, QObject* context,
                 std::function<void(std::optional<ReferenceDate>)> completion) override;
    void ongoingEvent(ReferenceDate now, double lead, QObject* context,
                      std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)> completion)
        override;

    bool isRunning() const { return m_running; }
    const std::vector<MeetingScheduledEvent>& events() const { return m_events; }
    const std::optional<QString>& lastFailure() const { return m_lastFailure; }
    const MeetingScheduledRecordingPlanner& planner() const { return m_planner; }

private:
    void refresh();
    void postRefresh();
    void evaluate();
    void observeStart();
    void isStillEligible(const MeetingScheduledEvent& event, std::function<void(bool)> answer);
    bool mayRecord() const;
    bool isEligible(const MeetingScheduledEvent& event) const;
    bool isRecorded(const MeetingEventContext& context) const;
    std::vector<MeetingEventContext> recordedContexts() const;
    void setStatusMessage(std::optional<QString> message);
    void armTimer(ReferenceDate nextCheck, ReferenceDate now);

    Parts m_parts;
    MeetingScheduledRecordingPlanner m_planner;
    std::optional<QString> m_statusMessage;
    std::vector<MeetingScheduledEvent> m_events;
    TimerHandle m_timer;
    std::optional<CancellationSource> m_load;
    std::vector<QMetaObject::Connection> m_connections;
    std::optional<MeetingScheduledEvent> m_attemptedStart;
    std::optional<MeetingScheduledEvent> m_blockedEvent;
    std::optional<QString> m_lastFailure;
    std::uint64_t m_revision = 0;
    std::uint64_t m_subscription = 0; // drops deliveries queued before the last stop()
    bool m_running = false;
};

} // namespace korvel
