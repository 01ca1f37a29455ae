/*
 * Lists the applications that record from an input, and tells a caller when that list may have
 * changed. current() runs two server queries one after the other, whose callbacks fill one
 * Listing, and joins the results once both are in. watch() says only that something changed, so a
 * caller has to ask current() again for the new list. When no connection can be had, current()
 * gives an empty list and watch() a null pointer.
 */
#include "Platform/PulseAudio/PulseAudioInputClients.h"

#include "Platform/PulseAudio/PulseConnection.h"

#include <pulse/pulseaudio.h>

#include <set>

namespace korvel {

namespace {

// A stream's properties are copied from its client when it is made and change with the
// stream's own events, so the clients' events would tell nothing more.
constexpr unsigned kWatchedFacilities =
    PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_SOURCE | PulseContext::kConnectionLostMask;
// The application id a Flatpak sandbox presents, as PipeWire's PulseAudio server sets it.
constexpr char kPortalAppIdProperty[] = "pipewire.access.portal.app_id";

// A null list or an absent key gives a null QString, which reads on as empty text or, through
// toInt(), as 0.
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

// The closing call has `end` set, positive when the list is complete and negative on an error, and
// carries no source. Only that call wakes the waiting thread.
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
    // A corked stream is paused and captures nothing. One without a source could not be checked
    // against the monitors.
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

// isLive() needs a subscription, so watch() returns null instead of a Watch whose subscribing
// failed.
struct Watch final : AudioInputClientWatch {
    bool isLive() const override { return subscription->isLive(); }
    std::unique_ptr<PulseConnection::Subscription> subscription;
};

} // namespace

PulseAudioInputClients::PulseAudioInputClients(std::shared_ptr<PulseConnection> connection)
    : m_connection(std::move(connection))
{
}

PulseAudioInputClients::PulseAudioInputClients(QString server)
    : PulseAudioInputClients(std::make_shared<PulseConnection>(std::move(server)))
{
}

PulseAudioInputClients::~PulseAudioInputClients() = default;

std::vector<AudioInputClient> PulseAudioInputClients::current()
{
    std::shared_ptr<PulseContext> pulse;
    try {
        pulse = m_connection->context();
    } catch (const AudioSystemFailure&) {
        return {};
    }
    Listing listing;
    listing.pulse = pulse.get();
    {
        PulseContext::Lock lock(*pulse);
        if (!pulse->wait(pa_context_get_source_info_list(pulse->context(), sourceArrived, &listing))
            || !pulse->wait(pa_context_get_source_output_info_list(pulse->context(), outputArrived, &listing)))
            return {};
    }
    std::vector<AudioInputClient> clients;
    // With source 3 a monitor and streams on sources 1 and 3, only the stream on 1 stays. Two
    // streams of one application stay two entries.
    for (auto& [source, client] : listing.outputs)
        if (!listing.monitors.contains(source))
            clients.push_back(std::move(client));
    return clients;
}

std::unique_ptr<AudioInputClientWatch> PulseAudioInputClients::watch(std::function<void()> changed)
{
    auto watch = std::make_unique<Watch>();
    try {
        watch->subscription =
            m_connection->subscribe(kWatchedFacilities, [changed = std::move(changed)](int, std::uint32_t) { changed(); });
    } catch (const AudioSystemFailure&) {
        return nullptr;
    }
    return watch;
}

} // namespace korvel
