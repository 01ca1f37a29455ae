/*
 * Runs a PulseAudio context on a threaded main loop of its own and makes the library's
 * asynchronous requests look like blocking calls. A caller holding the lock starts a request and
 * sleeps in the loop's wait, which gives the lock up meanwhile; callbacks on the loop's thread
 * signal it, and it reads the state again. Event handlers sit in one map: their masks are merged
 * into a single server subscription, and arriving events are handed out from the map under the
 * same lock. Teardown runs in a fixed order: callbacks off, context gone, lock released, loop
 * stopped.
 */
#include "Platform/PulseAudio/PulseContext.h"

#include <pulse/pulseaudio.h>

namespace korvel {

namespace {

constexpr char kApplicationName[] = "Korvel";
constexpr char kApplicationId[] = "app.korvel.Korvel";

// Wakes the thread sleeping in wait(); the 0 means the loop's thread does not pause for the waiter
// to accept the signal.
void operationChanged(pa_operation*, void* mainloop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(mainloop), 0);
}

} // namespace

PulseContext::Lock::Lock(const PulseContext& context) : m_mainloop(context.m_mainloop)
{
    pa_threaded_mainloop_lock(m_mainloop);
}

PulseContext::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(m_mainloop);
}

// `kind` is only the fallback: PA_ERR_TIMEOUT comes out as unreachable whatever was passed, while
// PA_ERR_NOENTITY keeps the caller's kind.
AudioSystemFailure PulseContext::failureFor(int error, AudioSystemFailure::Kind kind)
{
    switch (error) {
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
        kind = AudioSystemFailure::Kind::refused;
        break;
    // A socket nobody listens on, or none at all, reads as a refused connection.
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_CONNECTIONTERMINATED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_TIMEOUT:
        kind = AudioSystemFailure::Kind::unreachable;
        break;
    default:
        break;
    }
    return AudioSystemFailure(kind, error, QString::fromUtf8(pa_strerror(error)));
}

// A constructor that throws gets no destructor call, so each failure after the loop exists runs
// tearDown() itself before throwing.
PulseContext::PulseContext(const QString& server, const QString& threadName)
{
    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        throw failureFor(PA_ERR_INTERNAL);
    // "app.korvel.pulseaudio" has 21 bytes and becomes "rvel.pulseaudio".
    if (!threadName.isEmpty()) // Linux thread names hold 15 bytes; keep the distinctive tail
        pa_threaded_mainloop_set_name(m_mainloop, threadName.toUtf8().right(15).constData());
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kApplicationName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, kApplicationId);
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_mainloop), kApplicationName, properties);
    pa_proplist_free(properties);
    if (!m_context) {
        tearDown();
        throw failureFor(PA_ERR_INTERNAL);
    }
    // Set before the loop starts and the connect begins, so no state change goes unnoticed; no
    // lock is needed while the loop's thread does not exist.
    pa_context_set_state_callback(m_context, &PulseContext::stateChanged, this);
    pa_context_set_subscribe_callback(
        m_context,
        [](pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self) {
            eventArrived(context, int(type), index, self);
        },
        this);
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        tearDown();
        throw failureFor(PA_ERR_INTERNAL);
    }
    int error = 0;
    {
        // This scope must close before tearDown() below: the loop may not be stopped by a thread
        // that holds its lock.
        Lock lock(*this);
        const QByteArray name = server.toUtf8();
        if (pa_context_connect(m_context, name.isEmpty() ? nullptr : name.constData(), PA_CONTEXT_NOAUTOSPAWN, nullptr)
            < 0) {
            error = pa_context_errno(m_context);
        } else {
            // The state is read with the lock held, and waiting releases the lock only once
            // asleep, so a change cannot slip in between the two.
            while (true) {
                const pa_context_state_t state = pa_context_get_state(m_context);
                if (state == PA_CONTEXT_READY)
                    break;
                if (!PA_CONTEXT_IS_GOOD(state)) {
                    error = pa_context_errno(m_context);
                    break;
                }
                pa_threaded_mainloop_wait(m_mainloop);
            }
        }
    }
    if (error != 0) {
        tearDown();
        throw failureFor(error);
    }
}

PulseContext::~PulseContext()
{
    tearDown();
}

