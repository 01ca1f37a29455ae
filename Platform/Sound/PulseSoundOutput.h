#pragma once
// SoundOutput through PulseAudio. Each sound plays on a worker thread of its own
// stream; a newer sound flushes and closes the older one's stream before it starts.

#include "Platform/Sound/SoundOutput.h"

#include "Core/Log.h"
#include "Core/SerialWorker.h"

#include <QString>

#include <atomic>

KORVEL_DECLARE_LOG(lcSound)

namespace korvel {

class PulseSoundOutput final : public SoundOutput {
public:
    // `server` names a PulseAudio server ("unix:/path"); empty means the default one.
    explicit PulseSoundOutput(QString server = {});
    // Cuts off a playing sound and waits for the worker to stop.
    ~PulseSoundOutput() override;

    void play(PcmSound sound, double volume) override;
    // Blocks until every sound started so far has finished or failed (for shutdown and tests).
    void waitUntilIdle() { m_worker.waitUntilIdle(); }

private:
    void playNow(const PcmSound& sound, quint64 generation);
    bool superseded(quint64 generation) const { return generation != m_generation.load(); }

    QString m_server;
    std::atomic<quint64> m_generation{0};
    SerialWorker m_worker{QStringLiteral("app.korvel.sound")};
};

} // namespace korvel
