#pragma once
// SoundOutput through PulseAudio, on the shared PulseConnection. Each sound plays on a worker
// thread in a playback stream of its own; a newer sound flushes and closes the older one's
// stream before it starts.

#include "Platform/Sound/SoundOutput.h"

#include "Core/Log.h"
#include "Core/SerialWorker.h"

#include <QString>

#include <atomic>
#include <memory>

KORVEL_DECLARE_LOG(lcSound)

namespace korvel {

class PulseConnection;

class PulseSoundOutput final : public SoundOutput {
public:
    // Plays on `connection`, made on first use and made again after it broke.
    explicit PulseSoundOutput(std::shared_ptr<PulseConnection> connection);
    // On a connection of its own to `server` ("unix:/path"; empty for the default one).
    explicit PulseSoundOutput(QString server = {});
    // Cuts off a playing sound and waits for the worker to stop.
    ~PulseSoundOutput() override;

    void play(PcmSound sound, double volume) override;
    // Blocks until every sound started so far has finished or failed (for shutdown and tests).
    void waitUntilIdle() { m_worker.waitUntilIdle(); }

private:
    void playNow(const PcmSound& sound, quint64 generation);
    bool superseded(quint64 generation) const { return generation != m_generation.load(); }

    std::shared_ptr<PulseConnection> m_connection;
    std::atomic<quint64> m_generation{0};
    SerialWorker m_worker{QStringLiteral("app.korvel.sound")};
};

} // namespace korvel
