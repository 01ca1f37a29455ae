#pragma once
// AudioInputClients on PulseAudio: the source outputs that are not corked and record from a
// source that is not a sink's monitor, with their streams' application properties. Watches
// follow source-output and source events.

#include "Platform/AudioCapture/AudioInputClients.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace korvel {

class PulseContext;

class PulseAudioInputClients final : public AudioInputClients {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one. The
    // connection is made on first use and made again after it broke; watches move to the
    // new connection. Watches must go before the object.
    explicit PulseAudioInputClients(QString server = {});
    ~PulseAudioInputClients() override;

    std::vector<AudioInputClient> current() override;
    std::unique_ptr<AudioInputClientWatch> watch(std::function<void()> changed) override;

private:
    class Watch;
    // Null when the server cannot be reached.
    std::shared_ptr<PulseContext> connection();

    QString m_server;
    std::mutex m_mutex;
    std::shared_ptr<PulseContext> m_context; // guarded by m_mutex
    std::vector<Watch*> m_watches;           // guarded by m_mutex
};

} // namespace korvel
