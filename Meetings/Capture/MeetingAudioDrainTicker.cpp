#include "Meetings/Capture/MeetingAudioDrainTicker.h"

namespace korvel {

MeetingAudioDrainTicker::MeetingAudioDrainTicker(SerialWorker& queue, std::function<void()> tick,
                                                 std::chrono::milliseconds interval)
    : m_ticks(queue.postEvery(interval, std::move(tick), Duration(0))) // the first drain runs at once
{
}

} // namespace korvel
