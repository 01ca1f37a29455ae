/*
 * Calendar triggers, preference changes and the timer lead to refresh(), which loads events and
 * hands them to evaluate(). Recording store changes skip the load: they run observeStart() and
 * then evaluate() on the events already held. evaluate() asks the planner for a decision, starts
 * what is due, picks the status line and arms the timer that leads back to refresh(). Two counters
 * keep late callbacks out: m_subscription changes on start() and stop(), and m_revision on each
 * load.
 */
#include "Meetings/Scheduling/ScheduledRecordingController.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace korvel {

namespace {

// Seconds. Floor for armTimer(), so a check time that is already past still gives a short positive
// delay instead of an immediate loop.
constexpr double kShortestTimer = 0.1;
// Seconds before its start at which an event begins to count in hasPendingStart(): one starting at
// 10:02:00 counts from 10:00:00.
constexpr double kPendingLead = 120;

QString tr(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("ScheduledRecordingController", text, comment);
}

QString microphoneMessage(const QString& title)
{
    //: %1 is a meeting title
    return tr("Allow microphone access before the scheduled start to record %1.", "%1 is a meeting title").arg(title);
}

QString waitingForAvailabilityMessage(const QString& title)
{
    //: %1 is a meeting title
    return tr("Scheduled recording for %1 is waiting for recording to become available.", "%1 is a meeting title")
        .arg(title);
}

QString waitingForRecordingMessage(const QString& title)
{
    //: %1 is a meeting title
    return tr("Scheduled recording for %1 is waiting for the current recording to finish.", "%1 is a meeting title")
        .arg(title);
}

QString notInTimeMessage(const QString& title)
{
    //: %1 is a meeting title
    return tr("Scheduled recording for %1 could not start in time.", "%1 is a meeting title").arg(title);
}

QString failedMessage(const QString& title, const QString& error)
{
    //: %1 is a meeting title, %2 an error message
    return tr("Scheduled recording for %1 failed: %2", "%1 is a meeting title, %2 an error message")
        .arg(title, error);
}

QString calendarAccessMessage()
{
    return tr("Allow Calendar access to start scheduled meeting recordings.");
}

// Returns the first match as a pointer into `events`, or null; it is valid only while that vector
// lives unchanged.
const MeetingScheduledEvent* sameOccurrence(const std::vector<MeetingScheduledEvent>& events,
                                            const MeetingEventContext& context)
{
    const auto found = std::find_if(events.begin(), events.end(),
                                    [&](const MeetingScheduledEvent& e) { return e.context.matches(context); });
    return found == events.end() ? nullptr : &*found;
}

} // namespace

// Presence is watched once, here, while each call of the returned trigger only adds a connection
// to the shared timer. Stopping and starting the controller therefore adds no further watchers.
ScheduledRecordingController::Trigger ScheduledRecordingController::wakeTrigger(SessionPresence& presence,
                                                                              QObject* owner)
{
    auto* woke = new QTimer(owner); // one reload per burst of reports
    woke->setSingleShot(true);
    // Restarting a zero-interval single-shot timer merges reports: a wake and an unlock handled
    // before the event loop reaches the timer give one timeout.
    woke->setInterval(0);
    // The callbacks held by `presence` and the returned trigger can outlive `owner`, which deletes
    // the timer. The guarded pointer then turns them into no-ops, and the trigger returns an empty
    // connection.
    QPointer<QTimer> relay(woke);
    auto fire = [relay] {
        if (relay)
            relay->start();
    };
    presence.watch({[fire](bool goingToSleep) { if (!goingToSleep) fire(); },
                    [fire](bool active) { if (active) fire(); },
                    [fire](bool locked) { if (!locked) fire(); }});
    return [relay](QObject* receiver, std::function<void()> reload) {
        return relay ? connect(relay.data(), &QTimer::timeout, receiver, std::move(reload)) : QMetaObject::Connection();
    };
}

// Parts holds references, so the store, preferences, clock and scheduler must outlive the
// controller. Nothing is loaded or connected until start().
ScheduledRecordingController::ScheduledRecordingController(Parts parts, QObject* parent)
    : MeetingScheduledRecordingController(parent), m_parts(std::move(parts))
{
}

ScheduledRecordingController::~ScheduledRecordingController()
{
    if (m_load)
        m_load->cancel();
}

