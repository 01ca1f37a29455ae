#pragma once
// VoiceAudio answering from the test: the microphone question waits for an answer, a
// recorder writes a small file and reports what the test sets, a player moves by hand, and
// file lengths can be held back to keep the store's library load from finishing.

#include "Core/KorvelError.h"
#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/VoiceAudio.h"

#include <QFile>
#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <memory>
#include <vector>

namespace korvel::test {

// The recorder stops on the store's files worker: what it reads and writes there is atomic.
struct FakeRecorderState {
    QString path;
    std::function<void(AudioRecorderEvent)> events;
    std::atomic<double> time = 0;
    AudioMeter meter;
    std::atomic<bool> recording = false;
    std::atomic<bool> stopped = false;
    bool failRecord = false;
};

struct FakePlayerState {
    QString path;
    std::function<void()> finished;
    double duration = 10;
    double time = 0;
    bool playing = false;
    bool failPlay = false;
    std::atomic<bool> closed = false; // the player has gone
};

class FakeVoiceAudio final : public VoiceAudio {
public:
    void requestMicrophone(std::function<void(MicrophoneAnswer)> answer) override { questions.push_back(std::move(answer)); }

    std::unique_ptr<AudioRecorder> makeRecorder(const QString& path, std::function<void(AudioRecorderEvent)> events) override
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw KorvelError(QStringLiteral("The audio file could not be created"));
        file.write("m4a");
        auto state = std::make_shared<FakeRecorderState>();
        state->path = path;
        state->events = std::move(events);
        state->failRecord = failFirstRecord;
        recorders.push_back(state);
        return std::make_unique<Recorder>(*this, state);
    }

    // Runs on the playback's worker.
    std::unique_ptr<AudioPlayer> makePlayer(const QString& path, std::function<void()> finished) override
    {
        waitWhileReadsHeld();
        if (failPlayerCreation)
            throw KorvelError(QStringLiteral("The audio file could not be opened: Invalid data"));
        auto state = std::make_shared<FakePlayerState>();
        state->path = path;
        state->finished = std::move(finished);
        if (durations.count(path))
            state->duration = durations[path];
        players.push_back(state);
        return std::make_unique<Player>(state);
    }

    // Runs on the store's worker while it loads the library.
    double fileDuration(const QString& path) override
    {
        ++fileReads;
        waitWhileReadsHeld();
        return durations.count(path) ? durations[path] : 0;
    }

    // The file's real audio, as the application decodes it.
    std::unique_ptr<AudioSamples> openSamples(const QString& path) override { return std::make_unique<AacFileReader>(path); }

    // While held, fileDuration() and makePlayer() wait; isFileReadWaiting() tells when one does.
    void holdFileReads()
    {
        std::lock_guard lock(m_gateMutex);
        m_held = true;
    }
    void releaseFileReads()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_held = false;
        }
        m_gateChanged.notify_all();
    }
    bool isFileReadWaiting() const { return m_waiting; }

    // While held, a recorder's stop() waits; isStopWaiting() tells when one does.
    void holdStops()
    {
        std::lock_guard lock(m_gateMutex);
        m_stopsHeld = true;
    }
    void releaseStops()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_stopsHeld = false;
        }
        m_gateChanged.notify_all();
    }
    bool isStopWaiting() const { return m_stopWaiting; }

    std::vector<std::function<void(MicrophoneAnswer)>> questions;
    std::vector<std::shared_ptr<FakeRecorderState>> recorders;
    std::vector<std::shared_ptr<FakePlayerState>> players; // added on the playback's worker
    std::map<QString, double> durations; // by path; playable length of a recorded file
    std::atomic<int> fileReads = 0; // calls of fileDuration()
    int heldStopsOnMainThread = 0;
    bool failFirstRecord = false;
    bool failPlayerCreation = false;

private:
    std::mutex m_gateMutex;
    std::condition_variable m_gateChanged;
    bool m_held = false;
    std::atomic<bool> m_waiting = false;
    bool m_stopsHeld = false;
    std::atomic<bool> m_stopWaiting = false;

    void waitWhileReadsHeld()
    {
        std::unique_lock lock(m_gateMutex);
        if (m_held) {
            m_waiting = true;
            m_gateChanged.wait(lock, [&] { return !m_held; });
            m_waiting = false;
        }
    }

    // A held stop on the main thread would hang the test: it is counted instead.
    void waitWhileStopsHeld()
    {
        std::unique_lock lock(m_gateMutex);
        if (!m_stopsHeld)
            return;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
            ++heldStopsOnMainThread;
            return;
        }
        m_stopWaiting = true;
        m_gateChanged.wait(lock, [&] { return !m_stopsHeld; });
        m_stopWaiting = false;
    }

    class Recorder final : public AudioRecorder {
    public:
        Recorder(FakeVoiceAudio& audio, std::shared_ptr<FakeRecorderState> state)
            : m_audio(audio), m_state(std::move(state))
        {
        }
        ~Recorder() override { m_state->stopped = true; }
        void record() override
        {
            if (m_state->failRecord)
                throw KorvelError(QStringLiteral("The microphone could not be opened"));
            m_state->recording = true;
        }
        void pause() override { m_state->recording = false; }
        void stop() override
        {
            m_audio.waitWhileStopsHeld();
            m_state->recording = false;
            m_state->stopped = true;
        }
        double currentTime() const override { return m_state->time; }
        AudioMeter meter() const override { return m_state->meter; }

    private:
        FakeVoiceAudio& m_audio;
        std::shared_ptr<FakeRecorderState> m_state;
    };

    class Player final : public AudioPlayer {
    public:
        explicit Player(std::shared_ptr<FakePlayerState> state) : m_state(std::move(state)) {}
        ~Player() override { m_state->closed = true; }
        bool play() override
        {
            if (m_state->failPlay)
                return false;
            m_state->playing = true;
            return true;
        }
        void pause() override { m_state->playing = false; }
        bool isPlaying() const override { return m_state->playing; }
        double currentTime() const override { return m_state->time; }
        void setCurrentTime(double seconds) override { m_state->time = std::clamp(seconds, 0.0, m_state->duration); }
        double duration() const override { return m_state->duration; }

    private:
        std::shared_ptr<FakePlayerState> m_state;
    };
};

} // namespace korvel::test
