/*
 * Decides what a key press means for buttons, menus, typing and tab bars, and finds the row a
 * number of steps from another. The key tests depend on their arguments alone. The QML methods
 * turn the int modifiers back into Qt flags and call these tests, so C++ and QML get the same
 * answers.
 */
#include "Rendering/Design/Controls/KeyboardNavigation.h"

#include <QQuickItem>

#include <cstdlib>

namespace korvel {

namespace keyboard_keys {

bool pressesButton(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out because the keypad's Enter carries it; Shift+Return still
    // fails.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool opensContextMenu(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    return (key == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

// Shift is allowed, since capitals need it. Keys such as Return can carry a control character as
// their text, which the print test turns down.
bool typesText(const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (text.isEmpty() || modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const QChar character : text)
        if (!character.isPrint())
            return false;
    return true;
}

int tabStep(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    // The modifiers are compared whole, so a further one gives 0: Ctrl+Alt+Tab changes no tab.
    const bool control = modifiers == Qt::ControlModifier;
    const bool controlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if ((key == Qt::Key_Tab || key == Qt::Key_PageDown) && control)
        return 1;
    // Shift turns Tab into Backtab.
    if (((key == Qt::Key_Backtab || key == Qt::Key_Tab) && controlShift) || (key == Qt::Key_Backtab && control)
        || (key == Qt::Key_PageUp && control))
        return -1;
    return 0;
}

} // namespace keyboard_keys

// Goes one row at a time and gives null unless all the steps can be made: 3 down from the last row
// but one is null, not the last row. An unnamed row is refused, as its empty name would match any
// other unnamed item.
QQuickItem* steppedRow(QQuickItem* row, int step)
{
    if (!row || step == 0 || row->objectName().isEmpty())
        return nullptr;
    const bool down = step > 0;
    QQuickItem* found = row;
    for (int remaining = std::abs(step); remaining > 0; --remaining) {
        const double top = found->mapToScene(QPointF()).y();
        // The chain goes round the whole window: it ends where it began, or above (below) it.
        QQuickItem* next = found->nextItemInFocusChain(down);
        QQuickItem* const first = next;
        while (next && next != found && next->objectName() != row->objectName()) {
            next = next->nextItemInFocusChain(down);
            // The chain can loop without coming back to `found`; meeting the first item again ends
            // the search.
            if (next == first)
                return nullptr;
        }
        if (!next || next == found)
            return nullptr;
        const double nextTop = next->mapToScene(QPointF()).y();
        // Past the last row the chain wraps to the first, whose top is higher, so a step down ends
        // here. Equal tops fail too.
        if (down ? nextTop <= top : nextTop >= top)
            return nullptr;
        found = next;
    }
    return found;
}

bool KeyboardNavigation::pressesButton(int key, int modifiers) const
{
    return keyboard_keys::pressesButton(key, Qt::KeyboardModifiers(modifiers));
}

bool KeyboardNavigation::typesText(const QString& text, int modifiers) const
{
    return keyboard_keys::typesText(text, Qt::KeyboardModifiers(modifiers));
}

int KeyboardNavigation::tabStep(int key, int modifiers) const
{
    return keyboard_keys::tabStep(key, Qt::KeyboardModifiers(modifiers));
}

} // namespace korvel

#include "moc_KeyboardNavigation.cpp"
