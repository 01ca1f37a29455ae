#pragma once
// AudioInputClients on PulseAudio: the source outputs that are not corked and record from a
// source that is not a sink's monitor, with their streams' application properties. Watches
// follow source-output and source events.

#include "Platform/AudioCapture/AudioInputClients.h"

#include <QString>

#include <memory>

namespace korvel {

class PulseConnection;

class PulseAudioInputClients final : public AudioInputClients {
public:
    // Works on `connection`, made on first use and made again after it broke; watches move
    // to the new connection. Watches must go before the object.
    explicit PulseAudioInputClients(std::shared_ptr<PulseConnection> connection);
    // On a connection of its own to `server` ("unix:/path"; empty for the default one).
    explicit PulseAudioInputClients(QString server = {});
    ~PulseAudioInputClients() override;

    std::vector<AudioInputClient> current() override;
    std::unique_ptr<AudioInputClientWatch> watch(std::function<void()> changed) override;

private:
    std::shared_ptr<PulseConnection> m_connection;
};

} // namespace korvel
