#pragma once
// Holds the sound server loop's lock from a thread of its own, as a slow read in a stream's
// write callback holds it: `holdMs` of every `periodMs` until it goes.

#include "Platform/PulseAudio/PulseConnection.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace korvel::bench {

class LoopHolder {
public:
    LoopHolder(std::shared_ptr<PulseContext> context, int holdMs, int periodMs)
        : m_context(std::move(context)), m_thread([this, holdMs, periodMs] {
              while (!m_done) {
                  {
                      PulseContext::Lock lock(*m_context);
                      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(periodMs - holdMs));
              }
          })
    {
    }
    ~LoopHolder()
    {
        m_done = true;
        m_thread.join();
    }

private:
    std::shared_ptr<PulseContext> m_context;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace korvel::bench
