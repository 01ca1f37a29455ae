#pragma once
// The longest stretch the main thread spends away from its event loop, measured by the turns
// of a 1 ms timer: a turn longer than that was spent in an event.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace korvel::bench {

class StallMeter {
public:
    StallMeter()
    {
        m_turns.setTimerType(Qt::PreciseTimer);
        m_turns.start(1);
        m_sinceLastTurn.start();
    }
    // Runs `action` and the loop until `done` holds and `atLeastMs` have passed.
    void measure(const std::function<void()>& action, const std::function<bool()>& done, int atLeastMs = 0)
    {
        m_sinceLastTurn.restart();
        action();
        QElapsedTimer since;
        since.start();
        while (!done() || since.elapsed() < atLeastMs) {
            if (since.elapsed() > 60'000)
                break;
            note();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        note();
    }
    double longestMs() const { return m_longest; }

private:
    void note()
    {
        m_longest = std::max(m_longest, double(m_sinceLastTurn.nsecsElapsed()) / 1e6);
        m_sinceLastTurn.restart();
    }
    QTimer m_turns;
    QElapsedTimer m_sinceLastTurn;
    double m_longest = 0;
};

} // namespace korvel::bench
