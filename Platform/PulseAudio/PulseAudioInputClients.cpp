#include "Platform/PulseAudio/PulseAudioInputClients.h"

#include "Platform/PulseAudio/PulseContext.h"

#include <pulse/pulseaudio.h>

#include <set>

namespace korvel {

namespace {

constexpr unsigned kWatchedFacilities = PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_SOURCE;
// The application id a Flatpak sandbox presents, as PipeWire's PulseAudio server sets it.
constexpr char kPortalAppIdProperty[] = "pipewire.access.portal.app_id";

QString property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

struct Listing {
    const PulseContext* pulse = nullptr;
    std::set<std::uint32_t> monitors;
    std::vector<std::pair<std::uint32_t, AudioInputClient>> outputs; // with their source
};

void sourceArrived(pa_context*, const pa_source_info* info, int end, void* data)
{
    auto* listing = static_cast<Listing*>(data);
    if (end) {
        listing->pulse->signal();
        return;
    }
    if (info && info->monitor_of_sink != PA_INVALID_INDEX)
        listing->monitors.insert(info->index);
}

void outputArrived(pa_context*, const pa_source_output_info* info, int end, void* data)
{
    auto* listing = static_cast<Listing*>(data);
    if (end) {
        listing->pulse->signal();
        return;
    }
    if (!info || info->corked || info->source == PA_INVALID_INDEX)
        return;
    AudioInputClient client;
    client.pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID).toInt();
    client.binary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
    client.applicationId = property(info->proplist, PA_PROP_APPLICATION_ID);
    client.applicationName = property(info->proplist, PA_PROP_APPLICATION_NAME);
    client.sandboxAppId = property(info->proplist, kPortalAppIdProperty);
    listing->outputs.emplace_back(info->source, std::move(client));
}

} // namespace

// Server events for one watcher; moved to the new connection whenever the object reconnects.
class PulseAudioInputClients::Watch final : public AudioInputClientWatch {
public:
    Watch(PulseAudioInputClients& owner, std::function<void()> changed)
        : m_owner(owner), m_changed(std::move(changed))
    {
    }
    ~Watch() override
    {
        std::lock_guard guard(m_owner.m_mutex);
        std::erase(m_owner.m_watches, this);
        detach();
    }

    // With the owner's mutex held.
    void attach(std::shared_ptr<PulseContext> pulse)
    {
        detach();
        m_id = pulse->addEventHandler(kWatchedFacilities, [changed = m_changed](int, std::uint32_t) { changed(); });
        m_pulse = std::move(pulse);
    }

private:
    void detach()
    {
        if (m_pulse)
            m_pulse->removeEventHandler(m_id);
        m_pulse.reset();
    }

    PulseAudioInputClients& m_owner;
    std::function<void()> m_changed;
    std::shared_ptr<PulseContext> m_pulse;
    int m_id = 0;
};

PulseAudioInputClients::PulseAudioInputClients(QString server) : m_server(std::move(server)) {}

PulseAudioInputClients::~PulseAudioInputClients() = default;

std::shared_ptr<PulseContext> PulseAudioInputClients::connection()
{
    std::lock_guard guard(m_mutex);
    if (m_context) {
        PulseContext::Lock lock(*m_context);
        if (m_context->isReady())
            return m_context;
    }
    try {
        m_context = std::make_shared<PulseContext>(m_server);
    } catch (const AudioSystemFailure&) {
        m_context.reset();
        return nullptr;
    }
    // Watches of a connection that broke carry on with the new one.
    for (Watch* watch : m_watches) {
        try {
            watch->attach(m_context);
        } catch (const AudioSystemFailure&) {
        }
    }
    return m_context;
}

std::vector<AudioInputClient> PulseAudioInputClients::current()
{
    const auto pulse = connection();
    if (!pulse)
        return {};
    Listing listing;
    listing.pulse = pulse.get();
    {
        PulseContext::Lock lock(*pulse);
        if (!pulse->wait(pa_context_get_source_info_list(pulse->context(), sourceArrived, &listing))
            || !pulse->wait(pa_context_get_source_output_info_list(pulse->context(), outputArrived, &listing)))
            return {};
    }
    std::vector<AudioInputClient> clients;
    for (auto& [source, client] : listing.outputs)
        if (!listing.monitors.contains(source))
            clients.push_back(std::move(client));
    return clients;
}

std::unique_ptr<AudioInputClientWatch> PulseAudioInputClients::watch(std::function<void()> changed)
{
    const auto pulse = connection();
    if (!pulse)
        return nullptr;
    auto watch = std::make_unique<Watch>(*this, std::move(changed));
    std::lock_guard guard(m_mutex);
    try {
        watch->attach(pulse);
    } catch (const AudioSystemFailure&) {
        return nullptr;
    }
    m_watches.push_back(watch.get());
    return watch;
}

} // namespace korvel
