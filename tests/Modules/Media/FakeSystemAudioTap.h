/*
 * Creates taps that write their calls into one log shared with the provider, so the order of calls
 * can be checked even after a tap is gone. At its checked steps the tap compares the step with the
 * one set on the provider and throws on a match. The receiver passed to start is left in the log,
 * where a test can pick it up. The provider must outlive the use of its taps, which read the
 * format and failure settings through a reference.
 */
#pragma once
// A system-audio tap for tests: fails at a chosen step, lets the test deliver buffers, and
// records what happened to it.

#include "Platform/AudioCapture/SystemAudioTap.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace korvel::test {

struct FakeTapLog {
    std::mutex mutex;
    std::vector<std::string> events; // "create <name>", "format", "start", "stop", "destroy"
    // Guarded by the mutex like the events; set in start and cleared in stop.
    SystemAudioTapReceiver* receiver = nullptr;
    void add(std::string event)
    {
        std::lock_guard guard(mutex);
        events.push_back(std::move(event));
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard guard(mutex);
        return events;
    }
};

class FakeSystemAudioTapProvider final : public SystemAudioTapProvider {
public:
    std::optional<SystemAudioTapFailure::Step> failAt;
    int status = 6;
    AudioSystemFailure::Kind kind = AudioSystemFailure::Kind::failed;
    SystemAudioFormat format{48000, 2, 32, true, true};
    // Runs inside createTap, on the capture's control thread.
    std::function<void()> whileCreating;
    std::shared_ptr<FakeTapLog> log = std::make_shared<FakeTapLog>();

    std::unique_ptr<SystemAudioTap> createTap(const QString& name) override
    {
        if (whileCreating)
            whileCreating();
        log->add("create " + name.toStdString());
        fail(SystemAudioTapFailure::Step::createTap);
        return std::make_unique<Tap>(*this);
    }

private:
    // An empty failAt equals no step, so nothing throws by default. Callers log before calling
    // this, so the failing step still appears among the events.
    void fail(SystemAudioTapFailure::Step step) const
    {
        if (failAt == step)
            throw SystemAudioTapFailure(step, status, kind);
    }

    class Tap final : public SystemAudioTap {
    public:
        explicit Tap(FakeSystemAudioTapProvider& provider) : m_provider(provider), m_log(provider.log) {}
        ~Tap() override { m_log->add("destroy"); }
        SystemAudioFormat format() override
        {
            m_log->add("format");
            m_provider.fail(SystemAudioTapFailure::Step::readFormat);
            return m_provider.format;
        }
        void start(SystemAudioTapReceiver& receiver) override
        {
            m_log->add("start");
            m_provider.fail(SystemAudioTapFailure::Step::createDevice);
            {
                std::lock_guard guard(m_log->mutex);
                m_log->receiver = &receiver;
            }
            // A failure here leaves the receiver set until stop, unlike a createDevice failure,
            // which throws before it is stored.
            m_provider.fail(SystemAudioTapFailure::Step::start);
        }
        void stop() noexcept override
        {
            // Locks the same non-recursive mutex, so it must return before the guard below is
            // taken.
            m_log->add("stop");
            std::lock_guard guard(m_log->mutex);
            m_log->receiver = nullptr;
        }

    private:
        FakeSystemAudioTapProvider& m_provider;
        std::shared_ptr<FakeTapLog> m_log;
    };
};

} // namespace korvel::test
