#include "Meetings/Capture/MeetingAudioDrainTicker.h"

namespace korvel {

MeetingAudioDrainTicker::MeetingAudioDrainTicker(SerialWorker& queue, std::function<void()> tick,
                                                 std::chrono::milliseconds interval)
    : m_state(std::make_shared<State>())
{
    m_state->tick = std::move(tick);
    schedule(queue, m_state, std::chrono::steady_clock::now(), interval); // the first drain runs at once
}

MeetingAudioDrainTicker::~MeetingAudioDrainTicker()
{
    m_state->stopped = true;
}

void MeetingAudioDrainTicker::schedule(SerialWorker& queue, std::weak_ptr<State> weak,
                                       std::chrono::steady_clock::time_point when, std::chrono::milliseconds interval)
{
    queue.postAt(when, [&queue, weak, when, interval] {
        const auto state = weak.lock();
        if (!state || state->stopped)
            return;
        state->tick();
        if (state->stopped)
            return;
        // After a late tick, the next one keeps a full period's distance instead of catching up.
        auto next = when + interval;
        if (const auto now = std::chrono::steady_clock::now(); next < now)
            next = now + interval;
        schedule(queue, weak, next, interval);
    });
}

} // namespace korvel