void ScheduledRecordingController::start()
{
    // A second start() would connect each source twice and reload twice per change.
    if (m_running)
        return;
    m_running = true;
    // The handlers below capture this number. If start() makes it 1, stop() 2 and the next start()
    // 3, a delivery queued under 1 no longer matches and is dropped.
    const std::uint64_t subscription = ++m_subscription;
    QPointer<ScheduledRecordingController> self(this);
    for (const Trigger& trigger : m_parts.triggers)
        m_connections.push_back(trigger(this, [self] {
            if (self)
                self->postRefresh();
        }));

    auto onPreferences = [this, subscription] {
        if (subscription == m_subscription)
            refresh();
    };
    MeetingRecordingPreferences* preferences = &m_parts.preferences;
    // Queued, so refresh() runs after the code that changed the preference has returned, not in
    // the middle of it.
    for (auto signal : {&MeetingRecordingPreferences::automaticallyRecordMeetingsChanged,
                        &MeetingRecordingPreferences::offersToRecordCallsChanged,
                        &MeetingRecordingPreferences::stopsWhenCallEndsChanged,
                        &MeetingRecordingPreferences::overridesChanged})
        m_connections.push_back(connect(preferences, signal, this, onPreferences, Qt::QueuedConnection));

    auto onStore = [this, subscription] {
        if (subscription != m_subscription)
            return;
        // Must come before evaluate(): it may set m_lastFailure, which evaluate() then uses to
        // choose the status line.
        observeStart();
        evaluate();
    };
    MeetingRecordingControl* recording = &m_parts.store.recording();
    for (auto signal : {&MeetingRecordingControl::isStartingChanged, &MeetingRecordingControl::errorMessageChanged})
        m_connections.push_back(connect(recording, signal, this, onStore, Qt::QueuedConnection));
    m_connections.push_back(
        connect(&m_parts.store.list(), &MeetingList::recordsChanged, this, onStore, Qt::QueuedConnection));
    // One pass without waiting for a store signal. stop() keeps m_attemptedStart, so a restart may
    // find an attempt whose outcome is already known.
    QMetaObject::invokeMethod(this, onStore, Qt::QueuedConnection);

    refresh();
}

// Ends the deliveries but keeps the events, the blocked event, the last failure and the status
// message, so those getters still return their last values.
void ScheduledRecordingController::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Disconnecting does not take back calls already posted with invokeMethod; the new number
    // makes them do nothing.
    ++m_subscription;
    m_timer.cancel();
    if (m_load) {
        m_load->cancel();
        m_load.reset();
    }
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

// Puts the reload off to the event loop. A timer callback thus returns before refresh() can lead
// to armTimer(), which replaces the handle of the timer that has just fired.
void ScheduledRecordingController::postRefresh()
{
    const std::uint64_t subscription = m_subscription;
    QMetaObject::invokeMethod(
        this,
        [this, subscription] {
            if (subscription == m_subscription)
                refresh();
        },
        Qt::QueuedConnection);
}

void ScheduledRecordingController::refresh()
{
    if (!m_running)
        return;
    // Without consent all calendar state and messages go, and no timer is armed. The next look
    // then comes from a trigger or a preference change, because evaluate() also returns early. The
    // planner is not touched here.
    if (!m_parts.preferences.hasAutomaticRecordingConsent()) {
        if (m_load) {
            m_load->cancel();
            m_load.reset();
        }
        m_timer.cancel();
        m_events.clear();
        m_attemptedStart.reset();
        m_blockedEvent.reset();
        m_lastFailure.reset();
        setStatusMessage(std::nullopt);
        return;
    }
    // Numbers the loads so that only the newest may write m_events: if load 4 answers after load 5
    // was begun, its result is dropped.
    const std::uint64_t revision = ++m_revision;
    if (m_load)
        m_load->cancel();
    m_load.emplace();
    const CancellationToken token = m_load->token();
    m_parts.loader->loadEvents(m_parts.clock.now(), token, this,
                               [this, revision, token](std::vector<MeetingScheduledEvent> events) {
                                   // Covers stop(), a newer refresh() and withdrawn consent. The
                                   // last cancels the load without raising m_revision, so the
                                   // token has to be checked too.
                                   if (!m_running || revision != m_revision || token.isCancelled())
                                       return;
                                   m_events = std::move(events);
                                   evaluate();
                               });
}

// The common gate for a start. isStillEligible() asks it both before and after its load, since
// each part can change in between.
bool ScheduledRecordingController::mayRecord() const
{
    return m_running && m_parts.preferences.hasAutomaticRecordingConsent() && m_parts.hasMicrophoneAuthorization();
}

bool ScheduledRecordingController::isEligible(const MeetingScheduledEvent& event) const
{
    return MeetingScheduledRecordingPlanner::isEligible(event, m_parts.preferences);
}

// Copies the contexts of all records for the planner and hasPendingStart(); isRecorded() answers
// the same question for one event without a copy.
std::vector<MeetingEventContext> ScheduledRecordingController::recordedContexts() const
{
    std::vector<MeetingEventContext> recorded;
    for (const MeetingRecord& record : m_parts.store.list().records())
        recorded.push_back(record.event);
    return recorded;
}

