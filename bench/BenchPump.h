#pragma once
// Runs the event loop of a bench until what it waits for has happened.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace korvel::bench {

// Processes events until `done` holds; false when `milliseconds` went by first.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace korvel::bench
