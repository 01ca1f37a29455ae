#pragma once
// A capture worker on the fake sound server and a hand-moved host clock, with sources fed
// in 10 ms buffers as the clock moves.

#include "Meetings/Capture/MeetingAudioCaptureWorker.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Capture/FakeCapturePlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace korvel::test {

inline const QString kMicrophone = QStringLiteral("mic");
inline const QString kMonitor = QStringLiteral("speakers.monitor");

class CaptureWorkerTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.filePath(QStringLiteral("Recording")); }
    QString trackPath(const QString& name) const { return QDir(folder()).filePath(name); }

    Outcome<void> start()
    {
        return await<void>([&](QObject* c, auto done) { worker->start(folder(), c, std::move(done)); });
    }
    void drain()
    {
        await<void>([&](QObject* c, auto done) { worker->drainNow(c, std::move(done)); });
    }
    MeetingAudioCaptureStatus status()
    {
        auto outcome = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { worker->status(c, std::move(done)); });
        return outcome.ok() ? outcome.get() : MeetingAudioCaptureStatus{};
    }
    Outcome<MeetingCapturedAudio> stop()
    {
        return await<MeetingCapturedAudio>([&](QObject* c, auto done) { worker->stop(c, std::move(done)); });
    }
    void pause()
    {
        await<void>([&](QObject* c, auto done) { worker->pause(c, std::move(done)); });
    }
    void resume()
    {
        await<void>([&](QObject* c, auto done) { worker->resume(c, std::move(done)); });
    }

    // Feeds `seconds` of constant levels to the named devices' open streams in 10 ms
    // buffers stamped with the clock, which moves along; the worker drains as it goes.
    void feed(double seconds, const std::map<QString, float>& levels)
    {
        const auto steps = std::llround(seconds / 0.01);
        for (long long step = 0; step < steps; ++step) {
            for (const auto& [device, level] : levels) {
                if (const auto format = audio.streamFormat(device)) {
                    const auto frames = size_t(std::llround(format->sampleRate * 0.01));
                    audio.feed(device, std::vector<float>(frames * size_t(format->channels), level), clock.now());
                }
            }
            clock.advance(0.01);
            if (step % 16 == 15)
                drain();
        }
        drain();
    }

    QTemporaryDir m_dir;
    FakeAudioCaptureSystem audio;
    FakeSystemSleep sleep;
    ManualHostClock clock{kOrigin};
    std::unique_ptr<MeetingAudioCaptureWorker> worker = std::make_unique<MeetingAudioCaptureWorker>(audio, sleep, clock);
};

} // namespace korvel::test
