/*
 * Passes an accent and a colour switch down the QML item tree as attached properties. A value set
 * on an item wins there; otherwise each read climbs the parents to the nearest environment, ending
 * at a default. Nothing inherited is cached, so a change only has to signal the item and its
 * descendants, whose bindings then read again.
 */
#include "Rendering/Design/Tokens/KorvletEnvironment.h"

#include "Rendering/Design/Tokens/DockColors.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace korvel {

namespace {
QQuickItem* parentItemOf(QObject* object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object))
        return item->parentItem();
    return nullptr;
}

KorvletEnvironment* existingEnvironment(QObject* object)
{
    // With false, the lookup returns null instead of creating an environment, so walking the tree
    // attaches nothing to the items it passes.
    return qobject_cast<KorvletEnvironment*>(qmlAttachedPropertiesObject<KorvletEnvironment>(object, false));
}

template <typename Visit>
void forEachDescendant(QQuickItem* item, const Visit& visit)
{
    for (QQuickItem* child : item->childItems()) {
        visit(child);
        forEachDescendant(child, visit);
    }
}
} // namespace

KorvletEnvironment::KorvletEnvironment(QObject* owner) : QObject(owner), m_owner(owner) { watchParent(); }

KorvletEnvironment* KorvletEnvironment::qmlAttachedProperties(QObject* owner) { return new KorvletEnvironment(owner); }

void KorvletEnvironment::watchParent()
{
    if (auto* item = qobject_cast<QQuickItem*>(m_owner.data())) {
        // A new parent can mean other inherited values, for this item and for those below it.
        connect(item, &QQuickItem::parentChanged, this, [this] {
            announce(&KorvletEnvironment::accentChanged);
            announce(&KorvletEnvironment::usesColorChanged);
        });
    }
}

const KorvletEnvironment* KorvletEnvironment::inherited() const
{
    for (QQuickItem* item = parentItemOf(m_owner); item; item = item->parentItem()) {
        if (auto* environment = existingEnvironment(item))
            return environment;
    }
    return nullptr;
}

QColor KorvletEnvironment::accent() const
{
    if (m_accent)
        return *m_accent;
    // The nearest environment may have no accent of its own, so the call recurses upwards until
    // one does, or ends at dockMint.
    const KorvletEnvironment* above = inherited();
    return above ? above->accent() : Color::dockMint();
}

void KorvletEnvironment::setAccent(const QColor& accent)
{
    // An unset accent equals no colour, so setting the very colour now inherited is still stored
    // and stops later changes above from showing here.
    if (m_accent == accent)
        return;
    m_accent = accent;
    announce(&KorvletEnvironment::accentChanged);
}

void KorvletEnvironment::resetAccent()
{
    m_accent.reset();
    announce(&KorvletEnvironment::accentChanged);
}

bool KorvletEnvironment::usesColor() const
{
    if (m_usesColor)
        return *m_usesColor;
    const KorvletEnvironment* above = inherited();
    return above ? above->usesColor() : true;
}

void KorvletEnvironment::setUsesColor(bool usesColor)
{
    if (m_usesColor == usesColor)
        return;
    m_usesColor = usesColor;
    announce(&KorvletEnvironment::usesColorChanged);
}

void KorvletEnvironment::resetUsesColor()
{
    m_usesColor.reset();
    announce(&KorvletEnvironment::usesColorChanged);
}

void KorvletEnvironment::announce(void (KorvletEnvironment::*signal)())
{
    // Callers change the stored value first, because directly connected handlers read it during
    // this emit.
    emit(this->*signal)();
    if (auto* item = qobject_cast<QQuickItem*>(m_owner.data())) {
        forEachDescendant(item, [signal](QQuickItem* child) {
            // Descendants with their own value are signalled too; they just read the same value
            // again.
            if (auto* environment = existingEnvironment(child))
                emit(environment->*signal)();
        });
    }
}

} // namespace korvel

#include "moc_KorvletEnvironment.cpp"
