#pragma once
// Runs the track writers' drain on the capture worker's serial queue
// ("app.korvel.meeting-audio") every 20 ms, as a repeating timed post of the queue itself
// (no thread of its own to wake). A tick is posted only once the previous one has run, so a
// slow disk delays drains instead of piling them up.

#include "Core/SerialWorker.h"

#include <QString>

#include <chrono>
#include <functional>

namespace korvel {

inline const QString kMeetingAudioQueueName = QStringLiteral("app.korvel.meeting-audio");
inline constexpr std::chrono::milliseconds kMeetingAudioDrainInterval{20};

class MeetingAudioDrainTicker {
public:
    // Ticks at once, then every `interval`. `tick` runs on `queue`, which must outlive the ticker.
    MeetingAudioDrainTicker(SerialWorker& queue, std::function<void()> tick,
                            std::chrono::milliseconds interval = kMeetingAudioDrainInterval);
    // Stops ticking. A tick posted but not yet started does nothing; one that is running
    // finishes, so destroy the ticker on the queue, or wait for the queue before freeing
    // what the tick uses.
    ~MeetingAudioDrainTicker() = default;
    MeetingAudioDrainTicker(const MeetingAudioDrainTicker&) = delete;
    MeetingAudioDrainTicker& operator=(const MeetingAudioDrainTicker&) = delete;

private:
    TimerHandle m_ticks;
};

} // namespace korvel
