#pragma once
// A view walked with Tab alone, as a person without a pointer walks it: the items the keys
// reach in turn, the controls that person must be able to reach, and whether the walk keeps
// to reading order. Keys go to the window as Qt delivers them (QTest), on any platform. An
// item's spoken name is KeyboardFocus.h's accessibleName.

#include <QList>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace korvel::test {

// The items Tab (or Shift+Tab) focuses in turn, from the window's content, until the focus
// comes round to the first again, stops moving, or `presses` have been made; turned to start
// (Shift+Tab: end) at the item first in reading order.
QList<QQuickItem*> tabWalk(QQuickWindow& window, bool forward = true, int presses = 300);

// The controls below `root` that a person acts on, in tree order: buttons, editable text,
// sliders, the file tray's rows; those shown and enabled only.
QList<QQuickItem*> keyboardControls(QQuickItem* root);

// The controls the walk leaves out. A control that takes no keys itself counts as reached
// when the walk reached an item it lies in (a spin box's arrow buttons) or one of its group, a
// control of its type in the same row or grid that Tab stops at for them all (the selected tab
// of a tab bar, the day of a month grid): the arrows go from there to the others.
QList<QQuickItem*> unreached(const QList<QQuickItem*>& controls, const QList<QQuickItem*>& walk);

// Each walked item that breaks reading order against the one before it: it starts above
// the line the one before sits on (unless it starts a column right of it), or on that line
// to its left. "<before> → <item>" each.
QStringList outOfReadingOrder(const QList<QQuickItem*>& walk);

// An item for a failure message: its QML type, object name and spoken name.
QString describe(QQuickItem* item);

} // namespace korvel::test
