#include "Meetings/Capture/MeetingAudioDrainTicker.h"

namespace korvel {

MeetingAudioDrainTicker::MeetingAudioDrainTicker(SerialWorker& queue, std::function<void()> tick,
                                                 std::chrono::milliseconds interval)
    : m_state(std::make_shared<State>())
{
    m_state->tick = std::move(tick);
    m_thread = std::thread([this, &queue, interval] { loop(queue, interval); });
}

MeetingAudioDrainTicker::~MeetingAudioDrainTicker()
{
    m_state->stopped = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MeetingAudioDrainTicker::loop(SerialWorker& queue, std::chrono::milliseconds interval)
{
    auto next = std::chrono::steady_clock::now(); // the first drain runs at once
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_until(lock, next, [this] { return m_stopping; })) {
        next += interval;
        const auto now = std::chrono::steady_clock::now();
        if (next < now)
            next = now + interval;
        if (m_state->pending.exchange(true))
            continue;
        queue.post([weak = std::weak_ptr<State>(m_state)] {
            const auto state = weak.lock();
            if (!state)
                return;
            if (!state->stopped)
                state->tick();
            state->pending = false;
        });
    }
}

} // namespace korvel
