/*
 * Compares the items that Tab focuses with the controls a view shows. tabWalk() records the focus
 * after each key press, and keyboardControls() gathers candidates from the item tree. unreached()
 * and outOfReadingOrder() then judge those lists without touching the window's focus. Positions
 * are compared in scene coordinates, so items with different parents can be set side by side.
 */
#include "tests/support/KeyboardWalk.h"

#include "tests/support/KeyboardFocus.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace korvel::test {

namespace {

// An item's opacity() is its own value only, so a faded ancestor is found by climbing the parents.
// Visibility and enabled state already take the ancestors into account.
bool isShown(const QQuickItem* item)
{
    if (!item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (const QQuickItem* each = item; each; each = each->parentItem()) {
        if (each->opacity() <= 0.01)
            return false;
    }
    return true;
}

bool isControl(const QQuickItem* item)
{
    // Text that can only be read is no control, though it may still take the focus.
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return !item->property("readOnly").toBool();
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider")
           || item->inherits("korvel::FileTrayDragView");
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Whether the middle of one lies within the other's height.
bool sharesLine(const QRectF& a, const QRectF& b)
{
    // Testing both directions makes the order of arguments irrelevant. With a spanning 0 to 100
    // and b 70 to 90, b's middle, 80, lies in a, though a's middle, 50, lies outside b.
    return (b.center().y() >= a.top() && b.center().y() <= a.bottom())
           || (a.center().y() >= b.top() && a.center().y() <= b.bottom());
}

} // namespace

QList<QQuickItem*> tabWalk(QQuickWindow& window, bool forward, int presses)
{
    QList<QQuickItem*> walk;
    // Gives the walk a known start; the content item itself is not recorded.
    window.contentItem()->forceActiveFocus();
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(&window, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QQuickItem* focused = window.activeFocusItem();
        // Checked before appending, so the first item is not repeated when the ring closes.
        if (!focused || focused == window.contentItem() || (!walk.isEmpty() && focused == walk.last())
            || (!walk.isEmpty() && focused == walk.first()))
            break;
        walk.append(focused);
    }
    // The chain is a ring, entered wherever the view left the keys: the walk is turned to
    // begin (Tab) or end (Shift+Tab) at the item that comes first in reading order.
    const auto first = std::min_element(walk.begin(), walk.end(), [](QQuickItem* a, QQuickItem* b) {
        const QRectF one = sceneRect(a);
        const QRectF other = sceneRect(b);
        return sharesLine(one, other) ? one.left() < other.left() : one.center().y() < other.center().y();
    });
    // With A first in reading order, C D A B becomes A B C D. Backwards, B A D C is turned one
    // past A and becomes D C B A. An empty walk has no item to turn at.
    if (first != walk.end())
        std::rotate(walk.begin(), forward ? first : first + 1, walk.end());
    return walk;
}

QList<QQuickItem*> keyboardControls(QQuickItem* root)
{
    QList<QQuickItem*> out;
    // Stops the descent too: nothing below a hidden, disabled or zero-sized item is collected.
    if (!root || !isShown(root))
        return out;
    if (isControl(root))
        out.append(root);
    for (QQuickItem* child : root->childItems())
        out.append(keyboardControls(child));
    return out;
}

QList<QQuickItem*> unreached(const QList<QQuickItem*>& controls, const QList<QQuickItem*>& walk)
{
    // Whether the walk reached an item of the same type within `levels` parents of `control`.
    const auto groupReached = [&](QQuickItem* control, int levels) {
        // Ends as null if the tree has fewer parents than `levels`, and then no walked item
        // matches.
        QQuickItem* group = control;
        for (int level = 0; level < levels && group; ++level)
            group = group->parentItem();
        for (QQuickItem* walked : walk) {
            if (walked->metaObject() != control->metaObject())
                continue;
            for (QQuickItem* each = walked->parentItem(); each; each = each->parentItem())
                if (each == group)
                    return true;
        }
        return false;
    };
    QList<QQuickItem*> out;
    for (QQuickItem* control : controls) {
        if (walk.contains(control))
            continue;
        // Only controls that take no focus get this leniency. A missing property converts to 0,
        // which is Qt::NoFocus, so it counts as well.
        if (control->property("focusPolicy").toInt() == Qt::NoFocus) {
            bool under = false;
            for (QQuickItem* each = control->parentItem(); each && !under; each = each->parentItem())
                under = walk.contains(each);
            if (under || groupReached(control, 3))
                continue;
        }
        out << control;
    }
    return out;
}

QStringList outOfReadingOrder(const QList<QQuickItem*>& walk)
{
    QStringList out;
    for (qsizetype i = 1; i < walk.size(); ++i) {
        // If the item before ends at x 200, one starting at x 220 is in order even when higher up.
        // On a shared line, a left edge up to 1 to the left is tolerated.
        const QRectF before = sceneRect(walk[i - 1]);
        const QRectF item = sceneRect(walk[i]);
        // Up to the top of a column to the right is in order too.
        const bool inOrder = sharesLine(before, item)
                                 ? item.left() >= before.left() - 1
                                 : item.center().y() > before.center().y() || item.left() >= before.right();
        if (!inOrder)
            out << describe(walk[i - 1]) + QStringLiteral(" → ") + describe(walk[i]);
    }
    return out;
}

QString describe(QQuickItem* item)
{
    if (!item)
        return QStringLiteral("nothing");
    const QRectF rect = sceneRect(item);
    return QStringLiteral("%1 '%2' \"%3\" at %4,%5")
        .arg(qmlTypeName(item), item->objectName(), accessibleName(item))
        .arg(rect.x())
        .arg(rect.y());
}

} // namespace korvel::test
