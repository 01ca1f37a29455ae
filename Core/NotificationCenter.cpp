/*
 * Sends each post through one queued signal, to which observers connect with a filter on the name.
 */
#include "Core/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace korvel {

NotificationCenter& NotificationCenter::shared()
{
    static NotificationCenter centre;
    // moveToThread works only from the thread the object currently lives on, so the first call
    // must come from the main thread if the centre is to end up there.
    if (auto* application = QCoreApplication::instance(); application && centre.thread() != application->thread())
        centre.moveToThread(application->thread());
    return centre;
}

void NotificationCenter::post(const QString& name, const QVariant& object)
{
    // The queued call holds copies of the name and object, as the poster's own may be gone by
    // then.
    QMetaObject::invokeMethod(
        this, [this, name, object] { emit posted(name, object); }, Qt::QueuedConnection);
}

QMetaObject::Connection NotificationCenter::observe(const QString& name, const QObject* context,
                                                    std::function<void(const QVariant& object)> observer)
{
    return connect(this, &NotificationCenter::posted, context,
                   [name, observer = std::move(observer)](const QString& postedName, const QVariant& object) {
                       if (postedName == name)
                           observer(object);
                   });
}

} // namespace korvel

#include "moc_NotificationCenter.cpp"
