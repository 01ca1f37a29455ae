#pragma once
// Hops work onto the thread of a QObject (the main thread for stores). The call is
// dropped when the context is destroyed before it runs; the caller keeps the context
// alive while the call is being posted (stores stop their workers before they go).

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <functional>

namespace korvel {

inline void postTo(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

inline void postToMainThread(std::function<void()> call)
{
    postTo(QCoreApplication::instance(), std::move(call));
}

} // namespace korvel