bool ScheduledRecordingController::isRecorded(const MeetingEventContext& context) const
{
    const QList<MeetingRecord>& records = m_parts.store.list().records();
    return std::any_of(records.begin(), records.end(),
                       [&](const MeetingRecord& record) { return record.event.matches(context); });
}

// Works on the events already loaded and never loads itself, so it may run on each store change.
// The order matters: drop an outdated blocked event, decide, try the start, choose one message,
// arm the timer.
void ScheduledRecordingController::evaluate()
{
    if (!m_running || !m_parts.preferences.hasAutomaticRecordingConsent())
        return;
    const ReferenceDate now = m_parts.clock.now();

    // Forgets a blocked event that is no longer eligible, or that left the calendar while its
    // start window was open. Once the window has ended, absence from m_events no longer clears it,
    // so the check further down can still report it as not started in time.
    if (m_blockedEvent) {
        const MeetingScheduledEvent& blocked = *m_blockedEvent;
        if (!isEligible(blocked))
            m_blockedEvent.reset();
        else if (now < MeetingScheduledRecordingPlanner::windowEnd(blocked)
                 && !sameOccurrence(m_events, blocked.context))
            m_blockedEvent.reset();
    }

    MeetingStore& store = m_parts.store;
    // While the list is loading, its records may be incomplete and a meeting already recorded
    // could look new, so loading blocks a start just as a running, starting or stopping recording
    // does.
    const bool canStart = m_parts.hasMicrophoneAuthorization() && !store.list().isLoading() && !store.recording().isStarting()
                          && !store.recording().isStopping() && !store.recording().activeMeetingID() && store.recording().canStartRecording();
    const MeetingScheduledRecordingDecision decision =
        m_planner.decide(m_events, now, m_parts.preferences, recordedContexts(), canStart);

    if (decision.due) {
        // A copy, because the store may call the eligibility check after `decision` is gone.
        const MeetingScheduledEvent due = *decision.due;
        QPointer<ScheduledRecordingController> self(this);
        store.recording().start(due.context, [self, due](std::function<void(bool)> answer) {
            if (!self) {
                answer(false);
                return;
            }
            self->isStillEligible(due, std::move(answer));
        });
        // Tells whether the store took the request. Only then is the event marked as attempted;
        // otherwise it stays unmarked and this pass goes on to choose a message and arm the timer.
        if (store.recording().isStarting()) {
            m_planner.markAttempted(due);
            m_attemptedStart = due;
            m_blockedEvent.reset();
            m_lastFailure.reset();
            setStatusMessage(std::nullopt);
            // Runs once more with isStarting() true, which makes canStart false. That inner pass
            // chooses the message and arms the timer, so the outer one must return without using
            // its older decision.
            evaluate();
            return;
        }
    }

    // The first branch that applies sets the message: blocked, missed, blocked until the window
    // closed, an earlier failure, then calendar access.
    if (decision.blocked) {
        const MeetingScheduledEvent& blocked = *decision.blocked;
        m_blockedEvent = blocked;
        const QString& title = blocked.context.title;
        // Microphone access comes first. If no meeting is active and the store could record,
        // something else holds the start, such as a list still loading, and the text speaks of
        // availability. Otherwise it names the current recording.
        if (!m_parts.hasMicrophoneAuthorization())
            setStatusMessage(microphoneMessage(title));
        else if (!store.recording().activeMeetingID() && store.recording().canStartRecording())
            setStatusMessage(waitingForAvailabilityMessage(title));
        else
            setStatusMessage(waitingForRecordingMessage(title));
    } else if (decision.missed) {
        m_blockedEvent.reset();
        m_lastFailure = notInTimeMessage(decision.missed->context.title);
        setStatusMessage(m_lastFailure);
    } else if (m_blockedEvent && now >= MeetingScheduledRecordingPlanner::windowEnd(*m_blockedEvent)
               && !isRecorded(m_blockedEvent->context)) {
        // The event stayed blocked until its window ended and has no record. The title is read
        // before the reset destroys it.
        m_lastFailure = notInTimeMessage(m_blockedEvent->context.title);
        m_blockedEvent.reset();
        setStatusMessage(m_lastFailure);
    } else if (m_lastFailure) {
        // A failure stays on show through later passes until a scheduled start is accepted,
        // consent is withdrawn or a newer failure replaces it.
        setStatusMessage(m_lastFailure);
    } else {
        setStatusMessage(m_parts.loader->hasFullAccess() ? std::nullopt : std::optional(calendarAccessMessage()));
    }
    armTimer(decision.nextCheck, now);
}

// Replaces the previous timer, so one is pending at most. A check 45 seconds ahead waits 45
// seconds; one 3 seconds in the past gives -3, raised to 0.1.
void ScheduledRecordingController::armTimer(ReferenceDate nextCheck, ReferenceDate now)
{
    m_timer.cancel();
    const double interval = std::max(nextCheck.secondsSince(now), kShortestTimer);
    QPointer<ScheduledRecordingController> self(this);
    m_timer = m_parts.scheduler.after(seconds(interval), [self] {
        if (self)
            self->postRefresh();
    });
}

