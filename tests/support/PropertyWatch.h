#pragma once
// Which properties of a model announce a change and which values move, for tests that check
// a binding is told exactly when its value moves.

#include <QAbstractItemModel>
#include <QMetaProperty>
#include <QObject>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace korvel::test {

class PropertyWatch {
public:
    // Watches every property with a notify signal of `root` and of the objects its constant
    // properties hold, through every level; list models are left out (they announce rows).
    explicit PropertyWatch(QObject& root) { watch(&root); }

    // The names of the properties that announced a change since the watch began.
    QSet<QString> notified() const
    {
        QSet<QString> names;
        for (const Watched& watched : m_watched)
            if (watched.spy->count() > 0)
                names.insert(QString::fromLatin1(watched.property.name()));
        return names;
    }

    // The names of the properties whose value moved since the watch began without a notify.
    QSet<QString> stale() const
    {
        QSet<QString> names;
        for (const Watched& watched : m_watched)
            if (watched.spy->count() == 0 && watched.property.read(watched.object) != watched.before)
                names.insert(QString::fromLatin1(watched.property.name()));
        return names;
    }

private:
    struct Watched {
        QObject* object;
        QMetaProperty property;
        QVariant before;
        std::shared_ptr<QSignalSpy> spy;
    };

    void watch(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        for (int index = 0; index < meta->propertyCount(); ++index) {
            const QMetaProperty property = meta->property(index);
            if (property.isConstant()) {
                QObject* held = property.read(object).value<QObject*>();
                if (held && held != object && !qobject_cast<QAbstractItemModel*>(held))
                    watch(held);
                continue;
            }
            if (!property.hasNotifySignal())
                continue;
            std::shared_ptr<QSignalSpy>& spy = m_spies[{object, property.notifySignalIndex()}];
            if (!spy)
                spy = std::make_shared<QSignalSpy>(object, property.notifySignal());
            m_watched.push_back({object, property, property.read(object), spy});
        }
    }

    std::map<std::pair<QObject*, int>, std::shared_ptr<QSignalSpy>> m_spies;
    std::vector<Watched> m_watched;
};

// Expects that no value moved without a notify, that every property named in `moved`
// notified and that none named in `quiet` did.
inline void expectNotified(const PropertyWatch& watch, const QStringList& moved, const QStringList& quiet)
{
    EXPECT_EQ(watch.stale(), QSet<QString>());
    const QSet<QString> notified = watch.notified();
    for (const QString& name : moved)
        EXPECT_TRUE(notified.contains(name)) << name.toStdString() << " was not notified";
    for (const QString& name : quiet)
        EXPECT_FALSE(notified.contains(name)) << name.toStdString() << " was notified";
}

} // namespace korvel::test
