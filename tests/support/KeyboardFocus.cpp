/*
 * Drives a window with real key events and reports what has the focus. tabUntil() sends a key
 * through typeKeys(), pumps events until the window's focused item changes, then lets the caller's
 * predicate judge it. The other functions describe an item for such predicates and for messages.
 */
#include "tests/support/KeyboardFocus.h"

#include "tests/support/PointerClicks.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace korvel::test {

void typeKeys(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

bool showsFocusRing(const QQuickItem* item)
{
    if (!item)
        return false;
    if (item->objectName() == QLatin1String("focusRing") && item->isVisible())
        return true;
    // Recurses through visual children, so a ring at any depth counts.
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](const QQuickItem* child) { return showsFocusRing(child); });
}

QString qmlTypeName(const QQuickItem* item)
{
    const QString name = QString::fromLatin1(item->metaObject()->className());
    // "KorvelSettingsSwitch_QMLTYPE_12" gives "KorvelSettingsSwitch"; a class name without the
    // suffix is returned whole.
    const qsizetype suffix = name.indexOf(QLatin1String("_QML"));
    return suffix < 0 ? name : name.left(suffix);
}

QQuickItem* tabUntil(QQuickWindow& window, const std::function<bool(QQuickItem*)>& wanted, int presses,
                     const std::function<void(QQuickItem*)>& passed)
{
    for (int press = 0; press < presses; ++press) {
        QQuickItem* before = window.activeFocusItem();
        typeKeys(QStringLiteral("Tab"));
        // Focus that stays put ends the search with null, even with presses left.
        if (!pumpUntil([&] { return window.activeFocusItem() != before; }, 10000))
            return nullptr;
        QQuickItem* focused = window.activeFocusItem();
        // Called before the test, so `passed` also sees the item that is returned.
        if (passed)
            passed(focused);
        if (wanted(focused))
            return focused;
    }
    return nullptr;
}

} // namespace korvel::test
