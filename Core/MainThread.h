#pragma once
// Hops work onto the thread of a QObject (the main thread for stores). The call is
// dropped when the context is destroyed before it runs; the caller keeps the context
// alive while the call is being posted (stores stop their workers before they go).
// A call that runs is destroyed there too, with everything it holds: Qt lets go of a
// queued call on whichever thread is last to hold it, which may be the posting thread
// after the call ran, and a call that owns the poster's own worker must never end there.

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace korvel {

inline void postTo(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        context,
        [call = std::move(call)]() mutable {
            const std::function<void()> run = std::exchange(call, nullptr);
            run();
        },
        Qt::QueuedConnection);
}

inline void postToMainThread(std::function<void()> call)
{
    postTo(QCoreApplication::instance(), std::move(call));
}

} // namespace korvel
