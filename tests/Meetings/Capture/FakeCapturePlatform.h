/*
 * Replaces the sound server and the sleep service, so that capture code runs without devices and a
 * test decides when something happens. Streams and watches handed out by the audio fake enlist
 * themselves with it until they are destroyed. Calls made by the test find them there and run
 * their callbacks directly, on the calling thread and with the fake's mutex held. The sleep fake
 * works in a similar way with a single handler, and counts the delay locks in force.
 */
#pragma once
// A sound server and a session manager for the capture tests: devices with formats,
// failures on demand, record streams the test feeds by hand, and sleep announced by hand.

#include "Platform/AudioCapture/AudioCaptureSystem.h"
#include "Platform/SystemSleep/SystemSleep.h"

#include <QString>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace korvel::test {

// Must outlive the streams and watches it hands out: they keep a reference to it and lock its
// mutex when destroyed.
class FakeAudioCaptureSystem final : public AudioCaptureSystem {
public:
    FakeAudioCaptureSystem()
    {
        m_formats[QStringLiteral("mic")] = {48000, 1};
        m_formats[QStringLiteral("speakers.monitor")] = {48000, 2};
    }

    // Configuration; any thread.
    void setInput(const QString& name, std::optional<AudioCaptureFormat> format = {})
    {
        std::lock_guard lock(m_mutex);
        // An empty name means there is no default input, and defaultInput() then throws `missing`.
        m_input = name;
        // Without a format the name keeps the one it had. For a name that never had one,
        // deviceFormat() throws `missing`.
        if (format)
            m_formats[name] = *format;
    }
    void setMonitor(const QString& name, std::optional<AudioCaptureFormat> format = {})
    {
        std::lock_guard lock(m_mutex);
        m_monitor = name;
        if (format)
            m_formats[name] = *format;
    }
    // Every call fails as a server that turned Korvel away (refused, with PulseAudio's access
    // error) or as no server at all (unreachable, with its refused connection); none: calls work.
    void turnAway(std::optional<AudioSystemFailure::Kind> kind)
    {
        std::lock_guard lock(m_mutex);
        // Affects only the calls that go through checkConnection(). Streams already open stay
        // listed and can still be fed.
        m_turnedAway = kind;
    }
    // The next `count` record calls for `device` fail with status -5.
    void failRecording(const QString& device, int count)
    {
        std::lock_guard lock(m_mutex);
        // Replaces the count left from before. With 2, the next two record calls throw and the
        // third opens a stream.
        m_recordFailures[device] = count;
    }

    // Hands `frames` frames of interleaved samples to the open stream of `device`; false
    // when there is none.
    bool feed(const QString& device, const std::vector<float>& samples, HostTime arrival)
    {
        std::lock_guard lock(m_mutex);
        for (Stream* stream : m_streams)
            if (stream->device == device) {
                // Samples are interleaved, so 960 of them on a two-channel stream are 480 frames.
                const auto frames = std::uint32_t(samples.size() / size_t(stream->streamFormat.channels));
                // Only the first open stream of the device gets the samples, even if several are
                // open.
                stream->receiver.receive(samples.data(), frames, arrival);
                return true;
            }
        return false;
    }
    // The open stream of `device` reports lost audio, as after a hole or an overflow.
    void breakStream(const QString& device)
    {
        // The receiver is called from inside the loop over `m_streams`, so it must not open or
        // close a stream on this thread. The same goes for the handler in sendStreamEvent(), and
        // for watches in sendDeviceEvent().
        std::lock_guard lock(m_mutex);
        for (Stream* stream : m_streams)
            if (stream->device == device)
                stream->receiver.discontinuity();
    }
    void sendStreamEvent(const QString& device, AudioStreamEvent event)
    {
        std::lock_guard lock(m_mutex);
        for (Stream* stream : m_streams)
            if (stream->device == device)
                stream->events(event);
    }
    void sendDeviceEvent(AudioDeviceEvent event)
    {
        std::lock_guard lock(m_mutex);
        for (Watch* watch : m_watches)
            watch->events(event);
    }
    // Record calls for `device` so far, failed ones included.
    int recordCalls(const QString& device)
    {
        std::lock_guard lock(m_mutex);
        // An unknown device gets a new entry of zero, so asking about it is allowed and returns 0.
        return m_recordCalls[device];
    }
    int openStreams()
    {
        std::lock_guard lock(m_mutex);
        return int(m_streams.size());
    }
    // Gives the format passed to record(), which need not be the device's own. Test code can use
    // the empty result to skip a device that has no stream yet.
    std::optional<AudioCaptureFormat> streamFormat(const QString& device)
    {
        std::lock_guard lock(m_mutex);
        for (Stream* stream : m_streams)
            if (stream->device == device)
                return stream->streamFormat;
        return std::nullopt;
    }
    int watches()
    {
        std::lock_guard lock(m_mutex);
        return int(m_watches.size());
    }

