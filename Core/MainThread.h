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
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <memory>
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

// Shares `value` so that whoever lets go of it last on the main thread hands it to a pool
// thread to be destroyed: a large structure (a search index of a whole library) takes tens
// of milliseconds to free.
template <typename T>
std::shared_ptr<const T> sharedFreedOffMainThread(std::unique_ptr<const T> value)
{
    return std::shared_ptr<const T>(value.release(), [](const T* held) {
        auto* application = QCoreApplication::instance();
        QThreadPool* pool = QThreadPool::globalInstance();
        if (application && pool && QThread::currentThread() == application->thread())
            pool->start([held] { delete held; });
        else
            delete held;
    });
}

} // namespace korvel
