#pragma once
// A connection to the PulseAudio server (PipeWire's PulseAudio server works the same) on a
// threaded main loop of its own. The library's callbacks run on the loop's thread with the
// loop locked; any other thread holds a Lock around its calls into the library.

#include "Platform/AudioCapture/AudioSystemFailure.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

namespace korvel {

class PulseContext {
public:
    // Connects to `server` ("unix:/path"; empty for the default server) and waits until the
    // connection is ready; the loop's thread carries `threadName` (its last 15 bytes) when
    // given. Throws AudioSystemFailure (Kind::unreachable when no server answers,
    // Kind::refused when turned away).
    explicit PulseContext(const QString& server = {}, const QString& threadName = {});
    // Disconnects; every stream made on the context must be gone by then.
    ~PulseContext();
    PulseContext(const PulseContext&) = delete;
    PulseContext& operator=(const PulseContext&) = delete;

    pa_context* context() const { return m_context; }
    pa_threaded_mainloop* mainloop() const { return m_mainloop; }

    // Holds the loop's lock for a scope; not for use on the loop's own thread.
    class Lock {
    public:
        explicit Lock(const PulseContext& context);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* m_mainloop;
    };

    // With the lock held: the connection is still usable.
    bool isReady() const;
    // With the lock held: waits until `operation` finishes and releases it. False when it
    // could not be started or was cancelled because the connection broke.
    bool wait(pa_operation* operation) const;
    // With the lock held: waits until `stream`, just connected and calling signal() on every
    // state change, is ready. Returns 0, or the error that ended it.
    int waitUntilReady(pa_stream* stream) const;
    // With the lock held: clears every callback of `stream`, disconnects it, drops it and
    // sets it to null; none of its callbacks runs after this. Does nothing for null.
    static void releaseStream(pa_stream*& stream);
    // With the lock held (on the loop's thread in callbacks): wakes every waiter.
    void signal() const;
    // With the lock held: the failure of the last call that failed on this context.
    AudioSystemFailure failure(AudioSystemFailure::Kind kind = AudioSystemFailure::Kind::failed) const;

    // Calls `handler(eventType, index)` on the loop's thread, with the loop locked, for
    // server events whose facility is in `facilityMask` (PA_SUBSCRIPTION_MASK_*); a handler
    // must not call back into the context. Takes the lock itself; throws when the server
    // refuses the subscription. Returns an id for removeEventHandler. With
    // kConnectionLostMask in the mask, the handler is also called once with kConnectionLost
    // when the connection breaks.
    using EventHandler = std::function<void(int eventType, std::uint32_t index)>;
    static constexpr unsigned kConnectionLostMask = 1u << 31;
    static constexpr int kConnectionLost = -1;
    int addEventHandler(unsigned facilityMask, EventHandler handler);
    void removeEventHandler(int id);

    // The failure for a PulseAudio error code: refused for access errors, unreachable for a
    // server that does not answer, else `kind`.
    static AudioSystemFailure failureFor(int error, AudioSystemFailure::Kind kind = AudioSystemFailure::Kind::failed);

private:
    struct Subscriber {
        unsigned mask;
        EventHandler handler;
    };
    static void stateChanged(pa_context* context, void* self);
    static void eventArrived(pa_context* context, int eventType, std::uint32_t index, void* self);
    bool updateSubscription();
    void tearDown();

    pa_threaded_mainloop* m_mainloop = nullptr;
    pa_context* m_context = nullptr;
    std::map<int, Subscriber> m_subscribers; // guarded by the loop's lock
    int m_nextSubscriber = 1;
    unsigned m_subscribedMask = 0;
    bool m_lostAnnounced = false; // guarded by the loop's lock
};

} // namespace korvel
