/*
 * Shares one server context among its users and carries subscriptions over when it is replaced.
 * The check for a broken context is made in context(), so subscriptions move only when somebody
 * next asks for one. m_mutex guards the context, the list and what each subscription is attached
 * to, and is taken before the loop's lock.
 */
#include "Platform/PulseAudio/PulseConnection.h"

#include <algorithm>

namespace korvel {

PulseConnection::PulseConnection(QString server) : m_server(std::move(server)) {}

PulseConnection::~PulseConnection() = default;

std::shared_ptr<PulseContext> PulseConnection::context()
{
    std::lock_guard guard(m_mutex);
    if (m_context) {
        PulseContext::Lock lock(*m_context);
        if (m_context->isReady())
            return m_context;
    }
    m_context = std::make_shared<PulseContext>(m_server, QStringLiteral("app.korvel.pulseaudio"));
    // Watchers of a connection that broke carry on with the new one.
    for (Subscription* subscription : m_subscriptions) {
        // attach() detaches first, so a failure leaves this subscription not live until the next
        // renewal, while the others still move.
        try {
            subscription->attach(m_context);
        } catch (const AudioSystemFailure&) {
        }
    }
    return m_context;
}

std::unique_ptr<PulseConnection::Subscription> PulseConnection::subscribe(unsigned facilityMask,
                                                                          PulseContext::EventHandler handler)
{
    const auto pulse = context();
    std::unique_ptr<Subscription> subscription(new Subscription(shared_from_this(), facilityMask, std::move(handler)));
    // Taken only after context(), which locks the same mutex. Declared after `subscription`, it is
    // also released first if attach() throws, so that ~Subscription() can lock it.
    std::lock_guard guard(m_mutex);
    subscription->attach(pulse);
    m_subscriptions.push_back(subscription.get());
    return subscription;
}

PulseConnection::Subscription::Subscription(std::shared_ptr<PulseConnection> connection, unsigned facilityMask,
                                            PulseContext::EventHandler handler)
    : m_connection(std::move(connection)), m_mask(facilityMask), m_handler(std::move(handler))
{
}

PulseConnection::Subscription::~Subscription()
{
    std::lock_guard guard(m_connection->m_mutex);
    std::erase(m_connection->m_subscriptions, this);
    detach();
}

bool PulseConnection::Subscription::isLive() const
{
    std::lock_guard guard(m_connection->m_mutex);
    if (!m_context)
        return false;
    PulseContext::Lock lock(*m_context);
    return m_context->isReady();
}

void PulseConnection::Subscription::attach(std::shared_ptr<PulseContext> context)
{
    detach();
    m_id = context->addEventHandler(m_mask, m_handler);
    // Stored only once the handler is added, so detach() has nothing to remove after a failure.
    m_context = std::move(context);
}

void PulseConnection::Subscription::detach()
{
    if (m_context)
        m_context->removeEventHandler(m_id);
    m_context.reset();
}

} // namespace korvel
