#pragma once
// Switching the object a QObject follows through signal connections.

#include <QObject>
#include <QPointer>

#include <type_traits>

namespace korvel {

// Makes `followed` point to `next`, first dropping every connection from the object it
// pointed to to `follower`. False, with nothing done, when it points to `next` already.
template <typename T>
bool replaceFollowed(QPointer<T>& followed, std::type_identity_t<T>* next, const QObject* follower)
{
    if (followed == next)
        return false;
    if (followed)
        QObject::disconnect(followed, nullptr, follower, nullptr);
    followed = next;
    return true;
}

} // namespace korvel