// Settles the last attempt. While the store is starting, or when there is neither a record nor an
// error yet, the attempt is kept for the next store change. A record is looked for before an
// error, so an error message cannot turn a recorded meeting into a failed one.
void ScheduledRecordingController::observeStart()
{
    if (!m_attemptedStart)
        return;
    MeetingStore& store = m_parts.store;
    if (store.recording().isStarting())
        return;
    if (isRecorded(m_attemptedStart->context)) {
        m_attemptedStart.reset();
        return;
    }
    if (const std::optional<QString> error = store.recording().errorMessage()) {
        m_lastFailure = failedMessage(m_attemptedStart->context.title, *error);
        m_attemptedStart.reset();
        setStatusMessage(m_lastFailure);
    }
}

// The store's last question before it records. Each path calls `answer` once, with false when in
// doubt. The load gets no cancellation token of ours, so stop() does not cancel it; mayRecord()
// then gives false.
void ScheduledRecordingController::isStillEligible(const MeetingScheduledEvent& event, std::function<void(bool)> answer)
{
    if (!mayRecord()) {
        answer(false);
        return;
    }
    // Answered through the store, which outlives the controller, so the store hears false
    // when the controller has gone meanwhile; the load keeps its loader.
    QPointer<ScheduledRecordingController> self(this);
    m_parts.loader->loadEvents(
        m_parts.clock.now(), {}, &m_parts.store,
        [self, event, answer, loader = m_parts.loader](std::vector<MeetingScheduledEvent> events) {
            if (!self || !self->mayRecord()) {
                answer(false);
                return;
            }
            // Reads the clock again, since the load took time, and judges the freshly loaded event
            // rather than the captured one. For a meeting from 10:00 to 10:30, an answer at
            // 10:30:00 is false because endsAt must be later than now.
            const ReferenceDate now = self->m_parts.clock.now();
            const MeetingScheduledEvent* current = sameOccurrence(events, event.context);
            answer(current && current->hasIdentity() && current->startsAt <= now && current->endsAt > now
                   && now < MeetingScheduledRecordingPlanner::windowEnd(*current) && self->isEligible(*current)
                   && !self->isRecorded(current->context));
        });
}

// Judges the last loaded events without a new load, so before the first load it is false. An
// attempted event no longer counts, even if its attempt failed.
bool ScheduledRecordingController::hasPendingStart(ReferenceDate now) const
{
    if (!mayRecord())
        return false;
    const std::vector<MeetingEventContext> recorded = recordedContexts();
    return std::any_of(m_events.begin(), m_events.end(), [&](const MeetingScheduledEvent& e) {
        return e.hasIdentity() && e.endsAt > now && e.startsAt <= now.addingSeconds(kPendingLead)
               && now < MeetingScheduledRecordingPlanner::windowEnd(e) && isEligible(e)
               && std::none_of(recorded.begin(), recorded.end(),
                               [&](const MeetingEventContext& c) { return c.matches(e.context); })
               && !m_planner.wasAttempted(e.context);
    });
}

// Does a load of its own and needs neither start() nor consent. It completes with nullopt when the
// occurrence is not among the loaded events.
void ScheduledRecordingController::endDate(const MeetingEventContext& event, QObject* context,
                                           std::function<void(std::optional<ReferenceDate>)> completion)
{
    m_parts.loader->loadEvents(m_parts.clock.now(), {}, context,
                               [event, completion](std::vector<MeetingScheduledEvent> events) {
                                   const MeetingScheduledEvent* found = sameOccurrence(events, event);
                                   completion(found ? std::optional(found->endsAt) : std::nullopt);
                               });
}

// The caller's `now` serves both the load and the choice, so the result fits one moment even if
// the load is slow.
void ScheduledRecordingController::ongoingEvent(
    ReferenceDate now, double lead, QObject* context,
    std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)> completion)
{
    m_parts.loader->loadEvents(now, {}, context,
                               [now, lead, completion](std::vector<MeetingScheduledEvent> events) {
                                   const auto event = MeetingScheduledRecordingPlanner::ongoingEvent(events, now, lead);
                                   completion(event ? std::optional(std::pair(event->context, event->endsAt))
                                                    : std::nullopt);
                               });
}

// Emits on each call, even when the text is the same, so listeners must cope with repeats.
void ScheduledRecordingController::setStatusMessage(std::optional<QString> message)
{
    m_statusMessage = std::move(message);
    emit statusMessageChanged();
}

} // namespace korvel

#include "moc_ScheduledRecordingController.cpp"
