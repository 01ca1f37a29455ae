/*
 * Reads the watched properties, compares each with the value stored at the last call, and emits
 * the signals of those that differ. The list of properties is built on the first call and kept
 * from then on.
 */
#include "Core/PropertyNotifier.h"

#include <QList>

namespace korvel {

PropertyNotifier::PropertyNotifier(QObject* object, QByteArrayList ownSignals)
    : m_object(object), m_ownSignals(std::move(ownSignals))
{
}

void PropertyNotifier::watch()
{
    // Read on first use: in the owner's constructor the meta-object is not yet its own.
    const QMetaObject* meta = m_object->metaObject();
    // Starting at propertyOffset() leaves out the properties inherited from base classes.
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        if (!property.hasNotifySignal() || m_ownSignals.contains(property.notifySignal().name()))
            continue;
        m_watched.push_back({property, property.notifySignal(), {}});
    }
    m_watching = true;
}

void PropertyNotifier::notifyMoved()
{
    if (!m_watching)
        watch();
    QList<int> moved;
    for (Watched& watched : m_watched) {
        QVariant value = watched.property.read(m_object);
        if (m_told && value == watched.value)
            continue;
        watched.value = std::move(value);
        if (!moved.contains(watched.signal.methodIndex()))
            moved << watched.signal.methodIndex();
    }
    // The new values and this flag are stored before the first signal goes out, so a slot that
    // calls notifyMoved() again compares with current values.
    m_told = true;
    for (const Watched& watched : m_watched) {
        const int index = watched.signal.methodIndex();
        // Removing the index at its first match is what keeps a signal shared by two properties
        // from going out twice.
        if (moved.removeOne(index))
            watched.signal.invoke(m_object, Qt::DirectConnection);
    }
}

} // namespace korvel
