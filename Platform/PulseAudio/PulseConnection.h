#pragma once
// One connection to a PulseAudio server shared by every backend built on it: made on first
// use and made again after it broke, with the server-event handlers moved to the new one. Its
// loop's thread, "app.korvel.pulseaudio", runs every stream callback of those backends.

#include "Platform/PulseAudio/PulseContext.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace korvel {

class PulseConnection : public std::enable_shared_from_this<PulseConnection> {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one.
    explicit PulseConnection(QString server = {});
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // The ready context, connected again when the last one broke; throws AudioSystemFailure
    // when no server answers. Streams keep the context they were made on.
    std::shared_ptr<PulseContext> context();

    // Server events for one watcher, on whichever context is current; dropping it ends them.
    class Subscription {
    public:
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        // Attached to a connection that is still ready.
        bool isLive() const;

    private:
        friend class PulseConnection;
        Subscription(std::shared_ptr<PulseConnection> connection, unsigned facilityMask,
                     PulseContext::EventHandler handler);
        // With the connection's mutex held.
        void attach(std::shared_ptr<PulseContext> context);
        void detach();

        std::shared_ptr<PulseConnection> m_connection;
        unsigned m_mask;
        PulseContext::EventHandler m_handler;
        std::shared_ptr<PulseContext> m_context;
        int m_id = 0;
    };
    // Calls `handler` as PulseContext::addEventHandler does, now and on every later context;
    // throws AudioSystemFailure when the server cannot be reached or refuses.
    std::unique_ptr<Subscription> subscribe(unsigned facilityMask, PulseContext::EventHandler handler);

private:
    QString m_server;
    std::mutex m_mutex;
    std::shared_ptr<PulseContext> m_context;   // guarded by m_mutex
    std::vector<Subscription*> m_subscriptions; // guarded by m_mutex
};

} // namespace korvel
