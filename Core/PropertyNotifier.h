#pragma once
// Emits the notify signals of an object's properties whose values moved: a model whose
// inputs change together reads its properties again after each change and tells QML only
// about those that differ from the values last told, so a binding re-evaluates only when
// its value moves. A notify signal shared by several properties is emitted once.

#include <QByteArrayList>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <vector>

namespace korvel {

class PropertyNotifier {
public:
    // Watches the properties `object`'s own class declares (not its bases') that have a notify
    // signal, save those whose signal is in `ownSignals`: the object emits those itself.
    explicit PropertyNotifier(QObject* object, QByteArrayList ownSignals = {});

    // Emits the notify signal of every watched property whose value moved since the last call;
    // the first call emits them all.
    void notifyMoved();

private:
    struct Watched {
        QMetaProperty property;
        QMetaMethod signal;
        QVariant value;
    };
    void watch();

    QObject* m_object;
    QByteArrayList m_ownSignals;
    std::vector<Watched> m_watched;
    bool m_watching = false;
    bool m_told = false;
};

} // namespace korvel