// Copes with a half-built object: without a context only the loop is freed, and pointers already
// null are skipped.
void PulseContext::tearDown()
{
    if (m_context) {
        {
            Lock lock(*this);
            // Cleared before the disconnect, whose own state change would otherwise reach
            // stateChanged() and be announced as a lost connection.
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
    }
    if (m_mainloop) {
        // Joins the loop's thread, which needs the lock to finish; hence outside the scope above.
        pa_threaded_mainloop_stop(m_mainloop);
        pa_threaded_mainloop_free(m_mainloop);
        m_mainloop = nullptr;
    }
}

bool PulseContext::isReady() const
{
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// Uses up the caller's reference to `operation`. A broken connection cancels the operation, which
// ends the loop too.
bool PulseContext::wait(pa_operation* operation) const
{
    if (!operation)
        return false;
    pa_operation_set_state_callback(operation, operationChanged, m_mainloop);
    // signal() wakes every waiter for whatever reason, so waking proves nothing and the state is
    // checked again.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(m_mainloop);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_set_state_callback(operation, nullptr, nullptr);
    pa_operation_unref(operation);
    return done;
}

int PulseContext::waitUntilReady(pa_stream* stream) const
{
    while (true) {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_READY)
            return PA_OK;
        if (!PA_STREAM_IS_GOOD(state)) {
            const int error = pa_context_errno(m_context);
            // A stream that ended must not return 0, which callers read as ready.
            return error == PA_OK ? PA_ERR_UNKNOWN : error;
        }
        pa_threaded_mainloop_wait(m_mainloop);
    }
}

void PulseContext::releaseStream(pa_stream*& stream)
{
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    pa_stream_set_suspended_callback(stream, nullptr, nullptr);
    pa_stream_set_overflow_callback(stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream, nullptr, nullptr);
    // A stream that was never connected, failed or has ended is not "good" and has nothing to
    // disconnect.
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void PulseContext::signal() const
{
    pa_threaded_mainloop_signal(m_mainloop, 0);
}

AudioSystemFailure PulseContext::failure(AudioSystemFailure::Kind kind) const
{
    // Reads the context's latest error, so call it before another library call can replace that.
    const int error = pa_context_errno(m_context);
    return failureFor(error == PA_OK ? PA_ERR_UNKNOWN : error, kind);
}

void PulseContext::stateChanged(pa_context* context, void* self)
{
    auto* pulse = static_cast<PulseContext*>(self);
    // Signalled for every change, good or bad, since the constructor waits for either outcome.
    pulse->signal();
    // Handlers are added once the connection is ready, so a failed connect calls none.
    if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) || pulse->m_lostAnnounced)
        return;
    pulse->m_lostAnnounced = true;
    for (const auto& [id, subscriber] : pulse->m_subscribers)
        if (subscriber.mask & kConnectionLostMask)
            subscriber.handler(kConnectionLost, PA_INVALID_INDEX);
}

void PulseContext::eventArrived(pa_context*, int eventType, std::uint32_t index, void* self)
{
    const auto* context = static_cast<PulseContext*>(self);
    // The facility is a number, the mask a set of bits: a server event has facility 7, and 1 << 7
    // is 0x80, PA_SUBSCRIPTION_MASK_SERVER.
    const unsigned facility = unsigned(eventType) & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    for (const auto& [id, subscriber] : context->m_subscribers)
        if (subscriber.mask & (1u << facility))
            subscriber.handler(eventType, index);
}

int PulseContext::addEventHandler(unsigned facilityMask, EventHandler handler)
{
    Lock lock(*this);
    const int id = m_nextSubscriber++;
    // Stored first, because updateSubscription() builds the mask from the map; taken out again on
    // failure. Waiting for the server releases the lock, so the handler may run before its id is
    // returned.
    m_subscribers.emplace(id, Subscriber{facilityMask, std::move(handler)});
    if (!updateSubscription()) {
        m_subscribers.erase(id);
        throw failure();
    }
    return id;
}

void PulseContext::removeEventHandler(int id)
{
    Lock lock(*this);
    m_subscribers.erase(id);
    // The result does not matter here: the handler is already out of the map and is not called
    // again, even if the server goes on sending its events.
    updateSubscription();
}

// Each request replaces the server's whole mask, so the union of all handlers is sent: 0x1 and
// 0x80 give 0x81, and removing the second sends 0x1. The connection-lost bit is this class's own
// and is left out.
bool PulseContext::updateSubscription()
{
    unsigned mask = 0;
    for (const auto& [id, subscriber] : m_subscribers)
        mask |= subscriber.mask & ~kConnectionLostMask;
    if (mask == m_subscribedMask)
        return true;
    if (!isReady() || !wait(pa_context_subscribe(m_context, pa_subscription_mask_t(mask), nullptr, nullptr)))
        return false;
    // Recorded only after success, so a failed request is tried again at the next change.
    m_subscribedMask = mask;
    return true;
}

} // namespace korvel
