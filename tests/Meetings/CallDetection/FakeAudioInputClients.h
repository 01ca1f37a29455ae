#pragma once
// Record streams set by the test; a change is announced only when the test says so.

#include "Platform/AudioCapture/AudioInputClients.h"

#include "Platform/RunningApplications.h"

#include <QHash>

#include <atomic>
#include <map>
#include <mutex>

namespace korvel::test {

class FakeAudioInputClients final : public AudioInputClients {
public:
    std::vector<AudioInputClient> current() override
    {
        std::lock_guard guard(m_mutex);
        ++m_listings;
        return m_streams;
    }
    std::unique_ptr<AudioInputClientWatch> watch(std::function<void()> changed) override
    {
        std::lock_guard guard(m_mutex);
        ++m_watchesMade;
        if (!m_watchable)
            return nullptr;
        m_changed = std::move(changed);
        return std::make_unique<Watch>(*this);
    }

    // Replaces the streams and announces the change to a live watch.
    void set(std::vector<AudioInputClient> streams, bool announce = true)
    {
        std::function<void()> changed;
        {
            std::lock_guard guard(m_mutex);
            m_streams = std::move(streams);
            changed = m_changed;
        }
        if (announce && changed)
            changed();
    }
    void setWatchable(bool watchable) { m_watchable = watchable; }
    // The server goes away or comes back: a live watch hears the loss, as the real one does;
    // a return is noticed only by the next listing.
    void setServerUp(bool up)
    {
        std::function<void()> changed;
        {
            std::lock_guard guard(m_mutex);
            m_serverUp = up;
            changed = m_changed;
        }
        if (!up && changed)
            changed();
    }
    int watchesMade() const { return m_watchesMade; }
    int listings() const { return m_listings; }
    bool isWatched() const
    {
        std::lock_guard guard(m_mutex);
        return bool(m_changed);
    }

private:
    struct Watch final : AudioInputClientWatch {
        explicit Watch(FakeAudioInputClients& owner) : owner(owner) {}
        bool isLive() const override { return owner.m_serverUp; }
        ~Watch() override
        {
            std::lock_guard guard(owner.m_mutex);
            owner.m_changed = nullptr;
        }
        FakeAudioInputClients& owner;
    };

    mutable std::mutex m_mutex;
    std::vector<AudioInputClient> m_streams;
    std::function<void()> m_changed;
    std::atomic<bool> m_watchable{true};
    std::atomic<bool> m_serverUp{true};
    std::atomic<int> m_watchesMade{0};
    std::atomic<int> m_listings{0};
};

// A process tree and its applications given by the test.
class FakeRunningApplications final : public RunningApplications {
public:
    std::optional<RunningApplication> application(std::int32_t pid) override
    {
        const auto it = applications.find(pid);
        return it == applications.end() ? std::nullopt : std::optional(it->second);
    }
    std::int32_t responsibleProcess(std::int32_t pid) override
    {
        const auto it = responsible.find(pid);
        return it == responsible.end() ? pid : it->second;
    }
    QString sandboxAppId(std::int32_t pid) override { return sandboxes.value(pid); }

    std::map<std::int32_t, RunningApplication> applications;
    std::map<std::int32_t, std::int32_t> responsible;
    QHash<std::int32_t, QString> sandboxes;
};

inline AudioInputClient stream(std::int32_t pid, const char* binary)
{
    AudioInputClient client;
    client.pid = pid;
    client.binary = QString::fromLatin1(binary);
    return client;
}

} // namespace korvel::test