    QString defaultInput() override
    {
        std::lock_guard lock(m_mutex);
        // Comes before the check for a missing device, so a server that turns calls away hides
        // every other failure.
        checkConnection();
        if (m_input.isEmpty())
            throw AudioSystemFailure(AudioSystemFailure::Kind::missing, 5);
        return m_input;
    }
    QString outputMonitor() override
    {
        std::lock_guard lock(m_mutex);
        checkConnection();
        if (m_monitor.isEmpty())
            throw AudioSystemFailure(AudioSystemFailure::Kind::missing, 5);
        return m_monitor;
    }
    AudioCaptureFormat deviceFormat(const QString& device) override
    {
        std::lock_guard lock(m_mutex);
        checkConnection();
        const auto found = m_formats.find(device);
        if (found == m_formats.end())
            throw AudioSystemFailure(AudioSystemFailure::Kind::missing, 5);
        return found->second;
    }
    std::unique_ptr<AudioCaptureStream> record(const QString& device, const AudioCaptureFormat& format,
                                               AudioCaptureReceiver& receiver,
                                               std::function<void(AudioStreamEvent)> events,
                                               std::chrono::milliseconds = kDefaultFragment) override
    {
        std::lock_guard lock(m_mutex);
        checkConnection();
        // Counted before the planned failure below, so those failures are included. A call stopped
        // by checkConnection() does not get this far and is not counted.
        ++m_recordCalls[device];
        // A reference into the map, so the decrement uses up one of the planned failures.
        if (int& failures = m_recordFailures[device]; failures > 0) {
            --failures;
            throw AudioSystemFailure(AudioSystemFailure::Kind::failed, -5);
        }
        return std::make_unique<Stream>(*this, device, format, receiver, std::move(events));
    }
    std::unique_ptr<AudioDeviceWatch> watchDevices(std::function<void(AudioDeviceEvent)> events) override
    {
        std::lock_guard lock(m_mutex);
        checkConnection();
        return std::make_unique<Watch>(*this, std::move(events));
    }

private:
    // The receiver is held by reference and must outlive the stream. The constructor takes no lock
    // of its own, because record() already holds the mutex while it builds the stream.
    struct Stream final : AudioCaptureStream {
        Stream(FakeAudioCaptureSystem& owner, QString device, AudioCaptureFormat format, AudioCaptureReceiver& receiver,
               std::function<void(AudioStreamEvent)> events)
            : owner(owner), device(std::move(device)), streamFormat(format), receiver(receiver), events(std::move(events))
        {
            owner.m_streams.push_back(this);
        }
        ~Stream() override
        {
            // Waits for a feed or event running on another thread. Once the destructor has
            // returned, the receiver and the handler are no longer called.
            std::lock_guard lock(owner.m_mutex);
            std::erase(owner.m_streams, this);
        }
        AudioCaptureFormat format() const override { return streamFormat; }
        FakeAudioCaptureSystem& owner;
        QString device;
        AudioCaptureFormat streamFormat;
        AudioCaptureReceiver& receiver;
        std::function<void(AudioStreamEvent)> events;
    };
    // Follows the same scheme as Stream: enlisted under the lock held by watchDevices(), removed
    // under its own lock when destroyed.
    struct Watch final : AudioDeviceWatch {
        Watch(FakeAudioCaptureSystem& owner, std::function<void(AudioDeviceEvent)> events)
            : owner(owner), events(std::move(events))
        {
            owner.m_watches.push_back(this);
        }
        ~Watch() override
        {
            std::lock_guard lock(owner.m_mutex);
            std::erase(owner.m_watches, this);
        }
        FakeAudioCaptureSystem& owner;
        std::function<void(AudioDeviceEvent)> events;
    };

    // Takes no lock, so the caller must already hold `m_mutex`.
    void checkConnection() const
    {
        if (m_turnedAway)
            throw AudioSystemFailure(*m_turnedAway, *m_turnedAway == AudioSystemFailure::Kind::refused ? 1 : 6);
    }

    // Recursive because callbacks run with it held: a receiver or handler may ask the fake
    // something on the same thread without blocking itself.
    std::recursive_mutex m_mutex;
    QString m_input = QStringLiteral("mic");
    QString m_monitor = QStringLiteral("speakers.monitor");
    std::map<QString, AudioCaptureFormat> m_formats;
    std::map<QString, int> m_recordFailures;
    std::map<QString, int> m_recordCalls;
    std::optional<AudioSystemFailure::Kind> m_turnedAway;
    // Not owned: the caller of record() owns each stream, and the stream's constructor and
    // destructor keep this list up to date.
    std::vector<Stream*> m_streams;
    std::vector<Watch*> m_watches;
};

// Keeps one handler at a time, so a second watchSleep() replaces the first. The handles call back
// into this object when they are destroyed, so it must outlive them.
class FakeSystemSleep final : public SystemSleep {
public:
    std::unique_ptr<SystemSleepHandle> watchSleep(std::function<void(bool)> handler) override
    {
        std::lock_guard lock(m_mutex);
        m_handler = std::move(handler);
        return std::make_unique<Handle>([this] {
            std::lock_guard lock(m_mutex);
            m_handler = nullptr;
        });
    }
    std::unique_ptr<SystemSleepHandle> delaySleepAndShutdown(const QString&) override
    {
        ++m_delays;
        // The lock lasts as long as the returned handle: destroying the handle takes the count
        // back down.
        return std::make_unique<Handle>([this] { --m_delays; });
    }
    // Announces sleep (true) or wake (false) to the watcher, if any.
    void announce(bool goingToSleep)
    {
        // Held while the handler runs, and this mutex is not recursive. The handler must therefore
        // not start a watch or destroy the watch handle itself, or it would block forever.
        std::lock_guard lock(m_mutex);
        if (m_handler)
            m_handler(goingToSleep);
    }
    // Delay locks held now.
    int delays() const { return m_delays; }

private:
    struct Handle final : SystemSleepHandle {
        explicit Handle(std::function<void()> release) : release(std::move(release)) {}
        ~Handle() override { release(); }
        std::function<void()> release;
    };
    std::mutex m_mutex;
    std::function<void(bool)> m_handler;
    // Atomic because it is changed and read without the mutex, possibly from different threads.
    std::atomic<int> m_delays{0};
};

} // namespace korvel::test
