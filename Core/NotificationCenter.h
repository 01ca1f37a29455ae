#pragma once
// The application's one channel for named notifications ("KorvelOpenMeeting" …). Any
// thread posts a name with an object; `posted` is emitted later on the thread the centre
// lives on (the main thread), never inside `post`, so observers run on the main thread
// after the poster has moved on. Each name is defined once, by the feature that owns it.

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace korvel {

class NotificationCenter final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The application's centre, created on first use on the main thread.
    static NotificationCenter& shared();

    // Queues `posted(name, object)`; returns at once.
    void post(const QString& name, const QVariant& object = {});
    // Calls `observer(object)` for every later post of `name` until `context` is destroyed or
    // the returned connection is disconnected. `context` must live on the centre's thread.
    QMetaObject::Connection observe(const QString& name, const QObject* context,
                                    std::function<void(const QVariant& object)> observer);

signals:
    void posted(const QString& name, const QVariant& object);
};

} // namespace korvel
